// The chapters of a video as an FFmpeg metadata file, which the encoder maps into the output.
#pragma once

#include <string>
#include <vector>

#include "entries/TimeRange.h"
#include "entries/VideoExtras.h"

// What the cleaning of a chapter list did.
struct ChapterCleaning {
    // The list was not in the order of its start times and was put in order.
    bool reordered = false;
    // Chapters left out: no length, a start past the end of the media, a broken time.
    int dropped = 0;
};

// The ";FFMETADATA1" text of chapters for media of durationSeconds (0 or less: unknown), in
// milliseconds: chapters in the order of their starts, each ending where it says, at the next
// one's start or at the end of the media, whichever comes first; chapters that start past the
// end or have no length (a last one without an end of media of unknown length too) left out. Titles as one line, with the characters the format reserves
// escaped. Empty when no chapter is left. *cleaning (when given) says what was changed. With a
// part (not whole), the chapters are cut to it and timed from its start, as its output is.
std::string ChapterMetadataText(std::vector<VideoChapter> chapters, double durationSeconds,
                                ChapterCleaning* cleaning = nullptr, const TimeRange& part = {});
