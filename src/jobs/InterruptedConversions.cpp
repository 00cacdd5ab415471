/*
 * Walks the entry list once and settles each entry loaded as Converting: its working file is
 * deleted, or, when only a non-empty output that probes with a duration remains, the entry is made
 * OK. Along the way it gathers the folder of every entry's output, and those folders, with the
 * given ones, are deduplicated and swept for abandoned working files.
 */
#include "jobs/InterruptedConversions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "convert/Encoder.h"
#include "convert/InputDuration.h"
#include "convert/OutputName.h"
#include "entries/EntryList.h"
#include "entries/EntryRecord.h"
#include "support/OwnedFiles.h"
#include "support/Paths.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind(PathSeparator);
    if (slash == std::string::npos) return {};
    // A file right under the root gives the separator itself rather than empty; a path with no
    // separator gives empty, which the sweep below skips.
    return slash == 0 ? std::string(1, PathSeparator) : path.substr(0, slash);
}

std::string OutputOf(const VideoEntry* entry) {
    char output[EntryOutputPathMaximum];
    return CopyEntryOutputPath(entry, output, sizeof output) > 0 ? std::string(output)
                                                                 : std::string();
}

} // namespace

SettledConversions SettleInterruptedConversions(EntryList* list, const char* encoderPath,
                                                const std::vector<std::string>& folders) {
    SettledConversions settled;
    std::vector<std::string> searched = folders;
    for (int i = 0; i < EntryCount(list); ++i) {
        VideoEntry* entry = EntryAt(list, i);
        const std::string output = OutputOf(entry);
        if (output.empty()) continue;
        // The folder of every entry with an output is gathered, not only the Converting ones, so
        // working files that other runs left there are swept too.
        searched.push_back(FolderOf(output));
        if (!entry->loadedConverting) continue;
        entry->loadedConverting = false;
        const std::string working = WorkingOutputPath(output.c_str());
        if (IsRegularFile(working)) {
            // The encoder never finished: a torn file, which the entry's run made.
            if (::unlink(working.c_str()) == 0) ++settled.workingFilesRemoved;
            continue;
        }
        // Both checks must pass; a zero-size or unprobeable output leaves the entry's status as it
        // was loaded.
        if (FileSizeOf(output.c_str()) > 0 && InputDurationUs(encoderPath, output.c_str()) > 0) {
            entry->status.store(StatusOk);
            ++settled.entriesMadeOk;
        }
    }
    // Sorting and then unique leave each folder once, so none is swept twice.
    std::sort(searched.begin(), searched.end());
    searched.erase(std::unique(searched.begin(), searched.end()), searched.end());
    for (const std::string& folder : searched) {
        if (folder.empty()) continue;
        settled.workingFilesRemoved += RemoveAbandonedFiles(
            folder.c_str(), [](const char* name) { return IsWorkingName(name); });
    }
    return settled;
}
