// Which of the commands that act on the focused entry are enabled.
#pragma once

#include <cstdint>

struct CommandStates {
    bool play;
    bool deleteEntry;
    bool stop;
    bool resume;
};

// The focused row for a list of count entries: -1 when there is none (no entries, or the view
// reports -1), otherwise the view's row clamped into 0 .. count - 1.
int FocusedEntryRow(int entryCount, int viewFocused);

// The states for the focused entry's status and source kind; all off without an entry.
CommandStates CommandStatesFor(bool hasEntry, std::int16_t status, std::int16_t sourceKind);
