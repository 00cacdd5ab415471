// Keeping the kept downloads within the user's bounds: none older than a number of days, and
// all of them together no larger than a number of gigabytes, the oldest going first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EntryList;

// One kept download on disk: the files of one entry's stream (a pair's two halves together).
struct KeptOnDisk {
    // The names' shared stem ("vidferry-<16 hex digits>"), or a segmented run's ("seg<16 hex>-2").
    std::string stem;
    // When its newest file was last written, in seconds since the epoch.
    std::int64_t writtenAt = 0;
    std::int64_t bytes = 0;
    // An entry's run is using it: it stays whatever the bounds say.
    bool inUse = false;
};

// The stems to delete: every download older than maxAgeSeconds at now, then the oldest of the
// rest until they take no more than maxBytes. Downloads in use stay (and count).
std::vector<std::string> KeptDownloadsOverBounds(std::vector<KeptOnDisk> kept, std::int64_t now,
                                                 std::int64_t maxAgeSeconds,
                                                 std::int64_t maxBytes);

// UI thread: deletes the kept downloads in folder that the bounds (days, gigabytes) leave no
// room for, kept names only (see IsKeptDownloadName), and makes the entries that kept them keep
// nothing. Segmented working files (see SegmentedWorkingName) count in the bounds too, a run's
// files together; those that no entry of the list can continue go at once. Files of an entry
// whose run is going on, and files a live run holds, stay. Returns the number of files deleted.
int TrimKeptDownloads(EntryList* list, const char* folder, int days, int gigabytes);
