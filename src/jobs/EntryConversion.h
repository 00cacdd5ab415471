// The conversion step that both jobs end with.
#pragma once

#include "entries/VideoEntry.h"

// Waits in the queue for a conversion slot, shows the entry "Converting", chooses a free output
// name for stem in folder under the list lock (so two jobs never pick the same one), runs the
// encoder on input with the entry's preset, and stores and shows the final status, which it
// returns. A Stop (the entry's cancel flag) while it waits or converts ends it Cancelled, without
// an output. Once the program is closing nothing is started and the result is StatusConverting: the
// shutdown cancels the entry. soundInput (may be null) is a second input holding the sound, joined
// with input's picture in the same encoder run.
EntryStatus ConvertEntry(VideoEntry* entry, const char* input, const char* soundInput,
                         const char* folder, const char* stem);
