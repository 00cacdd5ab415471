// What the encoder says about its own run. It runs at the error level of its log, so whatever
// it writes to standard error is an error; a whole output comes with no line at all. FFmpeg
// ends with 0 even when its output could not be finished (the disk filled while it wrote the
// trailer), and says so only there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reasons for a bad end that the encoder did not explain itself.
inline constexpr char EncoderWroteNothingReason[] = "FFmpeg wrote no output";
inline constexpr char EncoderExitCodeReason[] = "FFmpeg ended with exit code %d";
inline constexpr char EncoderSignalReason[] = "FFmpeg was ended by signal %d";

// Asks the encoder of an argument vector (program first) to log errors only.
void AskForErrorsOnly(std::vector<std::string>* arguments);

// Collects the encoder's error lines for one run.
class EncoderErrorReport {
public:
    // outputArgument: the output path as the encoder was given it (it names it so).
    explicit EncoderErrorReport(std::string outputArgument)
        : outputArgument_(std::move(outputArgument)) {}
    // One line of standard error.
    void add(std::string_view line);
    // The first line that reported a failure to write or close the output.
    const std::string& outputFailure() const { return outputFailure_; }
    // The most telling line: the output failure, else the last line besides the closing
    // "Conversion failed!" (which says no more than the exit code); empty when none came.
    std::string reason() const;

private:
    std::string outputArgument_;
    std::string outputFailure_;
    std::string last_;
    std::string lastTelling_;
};

// RunEncoder's verdict on a run that ended by itself.
struct EncoderVerdict {
    int result;         // EncoderSuccess, EncoderCutOutput, EncoderNoOutput or the exit code
    std::string reason; // one line; empty on success
};

// exitCode: the encoder's (or SignalExitBase + signal); outputSize: FileSizeOf the output.
EncoderVerdict JudgeEncoderRun(int exitCode, const EncoderErrorReport& report,
                               std::int64_t outputSize);
