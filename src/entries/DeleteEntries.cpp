#include "entries/DeleteEntries.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "entries/EntryList.h"
#include "entries/EntryListDisplay.h"
#include "entries/KeptDownload.h"
#include "entries/ListLock.h"
#include "entries/SegmentedWorkingName.h"
#include "support/Indices.h"

namespace {

// After entries went: the segmented working files in folder of their stems, unless an entry
// still in the list has the same one (the same video added twice continues from them).
void RemoveSegmentedFilesOfGone(const EntryList* list, const char* folder,
                                std::set<std::string> stems) {
    if (folder == nullptr) return;
    const int count = EntryCount(list);
    for (int i = 0; i < count && !stems.empty(); ++i)
        stems.erase(SegmentedWorkingStem(EntryAt(list, i)));
    if (stems.empty()) return;
    RemoveSegmentedWorkingFiles(folder, [&stems](const SegmentedName& name) {
        return stems.count(name.stem) != 0;
    });
}

} // namespace

EntryDeletion CheckEntryDeletion(const EntryList* list, int row, bool canWithdraw) {
    EntryDeletion checked;
    const int count = EntryCount(list);
    if (row < 0 || count == 0) return checked;
    checked.row = std::min(row, count - 1);
    checked.entry = EntryAt(list, checked.row);
    const bool waiting = canWithdraw && checked.entry->waiting.load(std::memory_order_acquire) != 0;
    checked.verdict =
        EntryInUse(checked.entry) && !waiting ? EntryDeletion::InUse : EntryDeletion::Allowed;
    return checked;
}

int DeleteCheckedEntry(EntryList* list, EntryListDisplay* display, ListLock* lock,
                       const EntryDeletion& checked, bool (*withdraw)(VideoEntry*),
                       const char* keptFolder) {
    if (checked.verdict != EntryDeletion::Allowed) return -1;
    int row = checked.row;
    VideoEntry* entry = checked.entry;
    // Out of the queue first, without the lock: its worker still redraws the row as it ends.
    if (EntryAt(list, row) != entry) return -1;
    if (withdraw != nullptr && entry->waiting.load(std::memory_order_acquire) != 0 &&
        !withdraw(entry))
        return -1;

    std::unique_lock<std::mutex> guard;
    if (lock != nullptr) guard = lock->acquire();
    // The question ran a modal loop: make sure the entry is still there and still idle.
    if (EntryAt(list, row) != entry || EntryInUse(entry)) return -1;
    if (keptFolder != nullptr) DiscardKeptDownload(entry, keptFolder);
    const std::string stem = SegmentedWorkingStem(entry);
    FreeVideoEntry(entry);
    PtrList_Delete(list->entries, row);
    ++list->changes;
    RemoveSegmentedFilesOfGone(list, keptFolder, {stem});
    if (display != nullptr) display->showRowRemoved(row);
    const int remaining = EntryCount(list);
    for (int i = row; i < remaining; ++i) EntryAt(list, i)->row.store(i, std::memory_order_relaxed);
    MoveIndex(&row, remaining, MoveByStep, 0);
    return remaining > 0 ? row : -1;
}

RowsDeletion CheckRowsDeletion(const EntryList* list, std::vector<int> rows) {
    const int count = EntryCount(list);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    RowsDeletion checked;
    for (int row : rows) {
        if (row < 0 || row >= count) continue;
        const VideoEntry* entry = EntryAt(list, row);
        if (EntryInUse(entry))
            ++checked.inUse;
        else
            checked.chosen.insert(entry);
    }
    return checked;
}

RowsDeleted DeleteCheckedRows(EntryList* list, EntryListDisplay* display, ListLock* lock,
                              const RowsDeletion& checked, const char* keptFolder) {
    RowsDeleted result;
    if (checked.chosen.empty()) return result;
    std::unique_lock<std::mutex> guard;
    if (lock != nullptr) guard = lock->acquire();
    // Entries may have been added, dropped or restarted since the check, so look for them by
    // identity and check again that they are idle. One pass keeps the rest in order.
    PtrList* items = list->entries;
    int kept = 0;
    int firstGone = -1;
    std::set<std::string> goneStems;
    for (int i = 0; i < items->count; ++i) {
        auto* entry = static_cast<VideoEntry*>(items->items[i]);
        if (checked.chosen.count(entry) != 0 && !EntryInUse(entry)) {
            if (firstGone < 0) firstGone = i;
            if (keptFolder != nullptr) DiscardKeptDownload(entry, keptFolder);
            goneStems.insert(SegmentedWorkingStem(entry));
            FreeVideoEntry(entry);
            ++result.deleted;
            continue;
        }
        items->items[kept++] = entry;
    }
    items->count = kept;
    if (result.deleted == 0) return result;
    ++list->changes;
    RenumberEntries(list);
    RemoveSegmentedFilesOfGone(list, keptFolder, std::move(goneStems));
    if (display != nullptr) display->showAllRows(kept);
    MoveIndex(&firstGone, kept, MoveByStep, 0);
    result.rowToShow = kept > 0 ? firstGone : -1;
    return result;
}
