// Deleting entries, in two steps around the user's answer: a check that says what may go, then
// the deletion of what was checked. The entries' files are left alone, except their kept
// downloads and segmented working files when the folder that holds them is given.
#pragma once

#include <unordered_set>
#include <vector>

#include "entries/VideoEntry.h"

struct EntryList;
class EntryListDisplay;
class ListLock;

// One entry: the row asked for (cut to the last row) and whether its entry may go.
struct EntryDeletion {
    enum Verdict { NoEntry, InUse, Allowed };
    Verdict verdict = NoEntry;
    int row = -1;
    VideoEntry* entry = nullptr;
};

// An entry in use may not go, except one whose run only waits in the job queue when
// canWithdraw (its run is then taken out of the queue first).
EntryDeletion CheckEntryDeletion(const EntryList* list, int row, bool canWithdraw);

// Deletes the checked entry, once allowed and confirmed: a waiting run goes through withdraw
// first (which returns once its worker ended, false when it had started meanwhile), then, if the
// entry is still at its row and idle, it is removed under lock and the rows after it move up.
// Returns the row to show afterwards (the one that took its place, or the new last row), -1
// when nothing was deleted or the list is empty. keptFolder (may be null): the temporary folder
// whose kept download of the entry goes with it, and its segmented working files unless another
// entry of the same video, preset and list item still has them (see SegmentedWorkingStem); a
// file that a live run holds stays.
int DeleteCheckedEntry(EntryList* list, EntryListDisplay* display, ListLock* lock,
                       const EntryDeletion& checked, bool (*withdraw)(VideoEntry*),
                       const char* keptFolder = nullptr);

// Several rows at once (any order; rows outside the list and repeats are ignored): the entries
// that may go, and how many stay because they are in use (waiting ones too).
struct RowsDeletion {
    std::unordered_set<const VideoEntry*> chosen;
    int inUse = 0;
};
RowsDeletion CheckRowsDeletion(const EntryList* list, std::vector<int> rows);

struct RowsDeleted {
    int deleted = 0;
    // Where the first deleted entry stood, cut to the list; -1 when nothing is left to show.
    int rowToShow = -1;
};
// Deletes the chosen entries that are still in the list and idle (the user's answer may have
// taken a while), compacting the list under lock in one pass, and shows the new rows; their kept
// downloads and segmented working files in keptFolder (when given) go with them, as above.
RowsDeleted DeleteCheckedRows(EntryList* list, EntryListDisplay* display, ListLock* lock,
                              const RowsDeletion& checked, const char* keptFolder = nullptr);
