// The encoder's command line for one conversion, as text and as the argument vector the
// encoder receives.
#pragma once

#include <string>
#include <vector>

inline constexpr int EncoderCommandBufferSize = 2050;

// Fills out (EncoderCommandBufferSize bytes) with the command line: the encoder path, "-y",
// "-i", the input path, the preset's options, the output path; the paths in double quotes as
// they are. An id that no preset has gives the first preset's command.
void BuildEncoderCommand(char* out, const char* encoderPath, const char* inputPath,
                         const char* outputPath, int presetId);

// The same command split the way the encoder sees it: each path is one argument whatever it
// holds, the raw options of a preset are split on blanks.
std::vector<std::string> BuildEncoderArguments(const char* encoderPath, const char* inputPath,
                                               const char* outputPath, int presetId);
