/*
 * Decides which list rows the entry commands act on and which of those commands are enabled, from
 * the per-entry states CommandStatesFor gives. A row without an entry is judged as
 * CommandStatesFor(false, 0, 0).
 */
#include "app/SelectionCommands.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "controls/ListViewData.h"
#include "entries/EntryList.h"

namespace {

CommandStates StatesOf(const VideoEntry* entry) {
    if (entry == nullptr) return CommandStatesFor(false, 0, 0);
    return CommandStatesFor(true, entry->status.load(std::memory_order_acquire),
                            entry->sourceKind);
}

} // namespace

std::vector<int> CommandRows(const TListViewData* view, int entryCount) {
    std::vector<int> rows;
    if (entryCount <= 0) return rows;
    // Rows at or past entryCount are dropped, so only rows that hold an entry count.
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        if (index.row() < entryCount) rows.push_back(index.row());
    if (rows.empty()) {
        const int focused = FocusedEntryRow(entryCount, view->lvdIndexFocused());
        if (focused >= 0) rows.push_back(focused);
    }
    // selectedRows comes in selection order, not row order, hence the sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

CommandStates SelectionCommandStates(const EntryList* list, int focusedRow,
                                     const std::vector<int>& rows) {
    CommandStates states{};
    // Play alone is judged on the focused row; the others are ORed over rows, so one stoppable
    // entry enables Stop for the whole selection.
    states.play = focusedRow >= 0 && StatesOf(EntryAt(list, focusedRow)).play;
    for (int row : rows) {
        const CommandStates one = StatesOf(EntryAt(list, row));
        states.deleteEntry = states.deleteEntry || one.deleteEntry;
        states.stop = states.stop || one.stop;
        states.resume = states.resume || one.resume;
    }
    return states;
}

std::vector<int> RowsFor(const EntryList* list, const std::vector<int>& rows,
                         bool CommandStates::*command) {
    // command names a flag, as in &CommandStates::stop; the chosen rows keep their order.
    std::vector<int> chosen;
    for (int row : rows)
        if (StatesOf(EntryAt(list, row)).*command) chosen.push_back(row);
    return chosen;
}
