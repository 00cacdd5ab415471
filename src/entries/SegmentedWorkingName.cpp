/*
 * Derives and parses the names of a segmented download's working files, and removes the ones no
 * live run holds. A run name is "seg", 16 hex digits hashed from source, list item id and preset,
 * and an optional "-N". Each stream file adds ".v.part" or ".a.part", its resume file adds
 * ".segments", and a leftover from an interrupted save adds seven more characters.
 * ReadSegmentedName accepts only these shapes. RemoveSegmentedWorkingFiles makes two passes
 * through RemoveAbandonedFiles: working files first, then the resume files of runs whose stream
 * files are gone.
 */
#include "entries/SegmentedWorkingName.h"

#include <sys/stat.h>

#include <cstdio>
#include <set>

#include "entries/VideoEntry.h"
#include "support/OwnedFiles.h"
#include "support/StableHash.h"

namespace {

constexpr std::string_view Prefix = "seg";
constexpr std::size_t HashDigits = 16;
// More runs of one video at once than a machine makes (the job tries 20 names).
constexpr std::size_t RunDigitsMaximum = 3;
// SegmentedWorkingFileName takes the second suffix for index 1 and the first for any other index.
constexpr std::string_view StreamSuffixes[] = {".v.part", ".a.part"};
constexpr std::string_view ResumeSuffix = ".segments";
// A killed save of a resume file leaves "<resume file>.XXXXXX" (see ReplaceFileAtomically).
constexpr std::size_t SaveLeftoverLength = 7;

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLeftoverCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c);
}

// lstat succeeds for any existing name, including a link or a directory, so this tells only
// whether something is there.
bool IsFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

// The preset is part of the hashed text (source, "\n", list item id, "\n", preset), so the same
// video under another preset gets another stem.
std::string SegmentedWorkingStem(const VideoEntry* entry) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "seg%016llx",
                  static_cast<unsigned long long>(StableHash(std::string(entry->source) + '\n' +
                                                      entry->listItemId + '\n' +
                                                      std::to_string(entry->preset))));
    return stem;
}

std::string SegmentedWorkingFileName(const std::string& run, int index) {
    return run + std::string(StreamSuffixes[index == 1 ? 1 : 0]);
}

std::optional<SegmentedName> ReadSegmentedName(std::string_view name) {
    // Rejects a name that does not start with "seg" or is shorter than the prefix plus 16 digits.
    if (name.substr(0, Prefix.size()) != Prefix || name.size() < Prefix.size() + HashDigits)
        return std::nullopt;
    for (std::size_t i = Prefix.size(); i < Prefix.size() + HashDigits; ++i)
        if (!IsLowerHex(name[i])) return std::nullopt;
    SegmentedName read;
    read.stem = std::string(name.substr(0, Prefix.size() + HashDigits));
    std::size_t at = read.stem.size();
    // The run number has 1 to 3 digits and no leading zero. Example: "seg<digits>-12.v.part" gives
    // run "seg<digits>-12", while "-", "-0", "-012" and "-1234" are rejected.
    if (at < name.size() && name[at] == '-') {
        std::size_t digits = 0;
        while (at + 1 + digits < name.size() && IsDigit(name[at + 1 + digits])) ++digits;
        if (digits == 0 || digits > RunDigitsMaximum || name[at + 1] == '0') return std::nullopt;
        at += 1 + digits;
    }
    read.run = std::string(name.substr(0, at));
    std::string_view rest = name.substr(at);
    bool suffixFound = false;
    for (const std::string_view suffix : StreamSuffixes) {
        if (rest.substr(0, suffix.size()) != suffix) continue;
        rest.remove_prefix(suffix.size());
        suffixFound = true;
        break;
    }
    if (!suffixFound) return std::nullopt;
    // A bare stream name is a working file; a name followed by ".segments" is that stream's resume
    // file, with working left false.
    if (rest.empty()) {
        read.working = true;
        return read;
    }
    if (rest.substr(0, ResumeSuffix.size()) != ResumeSuffix) return std::nullopt;
    rest.remove_prefix(ResumeSuffix.size());
    if (rest.empty()) return read;
    // A leftover is a dot followed by six letters or digits, such as ".Ab12cd".
    if (rest.size() != SaveLeftoverLength || rest[0] != '.') return std::nullopt;
    for (const char c : rest.substr(1))
        if (!IsLeftoverCharacter(c)) return std::nullopt;
    return read;
}

int RemoveSegmentedWorkingFiles(const char* folder,
                                const std::function<bool(const SegmentedName&)>& chosen) {
    // With no folder, nothing is removed and the result is 0.
    if (folder == nullptr || folder[0] == '\0') return 0;
    std::string base = folder;
    if (base.back() != '/') base += '/';
    // The working files first: each goes only when no live run holds it.
    int removed = RemoveAbandonedFiles(folder, [&chosen](const char* name) {
        const auto read = ReadSegmentedName(name);
        return read && read->working && chosen(*read);
    });
    // A resume file goes with its run's working files; a run that still has one is held.
    std::set<std::string> held;
    removed += RemoveAbandonedFiles(folder, [&](const char* name) {
        const auto read = ReadSegmentedName(name);
        if (!read || read->working || !chosen(*read)) return false;
        if (held.count(read->run) != 0) return false;
        // A resume file stays while either stream file of its run exists, whichever stream it
        // belongs to.
        for (const std::string_view suffix : StreamSuffixes) {
            if (IsFile(base + read->run + std::string(suffix))) {
                held.insert(read->run);
                return false;
            }
        }
        return true;
    });
    // The sum of what both passes report as removed.
    return removed;
}
