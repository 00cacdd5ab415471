// Why an entry ended as it did: the Status cell's tooltip and the Details command.
#pragma once

#include "entries/VideoEntry.h"

// The tooltip of an entry's cell: the reason of its last bad end in the Status column, nothing
// (an empty text) elsewhere or without a reason.
void EntryCellToolTip(const VideoEntry* entry, int column, char* text, int size);

// The Details command: the entry's source, status text and reason in a message.
void ShowEntryDetails(const VideoEntry* entry, bool appClosing);
