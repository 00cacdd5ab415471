// The conversion step that both jobs end with.
#pragma once

#include <cstdint>

#include "entries/VideoEntry.h"

// Waits in the queue for a conversion slot, shows the entry "Converting", chooses a free output
// name for stem in folder under the list lock (so two jobs never pick the same one), has the list
// file name it, and runs the encoder on input with the entry's preset into the output's working
// file (see WorkingOutputPath); only a whole output is renamed to the output name, then the entry
// is OK and saved at once. Every other end removes the working file. Stores and shows the final
// status, which it returns; a failure gets its reason. A Stop (the entry's cancel flag) while it
// waits or converts ends it Cancelled, without an output. Once the program is closing nothing is
// started and the result is StatusConverting: the shutdown cancels the entry. soundInput (may be
// null) is a second input holding the sound, joined with input's picture in the same encoder run.
// inputUs: the input's duration where it is known without a probe (a playlist states it), else 0.
EntryStatus ConvertEntry(VideoEntry* entry, const char* input, const char* soundInput,
                         const char* folder, const char* stem, std::int64_t inputUs = 0);
