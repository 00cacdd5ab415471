/*
 * Copies a data file that failed to load to "<path>.damaged" or "<path>.damaged-N" beside it, for
 * N up to 99. KeepDamagedFileAside first prunes through RemoveOldestCopies, which gets the
 * existing copies from KeptCopies sorted oldest first. It then tries each name in turn and lets
 * the copy itself refuse a name already taken.
 */
#include "store/KeepAside.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/Strings.h"

namespace {

constexpr int MaxCopyNumber = 99;

// Number 1 has no suffix: for "a.dat", 1 gives "a.dat.damaged" and 3 gives "a.dat.damaged-3".
std::string CopyName(const std::string& path, int number) {
    std::string name = path + ".damaged";
    if (number > 1) name += "-" + std::to_string(number);
    return name;
}

struct KeptCopy {
    std::filesystem::file_time_type written;
    int number;
    std::string name;
};

// The copies kept so far, oldest first; only regular files of the copy names count.
std::vector<KeptCopy> KeptCopies(const std::string& path) {
    std::vector<KeptCopy> copies;
    for (int number = 1; number <= MaxCopyNumber; ++number) {
        std::string name = CopyName(path, number);
        std::error_code error;
        // symlink_status looks at a link itself, so a link under a copy name is neither counted
        // nor removed.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(name, error)))
            continue;
        const auto written = std::filesystem::last_write_time(name, error);
        if (error) continue;
        copies.push_back({written, number, std::move(name)});
    }
    std::sort(copies.begin(), copies.end(), [](const KeptCopy& a, const KeptCopy& b) {
        // Equal times fall back to the number, so std::sort, which is not stable, still gives one
        // order.
        return a.written != b.written ? a.written < b.written : a.number < b.number;
    });
    return copies;
}

void RemoveOldestCopies(const std::string& path) {
    const std::vector<KeptCopy> copies = KeptCopies(path);
    const std::size_t keep = KeptDamagedCopies - 1;
    // With 12 copies, keep is 9 and i runs 0 to 2, so the three oldest go and the new copy makes
    // 10; a failed removal is ignored.
    for (std::size_t i = 0; i + keep < copies.size(); ++i) {
        std::error_code error;
        std::filesystem::remove(copies[i].name, error);
    }
}

} // namespace

int KeepDamagedFileAside(const char* path, char* kept, int size) {
    if (kept != nullptr && size > 0) kept[0] = '\0';
    if (path == nullptr || *path == '\0') return 0;
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return 0;
    RemoveOldestCopies(path);
    for (int copy = 1; copy <= MaxCopyNumber; ++copy) {
        const std::string name = CopyName(path, copy);
        // A copy of its own, which nothing done to the damaged file afterwards can change; an
        // existing file of that name is never overwritten.
        std::error_code error;
        if (std::filesystem::copy_file(path, name, std::filesystem::copy_options::none, error)) {
            if (kept != nullptr && size > 0) StrCopyN(kept, name.c_str(), size);
            return 1;
        }
        // A taken name moves on to the next number; any other error ends the attempt.
        if (error != std::errc::file_exists) return 0;
    }
    return 0;
}
