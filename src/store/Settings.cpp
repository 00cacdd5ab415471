#include "store/Settings.h"

#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "store/AtomicFile.h"
#include "store/ElementReader.h"
#include "store/RecordStream.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"

namespace {

constexpr int SettingsReservedSize = 100;
constexpr char DownloadFolderName[] = "Download";
constexpr char TempFolderName[] = "Temp";

// dataFolder joined with name into a folder buffer, bounded like every folder writer.
void DataSubfolder(char* out, const char* dataFolder, const char* name) {
    StrCopyN(out, dataFolder, PathBufferSize);
    const std::size_t length = std::strlen(out);
    if (length == 0 || out[length - 1] != PathSeparator) {
        const char separator[] = {PathSeparator, '\0'};
        StrCatN(out, separator, PathBufferSize);
    }
    StrCatN(out, name, PathBufferSize);
}

bool FolderExists(const char* path) {
    struct stat status {};
    return path[0] != '\0' && ::stat(path, &status) == 0;
}

void RepairFolder(char* folder, const char* dataFolder, const char* name) {
    if (FolderExists(folder)) return;
    DataSubfolder(folder, dataFolder, name);
    MakeFolderPath(folder);
}

// A folder text as the file stores it: its length never runs past the buffer.
std::int64_t WriteFolder(RecordStream* stream, const char* folder) {
    char text[SettingsFolderSize];
    const std::size_t length = strnlen(folder, sizeof text - 1);
    std::memcpy(text, folder, length);
    text[length] = '\0';
    RecordStream_WriteString16(stream, text);
    return 2 + static_cast<std::int64_t>(length);
}

template <typename Field> bool ReadField(RecordStream* stream, Field* field) {
    Field value{};
    if (!ReadExact(stream, &value, sizeof value)) return false;
    *field = value;
    return true;
}

bool ReadFolder(RecordStream* stream, char* folder) {
    char text[PathBufferSize];
    const ElementRead result = ReadString16Element(stream, text, sizeof text);
    if (result == ElementDamaged) return false;
    std::memcpy(folder, text, std::strlen(text) + 1);
    return true;
}

} // namespace

void SetDefaultSettings(AppSettings* settings, const char* dataFolder) {
    std::memset(settings, 0, sizeof *settings);
    if (dataFolder != nullptr && dataFolder[0] != '\0') {
        DataSubfolder(settings->destFolder, dataFolder, DownloadFolderName);
        DataSubfolder(settings->tempFolder, dataFolder, TempFolderName);
    }
    settings->preset = 1;
    settings->showToolbar = 1;
    settings->showUrlEntry = 1;
    settings->showMainSettings = 1;
    settings->lastUpdateCheckDay = 0;
    settings->showTips = 1;
}

int LoadSettings(AppSettings* settings, const char* path) {
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(RecordStream_Open(path, StreamRead));
    if (!stream) return 0;
    if (!RecordStream_CheckSignature(stream.get(), SettingsSignature)) return 0;

    // Each field is taken only when it was read whole; the first damaged one ends the load.
    RecordStream* in = stream.get();
    unsigned char reserved[SettingsReservedSize];
    std::uint16_t preset = 0;
    std::uint32_t day = 0;
    if (ReadExact(in, reserved, sizeof reserved) && ReadFolder(in, settings->destFolder) &&
        ReadFolder(in, settings->tempFolder) && ReadFolder(in, settings->localFolder) &&
        ReadU16Exact(in, &preset)) {
        settings->preset = static_cast<std::int16_t>(preset);
        if (ReadField(in, &settings->showToolbar) && ReadField(in, &settings->showUrlEntry) &&
            ReadField(in, &settings->showMainSettings) && ReadU32Exact(in, &day)) {
            settings->lastUpdateCheckDay = static_cast<std::int32_t>(day);
            ReadField(in, &settings->showTips);
        }
    }
    return 1;
}

int SaveSettings(const AppSettings* settings, const char* path) {
    return ReplaceFileAtomically(path, [settings](RecordStream* out) -> std::int64_t {
        const unsigned char reserved[SettingsReservedSize] = {};
        std::int64_t bytes = RecordStream_WriteSignature(out, SettingsSignature);
        bytes += RecordStream_Write(out, reserved, sizeof reserved);
        bytes += WriteFolder(out, settings->destFolder);
        bytes += WriteFolder(out, settings->tempFolder);
        bytes += WriteFolder(out, settings->localFolder);
        bytes += RecordStream_WriteU16(out, static_cast<std::uint16_t>(settings->preset));
        bytes += RecordStream_Write(out, &settings->showToolbar, 1);
        bytes += RecordStream_Write(out, &settings->showUrlEntry, 1);
        bytes += RecordStream_Write(out, &settings->showMainSettings, 1);
        bytes +=
            RecordStream_WriteU32(out, static_cast<std::uint32_t>(settings->lastUpdateCheckDay));
        bytes += RecordStream_Write(out, &settings->showTips, 1);
        return bytes;
    });
}

void RepairSettingsFolders(AppSettings* settings, const char* dataFolder) {
    RepairFolder(settings->destFolder, dataFolder, DownloadFolderName);
    RepairFolder(settings->tempFolder, dataFolder, TempFolderName);
}
