// The encoder's machine-readable progress ("-progress pipe:1": blocks of key=value lines, each
// block closed by a "progress=continue" or "progress=end" line) and the text it gives.
#pragma once

#include <cstdint>
#include <string_view>

struct EncoderProgress {
    // Microseconds of the output written so far; -1 until a block has told.
    std::int64_t doneUs = -1;
    // A "progress=end" line came: the encoder has finished writing.
    bool ended = false;
};

// Takes one line (without its line end). Returns true when the line closed a block, so that
// *progress now holds that block's figures. Lines it does not know, values it cannot read
// ("N/A"), and garbage leave *progress as it was.
bool ReadProgressLine(std::string_view line, EncoderProgress* progress);

// The whole percent of doneUs in totalUs, 0 to 100; -1 when the total is unknown (0 or less) or
// nothing is done yet (doneUs below 0).
int ProgressPercent(std::int64_t doneUs, std::int64_t totalUs);
