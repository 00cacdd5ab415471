// The running conversion's progress kept in its entry, for the Status text, bar and tooltip.
#pragma once

#include <cstdint>

#include "convert/EncoderProgressPipe.h"
#include "convert/RangeArguments.h"
#include "entries/VideoEntry.h"

// For the span of one encoder run: on creation it reads the input's duration into the entry (of
// the part in range only; 0 when unknown; the probe, when one is needed, ends on the entry's
// Stop) and zeroes the counts; when it ends, they are zeroed again. A known duration of the input
// (knownUs > 0) spares the probe.
class ConversionProgress {
public:
    ConversionProgress(VideoEntry* entry, const char* encoderPath, const char* input,
                       const EncoderRange& range = {}, std::int64_t knownUs = 0);
    ~ConversionProgress();
    ConversionProgress(const ConversionProgress&) = delete;
    ConversionProgress& operator=(const ConversionProgress&) = delete;

    // Stores each report of the encoder in the entry and posts a redraw of its row (at most one
    // waits at a time, so the encoder's thread never waits for the window).
    EncoderProgressReport report() const;

    // The whole input's duration in microseconds; -1 when unknown.
    std::int64_t inputUs() const { return inputUs_; }

private:
    VideoEntry* entry_;
    std::int64_t inputUs_ = -1;
};
