// Running the outside encoder for one conversion and judging its result.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/EncoderProgressPipe.h"
#include "convert/ExtraArguments.h"
#include "convert/RangeArguments.h"
#include "support/ChildProcess.h"

// What a run adds to the preset's conversion.
struct EncoderAdditions {
    // Tags, chapters and cover, written where the output's container holds them (see
    // AddExtraArguments).
    const OutputExtras* extras = nullptr;
    // The part of the inputs converted (see AddRangeArguments); the whole when null.
    const EncoderRange* range = nullptr;
};

// What of the additions took effect.
struct EncoderAdded {
    // Which extras the output's container took (Embedded... bits).
    std::uint8_t embedded = 0;
    // A stream was copied, so the part starts at a keyframe rather than at the exact frame.
    bool cutAtKeyframe = false;
};

// RunEncoder's results besides the encoder's own non-zero exit code.
enum EncoderResult : int {
    EncoderSuccess = 0,
    EncoderNoOutput = -1,
    // Ended with 0, but said that it could not finish the output (the disk filled).
    EncoderCutOutput = -2,
    EncoderNotStarted = -1000,
};

// The exit code reported for an encoder whose end could not be observed.
inline constexpr int EncoderLostExitCode = ChildLostExitCode;

// Converts input into output with the preset's command, translated to the installed encoder's
// dialect (for today's presets once the probe has said which streams can be copied; for an output
// under its working name, see WorkingOutputPath, with the container its output's extension names),
// and waits for the encoder without a time limit. Returns EncoderSuccess when it ended with 0,
// reported no error about its output and left a non-empty output; EncoderCutOutput when it ended
// with 0 but reported that it could not finish the output; EncoderNoOutput when the output is
// missing or empty; the exit code otherwise; EncoderNotStarted when it could not be started (output
// left alone). Every failed output is deleted. While the encoder (or its probe) runs its pid is
// stored in *encoderPid (when given), and 0 again before the process is released. With a report,
// the encoder tells its progress through it (see AskEncoderProgress). *reason (when given) gets one
// line that says why it failed: the encoder's own error line when it wrote one; empty on success
// and for EncoderNotStarted. soundPath (when given) is a second input that holds the sound: the
// picture of inputPath and that sound are joined in the one run. additions (each part optional)
// are applied in the same run; *added (when given) tells what of them took effect.
int RunEncoder(const char* encoderPath, const char* inputPath, const char* outputPath, int presetId,
               std::atomic<int>* encoderPid = nullptr, EncoderProgressReport report = {},
               std::string* reason = nullptr, const char* soundPath = nullptr,
               const EncoderAdditions& additions = {}, EncoderAdded* added = nullptr);

// Kills the encoder whose pid RunEncoder stored in *pid, if it is still running. For shutdown:
// the output of an unfinished entry is deleted anyway.
inline void EndEncoder(std::atomic<int>* pid) {
    EndChildProcess(pid);
}

// The size of the regular file at path, -1 when it cannot be opened for reading.
std::int64_t FileSizeOf(const char* path);

// The encoder to run: the program folder's encoder file when it is an executable file, else
// the encoder's file name alone, which RunHiddenAndWait looks up on PATH. out must hold
// ProgramPathBufferSize bytes.
void FindEncoderPath(char* out);
// The same rule for a given program-folder candidate.
void ChooseEncoderPath(char* out, const char* programFolderEncoder);
