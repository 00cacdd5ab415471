#include <cstring>

#include "MemoryFile.h"
#include "store/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFile file(data, size);
    if (!file.ok()) return 0;
    AppSettings settings;
    SetDefaultSettings(&settings, "/data");
    LoadSettings(&settings, file.path());
    // Whatever the file held, every folder is a terminated text within its bounds.
    for (const char* folder : {settings.destFolder, settings.tempFolder, settings.localFolder})
        if (strnlen(folder, SettingsFolderSize) > SettingsFolderMaxStored) __builtin_trap();
    return 0;
}
