// Delete, Stop and Resume act on every selected row; Play on the focused one.
#pragma once

#include <vector>

#include "app/CommandStates.h"

struct EntryList;
class TListViewData;

// The rows the entry commands act on, ascending: every selected row, or the focused row when
// none is selected (none without entries).
std::vector<int> CommandRows(const TListViewData* view, int entryCount);

// Play follows the focused entry (focusedRow, -1 for none); Delete, Stop and Resume are each
// enabled when they are for at least one of rows.
CommandStates SelectionCommandStates(const EntryList* list, int focusedRow,
                                     const std::vector<int>& rows);

// The rows of rows for which the command (a member of CommandStates) is enabled.
std::vector<int> RowsFor(const EntryList* list, const std::vector<int>& rows,
                         bool CommandStates::*command);
