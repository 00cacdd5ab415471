/*
 * Turns the view's focus into a row of the entry list, and the focused entry's status into which
 * commands are enabled.
 */
#include "app/CommandStates.h"

#include "entries/EntryRules.h"
#include "entries/VideoEntry.h"

int FocusedEntryRow(int entryCount, int viewFocused) {
    if (entryCount <= 0 || viewFocused == -1) return -1;
    // Only -1 means no row: -2 becomes row 0, and with 3 entries 7 becomes row 2.
    if (viewFocused < 0) return 0;
    if (viewFocused > entryCount - 1) return entryCount - 1;
    return viewFocused;
}

CommandStates CommandStatesFor(bool hasEntry, std::int16_t status, std::int16_t sourceKind) {
    if (!hasEntry) return {false, false, false, false};
    CommandStates states{};
    states.play = status == StatusOk;
    states.deleteEntry = status >= StatusOk;
    states.stop = StopAllowed(status);
    states.resume = ResumeAllowed(status, sourceKind);
    return states;
}
