// The conversion step that both jobs end with.
#pragma once

#include <array>
#include <cstdint>

#include "entries/VideoEntry.h"
#include "jobs/ConversionExtras.h"

// Where a conversion's input, then its sound input, begin in the video's timeline (microseconds).
using InputStarts = std::array<std::int64_t, 2>;

// What is known of a conversion's inputs before it starts.
struct InputsKnown {
    // Later than 0 when only the segments covering a part were fetched.
    InputStarts startsUs{};
    // The input's duration where it is known without a probe (a playlist states it), else 0.
    std::int64_t durationUs = 0;
};

// Waits in the queue for a conversion slot, shows the entry "Converting", chooses a free output
// name for stem in folder under the list lock (so two jobs never pick the same one), has the list
// file name it, and runs the encoder on input with the entry's preset into the output's working
// file (see WorkingOutputPath); only a whole output is renamed to the output name, then the entry
// is OK and saved at once. Every other end removes the working file. Stores and shows the final
// status, which it returns; a failure gets its reason. A Stop (the entry's cancel flag) while it
// waits or converts ends it Cancelled, without an output. Once the program is closing nothing is
// started and the result is StatusConverting: the shutdown cancels the entry. soundInput (may be
// null) is a second input holding the sound, joined with input's picture in the same encoder run.
// extras (tags, chapters, cover) go into the output in that run where its container holds them;
// what went in is the entry's embedded, what was left out a note after its reason.
// Only the entry's part range is converted; inputs.startsUs tell where input and soundInput begin
// in the video. A part that lies past the input's end fails with its reason; a part cut from a
// copied stream gets a note.
EntryStatus ConvertEntry(VideoEntry* entry, const char* input, const char* soundInput,
                         const char* folder, const char* stem, const ExtrasRequest& extras = {},
                         const InputsKnown& inputs = {});
