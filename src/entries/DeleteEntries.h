// Delete Entry on several selected rows at once: one question for all of them, and one message
// for the processing ones, which stay.
#pragma once

#include <vector>

struct EntryList;
class EntryListView;
class ListLock;

// Deletes the entries at rows (any order; rows outside the list and repeats are ignored).
// Entries in use are skipped with one message ("Cannot delete a processing entry", or "Cannot
// delete N processing entries"); the others go after one question ("Delete Entry ?" for one,
// "Delete N entries ?" for more). The list is compacted under lock in one pass, the view shows
// the new rows and the row where the first deleted entry stood is focused. Returns the number of
// entries deleted.
int DeleteEntryRows(EntryList* list, EntryListView* view, ListLock* lock, std::vector<int> rows);
