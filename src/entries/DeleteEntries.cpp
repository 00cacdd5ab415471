#include "entries/DeleteEntries.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "entries/EntryList.h"
#include "entries/EntryListView.h"
#include "entries/ListLock.h"
#include "support/FixedTexts.h"
#include "support/Indices.h"
#include "support/ShellHooks.h"

int DeleteEntryRows(EntryList* list, EntryListView* view, ListLock* lock, std::vector<int> rows) {
    const int count = EntryCount(list);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [count](int row) { return row < 0 || row >= count; }),
               rows.end());
    if (rows.empty()) return 0;

    std::unordered_set<const VideoEntry*> chosen;
    int processing = 0;
    for (int row : rows) {
        const VideoEntry* entry = EntryAt(list, row);
        if (EntryInUse(entry))
            ++processing;
        else
            chosen.insert(entry);
    }
    if (processing == 1)
        AppMessageBox(MbOk | MbIconInformation, AppTitle, "Cannot delete a processing entry");
    else if (processing > 1)
        AppMessageBox(MbOk | MbIconInformation, AppTitle, "Cannot delete %d processing entries",
                      processing);
    const int asked = static_cast<int>(chosen.size());
    if (asked == 0) return 0;
    const int answer =
        asked == 1 ? AppMessageBox(MbOkCancel | MbIconQuestion, AppTitle, "Delete Entry ?")
                   : AppMessageBox(MbOkCancel | MbIconQuestion, AppTitle, "Delete %d entries ?",
                                   asked);
    if (answer != IdOk) return 0;

    std::unique_lock<std::mutex> guard;
    if (lock != nullptr) guard = lock->acquire();
    // The questions ran modal loops: entries may have been added, dropped or restarted since, so
    // look for them by identity and check again that they are idle. One pass keeps the rest in
    // order.
    PtrList* items = list->entries;
    int kept = 0;
    int firstGone = -1;
    int deleted = 0;
    for (int i = 0; i < items->count; ++i) {
        auto* entry = static_cast<VideoEntry*>(items->items[i]);
        if (chosen.count(entry) != 0 && !EntryInUse(entry)) {
            if (firstGone < 0) firstGone = i;
            FreeVideoEntry(entry);
            ++deleted;
            continue;
        }
        items->items[kept++] = entry;
    }
    items->count = kept;
    if (deleted == 0) return 0;
    RenumberEntries(list);
    RefreshEntryRows(view, kept);
    MoveIndex(&firstGone, kept, MoveByStep, 0);
    if (kept > 0) view->lvdGoto(firstGone);
    return deleted;
}
