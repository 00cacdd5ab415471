// Asking the encoder for its machine-readable progress on standard output and handing each
// block of it to the caller while the encoder runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

// Called on the thread that runs the encoder, once per block of its progress output, with the
// microseconds of output written so far.
using EncoderProgressReport = std::function<void(std::int64_t doneUs)>;

// Adds "-progress pipe:1 -nostats" to the encoder's arguments (after the program, before
// everything else) and reads standard output through options->outputLine. Blocks that tell
// nothing done yet are not reported.
void AskEncoderProgress(std::vector<std::string>* arguments, ChildOptions* options,
                        EncoderProgressReport report);
