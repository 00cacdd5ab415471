/*
 * Builds output paths and their hidden working names, and picks an output path that is free.
 * MakeUniqueOutputName tries stem, stem(1), stem(2) and so on. Each candidate is assembled by
 * JoinOutputPath and skipped if a live entry already holds it (OutputPathInUse) or if it or its
 * working name exists on disk. WorkingOutputPath and OutputPathOfWorkingName are inverses, and
 * IsWorkingName recognises their shape.
 */
#include "convert/OutputName.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

#include "entries/EntryList.h"
#include "presets/Presets.h"
#include "support/Paths.h"
#include "support/PtrList.h"
#include "support/Strings.h"

namespace {

// StrCopyN and StrCatN at this size keep at most 257 and 256 characters.
constexpr int StemBufferSize = 258;
constexpr int JoinBufferSize = 258;

// Any directory entry counts, a dangling link too: the encoder would write through it.
bool PathExists(const char* path) {
    struct stat status;
    return ::lstat(path, &status) == 0;
}

// The longest prefix of text, at most limit bytes, that does not split a UTF-8 sequence.
std::size_t CutLength(const char* text, std::size_t length, std::size_t limit) {
    // When length > limit, text[cut] is in range. Continuation bytes have the form 10xxxxxx, so
    // backing up to a lead byte drops the partial sequence. Example: "é" as C3 A9 at positions 4
    // and 5 with limit 5 gives 4.
    if (length <= limit) return length;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

} // namespace

void JoinOutputPath(char* out, const char* folder, const char* name, const char* extension) {
    out[0] = '\0';
    if (folder[0] != '\0') {
        StrCatN(out, folder, JoinBufferSize);
        const std::size_t length = std::strlen(out);
        // A separator is added only when the folder does not already end in one, so the folder
        // never gets a doubled separator.
        if (length == 0 || out[length - 1] != PathSeparator) {
            const char separator[2] = {PathSeparator, '\0'};
            StrCatN(out, separator, JoinBufferSize);
        }
    }
    if (name[0] != '\0') StrCatN(out, name, JoinBufferSize);
    if (extension[0] != '\0') {
        // Both "mp4" and ".mp4" produce a single dot.
        if (extension[0] != '.') StrCatN(out, ".", JoinBufferSize);
        StrCatN(out, extension, JoinBufferSize);
    }
}

std::string WorkingOutputPath(const char* outputPath) {
    const std::string path(outputPath);
    const std::size_t slash = path.rfind(PathSeparator);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Example: "/v/a.mp4" becomes "/v/.a.mp4" followed by WorkingNameMark, in the same folder.
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + WorkingNameMark;
}

std::string OutputPathOfWorkingName(const std::string& workingPath) {
    const std::size_t slash = workingPath.rfind(PathSeparator);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (!IsWorkingName(workingPath.c_str() + nameStart)) return {};
    // The name's length minus WorkingNameExtra drops the leading dot and the mark, undoing
    // WorkingOutputPath.
    return workingPath.substr(0, nameStart) +
           workingPath.substr(nameStart + 1, workingPath.size() - nameStart - WorkingNameExtra);
}

bool IsWorkingName(const char* name) {
    const std::size_t length = std::strlen(name);
    const std::size_t mark = sizeof WorkingNameMark - 1;
    // Requiring length > mark + 1 leaves at least one character between the dot and the mark.
    return name[0] == '.' && length > mark + 1 &&
           std::strcmp(name + length - mark, WorkingNameMark) == 0;
}

int OutputPathInUse(const EntryList* list, const char* path) {
    if (list == nullptr || list->entries == nullptr) return 0;
    const int count = PtrList_Count(list->entries);
    for (int index = 0; index < count; ++index) {
        const auto* entry = static_cast<const VideoEntry*>(PtrList_Get(list->entries, index));
        if (entry == nullptr) continue;
        // Cancelled and failed entries hold no name; every other status does, also the one
        // of the entry that is choosing.
        if (entry->status.load(std::memory_order_relaxed) >= StatusCancelled) continue;
        // outputPath is read only under the entry's textLock. The comparison ignores case, so
        // names differing only in letter case count as taken.
        std::lock_guard<std::mutex> guard(entry->textLock);
        if (entry->outputPath != nullptr && entry->outputPath[0] != '\0' &&
            StrCompareNoCase(entry->outputPath, path) == 0) {
            return 1;
        }
    }
    return 0;
}

int MakeUniqueOutputName(char* out, const char* folder, const char* stem, int presetId,
                         const EntryList* list) {
    out[0] = '\0';
    char extension[8];
    PresetExtension(presetId, extension);
    const std::size_t extensionLength = std::strlen(extension);

    char fullStem[StemBufferSize];
    StrCopyN(fullStem, stem, StemBufferSize);
    const std::size_t stemLength = std::strlen(fullStem);

    const std::size_t folderLength = std::strlen(folder);
    // This counts the separator that JoinOutputPath will add.
    const std::size_t folderPart =
        folderLength + (folderLength > 0 && folder[folderLength - 1] != PathSeparator ? 1 : 0);

    for (int counter = 0; counter <= MaxOutputCounter; ++counter) {
        char suffix[16] = "";
        if (counter > 0) std::snprintf(suffix, sizeof suffix, "(%d)", counter);
        const std::size_t fixed = std::strlen(suffix) + extensionLength;
        // Cut the stem, not the counter or the extension: a cut counter would give the same
        // name on every round, a cut extension a file the encoder cannot name a format for.
        const long pathRoom = long{OutputPathMaxLength} - long(folderPart) - long(fixed);
        // The working name adds a dot and the mark to the file name, so it must also fit NAME_MAX.
        const long nameRoom = long{NAME_MAX} - long(fixed) - long{WorkingNameExtra};
        const long room = pathRoom < nameRoom ? pathRoom : nameRoom;
        // A non-empty stem needs at least one character of room; an empty stem fits with 0.
        // Negative room means the folder and the fixed parts alone are too long, and no counter
        // can help, since a larger counter only adds characters.
        if (room < (stemLength > 0 ? 1 : 0)) return OutputNameNotFound;

        char name[StemBufferSize + 16];
        // The stem is cut at a UTF-8 boundary, so it may keep fewer bytes than room.
        const std::size_t keep = CutLength(fullStem, stemLength, static_cast<std::size_t>(room));
        std::memcpy(name, fullStem, keep);
        std::strcpy(name + keep, suffix);

        char candidate[OutputPathBufferSize];
        JoinOutputPath(candidate, folder, name, extension);
        // A taken name moves on to the next counter.
        if (OutputPathInUse(list, candidate) != 0) continue;
        if (PathExists(candidate) || PathExists(WorkingOutputPath(candidate).c_str())) continue;
        StrCopyN(out, candidate, OutputPathBufferSize);
        return OutputNameChosen;
    }
    // Every counter from 0 to MaxOutputCounter was taken, and out stays empty.
    return OutputNameNotFound;
}
