/*
 * Trims the kept downloads in one folder. TrimKeptDownloads first deletes segmented working files
 * whose stem no entry has, then groups the remaining kept and segmented files into one record per
 * download (newest write time, total bytes, whether a running entry holds it).
 * KeptDownloadsOverBounds picks which of those go by age and total size. Deleting a kept download
 * clears its entry's record, and any deletion counts as a change for the list file.
 */
#include "jobs/KeptDownloadBounds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "entries/EntryList.h"
#include "entries/KeptDownload.h"
#include "entries/SegmentedWorkingName.h"
#include "entries/VideoEntry.h"

namespace {

// "vidferry-<hex>-picture.part" and "...-sound.part" share "vidferry-<hex>".
std::string StemOf(const std::string& name) {
    // Without a '-', rfind gives npos and substr keeps the whole name.
    return name.substr(0, name.rfind('-'));
}

} // namespace

std::vector<std::string> KeptDownloadsOverBounds(std::vector<KeptOnDisk> kept, std::int64_t now,
                                                 std::int64_t maxAgeSeconds,
                                                 std::int64_t maxBytes) {
    // Oldest first, so size trimming removes older downloads before newer ones.
    std::sort(kept.begin(), kept.end(),
              [](const KeptOnDisk& a, const KeptOnDisk& b) { return a.writtenAt < b.writtenAt; });
    std::int64_t total = 0;
    for (const KeptOnDisk& one : kept) total += one.bytes;
    std::vector<std::string> over;
    for (const KeptOnDisk& one : kept) {
        if (one.inUse) continue;
        // Age decides each download alone; size keeps deleting from the oldest while the running
        // total stays above maxBytes. Example: 3, 4 and 5 GB with a 10 GB bound, none too old: 12
        // exceeds it, the 3 GB one goes leaving 9, the others stay. Downloads in use are never
        // deleted but still count toward the total.
        if (now - one.writtenAt > maxAgeSeconds || total > maxBytes) {
            over.push_back(one.stem);
            total -= one.bytes;
        }
    }
    return over;
}

int TrimKeptDownloads(EntryList* list, const char* folder, int days, int gigabytes) {
    if (folder == nullptr || folder[0] == '\0') return 0;
    // Which entry keeps which stem, and whether its run is going on; the same for the stems of
    // segmented working files (entries of one video, preset and list item share one).
    std::map<std::string, VideoEntry*> owners;
    std::map<std::string, bool> segmentedInUse;
    const int count = EntryCount(list);
    for (int i = 0; i < count; ++i) {
        VideoEntry* entry = EntryAt(list, i);
        const std::string name = CopyKeptDownload(entry).files[KeptPicture].name;
        if (!name.empty()) owners[StemOf(name)] = entry;
        bool& inUse = segmentedInUse[SegmentedWorkingStem(entry)];
        // A stem shared by several entries is in use when any of them is.
        inUse = inUse || EntryInUse(entry);
    }
    // Segmented working files that no entry can continue (their entry is gone, or now has
    // another preset) go whatever the bounds say, unless a live run holds them.
    int deleted = RemoveSegmentedWorkingFiles(folder, [&segmentedInUse](const SegmentedName& name) {
        return segmentedInUse.count(name.stem) == 0;
    });
    std::map<std::string, KeptOnDisk> found;
    std::map<std::string, std::vector<std::string>> paths;
    std::set<std::string> segmentedRuns;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        const auto segmented = ReadSegmentedName(name);
        struct stat status {};
        if ((!IsKeptDownloadName(name) && !segmented) ||
            ::lstat(item.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        // A segmented run's files (working and resume) count as one download.
        const std::string stem = segmented ? segmented->run : StemOf(name);
        KeptOnDisk& one = found[stem];
        one.stem = stem;
        one.writtenAt = std::max<std::int64_t>(one.writtenAt, status.st_mtime);
        one.bytes += status.st_size;
        if (segmented) {
            segmentedRuns.insert(stem);
            // operator[] reads a stem missing from the map as false and adds it.
            one.inUse = segmentedInUse[segmented->stem];
            continue;
        }
        const auto owner = owners.find(one.stem);
        one.inUse = owner != owners.end() && EntryInUse(owner->second);
        paths[one.stem].push_back(item.path().string());
    }
    std::vector<KeptOnDisk> kept;
    for (const auto& [stem, one] : found) kept.push_back(one);
    // Example: days 7 gives 604800 seconds and gigabytes 2 gives 2147483648 bytes; the products
    // are 64-bit.
    constexpr std::int64_t day = 24 * 60 * 60;
    constexpr std::int64_t gigabyte = 1024LL * 1024 * 1024;
    for (const std::string& stem : KeptDownloadsOverBounds(
             kept, static_cast<std::int64_t>(std::time(nullptr)), days * day, gigabytes * gigabyte)) {
        // A segmented run is deleted by its run name through the same remover as above, not path
        // by path.
        if (segmentedRuns.count(stem) != 0) {
            deleted += RemoveSegmentedWorkingFiles(
                folder, [&stem](const SegmentedName& name) { return name.run == stem; });
            continue;
        }
        for (const std::string& path : paths[stem]) deleted += ::unlink(path.c_str()) == 0 ? 1 : 0;
        const auto owner = owners.find(stem);
        if (owner != owners.end()) SetKeptDownload(owner->second, KeptDownload{});
    }
    if (deleted > 0) ++list->changes;
    return deleted;
}
