/*
 * Builds the filter text of the local-file open dialog and runs the conversion of a local file.
 * BuildFilterPair writes one description-and-patterns pair through AppendPatterns, and
 * BuildLocalFilesFilter chains every pair of LocalFilesFilterPairs into one buffer; RunConvertJob
 * takes the run's folders, uses the source's base name as title and output name, and hands the
 * file to ConvertEntry.
 */
#include "jobs/ConvertJob.h"

#include <cctype>
#include <cstring>

#include "entries/EntryList.h"
#include "jobs/EntryConversion.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "jobs/RunFolders.h"
#include "jobs/UiBridge.h"
#include "support/Paths.h"
#include "support/Strings.h"
#include "support/Tokens.h"

namespace {

constexpr char ExtensionDelimiters[] = " ,";

struct FilterPair {
    const char* description;
    const char* extensions;
};

constexpr FilterPair LocalFilesFilterPairs[] = {
    {"Video Files", "avi wmv flv mpg mpeg vob asf"},
    {"Windows Media Files", "asf wma wmv"},
    {"DVD Files", "vob"},
    {"Audio Files", "wav wma mpa mp2 mp3"},
    {"Real Media Files", "rm ra rv"},
};

// Turns each blank- or comma-separated extension into *.ext, with ; between them, all in one case:
// "asf wma wmv" gives *.ASF;*.WMA;*.WMV when upper is true.
void AppendPatterns(char* buffer, int capacity, const char* extensions, bool upper) {
    char token[FilterTokenSize];
    int position = 0;
    bool first = true;
    while (NextField(token, FilterTokenSize, extensions, &position, ExtensionDelimiters) != 0) {
        for (char* c = token; *c != '\0'; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            *c = static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
        }
        if (!first) StrCatN(buffer, ";", capacity);
        StrCatN(buffer, "*.", capacity);
        StrCatN(buffer, token, capacity);
        first = false;
    }
}

} // namespace

int BuildFilterPair(char* buffer, int capacity, const char* description, const char* extensions) {
    // With no room nothing is written, not even the terminating zero; the result is 1 either way.
    if (capacity <= 0) return 1;
    buffer[0] = '\0';
    StrCatN(buffer, description, capacity);
    StrCatN(buffer, " (", capacity);
    AppendPatterns(buffer, capacity, extensions, false);
    StrCatN(buffer, ")|", capacity);
    AppendPatterns(buffer, capacity, extensions, true);
    StrCatN(buffer, "|", capacity);
    return 1;
}

void BuildLocalFilesFilter(char* buffer) {
    buffer[0] = '\0';
    for (const FilterPair& pair : LocalFilesFilterPairs) {
        // Each pair goes at the current end, bounded by the room that is left.
        const int used = static_cast<int>(std::strlen(buffer));
        BuildFilterPair(buffer + used, LocalFilesFilterCapacity - used, pair.description,
                        pair.extensions);
    }
}

int AddLocalEntry(JobContext& context, const char* path, const TimeRange& range) {
    return AddAndStartEntry(context, path, SourceLocalFile, range);
}

int RunConvertJob(VideoEntry* entry) {
    RunFolders folders{};
    TakeRunFolders(ContextOf(entry), &folders);
    char baseName[PathBufferSize];
    SplitPathFull(entry->source, nullptr, nullptr, baseName, nullptr);
    SetEntryTitle(entry, baseName);
    // The job returns 1 whatever ConvertEntry returns.
    ConvertEntry(entry, entry->source, nullptr, folders.destFolder, baseName);
    return 1;
}
