// Running the outside encoder for one conversion and judging its result.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// RunEncoder's results besides the encoder's own non-zero exit code.
enum EncoderResult : int {
    EncoderSuccess = 0,
    EncoderNoOutput = -1,
    EncoderNotStarted = -1000,
};

// The exit code reported for an encoder ended by a signal, as shells report it, and for one
// whose end could not be observed.
inline constexpr int SignalExitBase = 128;
inline constexpr int EncoderLostExitCode = 255;

// Converts input into output with the preset's command, translated to the installed encoder's
// dialect, and waits for the encoder without a time limit. Returns EncoderSuccess when it ended
// with 0 and left a non-empty output; EncoderNoOutput when the output is missing or empty; the
// exit code otherwise; EncoderNotStarted when it could not be started (output left alone).
// Every failed output is deleted. While the encoder runs its pid is stored in *encoderPid
// (when given), and 0 again before the process is released.
int RunEncoder(const char* encoderPath, const char* inputPath, const char* outputPath, int presetId,
               std::atomic<int>* encoderPid = nullptr);

// Starts arguments[0] (looked up on PATH when it holds no '/') with that argument vector, no
// shell, standard input, output and error on /dev/null, no inherited descriptors, no blocked
// signals; waits for its end. Returns false when it could not be started; otherwise stores the
// exit code (SignalExitBase + the signal number when a signal ended it) and returns true.
// While it runs, its pid is stored in *pid (when given), and 0 once it has ended but before
// the pid is released, so a pid read from there is never one the system has given away.
bool RunHiddenAndWait(const std::vector<std::string>& arguments, int* exitCode,
                      std::atomic<int>* pid = nullptr);

// Kills the process whose pid RunHiddenAndWait stored in *pid, if it is still running; the
// runner does not release the pid until the signal has been sent. For shutdown: the output
// of an unfinished entry is deleted anyway. The value is negative while the signal is sent.
void EndEncoder(std::atomic<int>* pid);

// The size of the regular file at path, -1 when it cannot be opened for reading.
std::int64_t FileSizeOf(const char* path);

// The encoder to run: the program folder's encoder file when it is an executable file, else
// the encoder's file name alone, which RunHiddenAndWait looks up on PATH. out must hold
// ProgramPathBufferSize bytes.
void FindEncoderPath(char* out);
// The same rule for a given program-folder candidate.
void ChooseEncoderPath(char* out, const char* programFolderEncoder);
