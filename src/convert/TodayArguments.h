// The second step of the encoder's command line, between BuildEncoderArguments and the dialect
// translation: what today's presets need beyond the classic line (stream maps, copy of a stream
// that already fits, scaling, quality, sound rate). The classic 24 pass unchanged.
#pragma once

#include <string>
#include <vector>

#include "convert/InputStreams.h"

// The highest frame rate today's presets keep; faster sources are brought down to it.
inline constexpr double TodayMaxFrameRate = 60;

// The sound of a picture and sound fetched apart: a second input whose first sound stream is the
// output's sound.
struct SoundInput {
    std::string path;
    InputStreams streams;
};

// arguments as BuildEncoderArguments gives them (the output path last), with today's options
// for presetId put before the output path; a stream of input that already is what the preset
// asks for is copied, any other is encoded. Unchanged for a classic preset. With sound, that
// input follows the first, the picture is mapped from the first and the sound from the second
// (for a classic preset too, whose own options stay as they are).
std::vector<std::string> AddTodayArguments(std::vector<std::string> arguments, int presetId,
                                           const InputStreams& input,
                                           const SoundInput* sound = nullptr);
