// Part of the second step of the encoder's command line (see TodayArguments.h): only a part of
// the inputs is converted. The seek goes before each input, where the encoder cuts accurately to
// the frame when it encodes and at the keyframe before when it copies a stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EncoderRange {
    // Where the part starts in the picture's input, then in the sound's (a pair's second input),
    // in microseconds of each file's own time; 0: at its start.
    std::int64_t startUs[2] = {0, 0};
    // How long the part lasts; -1: to the inputs' end.
    std::int64_t lengthUs = -1;

    bool whole() const { return startUs[0] <= 0 && startUs[1] <= 0 && lengthUs < 0; }
};

// arguments (the encoder first, the output path last) with "-ss S" before the first two inputs
// that start later than 0 (a third input, such as a cover picture, is a still and stays whole)
// and "-t L" before the output path. Unchanged for a whole range.
std::vector<std::string> AddRangeArguments(std::vector<std::string> arguments,
                                           const EncoderRange& range);

// Whether the arguments copy a stream instead of encoding it ("-c copy", "-c:v copy", ...): a
// part of it then starts at a keyframe.
bool CopiesAStream(const std::vector<std::string>& arguments);
