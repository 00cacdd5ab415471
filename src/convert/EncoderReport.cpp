#include "convert/EncoderReport.h"

#include <cstdio>

#include "convert/Encoder.h"

namespace {

// The encoder's closing words after any failure; the line before it says what failed.
constexpr std::string_view GenericFailure = "Conversion failed!";
// How FFmpeg reports a failure to finish its output. The output's name is in the line too, but
// a name with a line end in it is cut in two.
constexpr std::string_view OutputFailureStarts[] = {"Error writing trailer of ",
                                                    "Error closing file "};

bool NamesTheOutput(std::string_view line, const std::string& output) {
    for (std::string_view start : OutputFailureStarts)
        if (line.substr(0, start.size()) == start) return true;
    return !output.empty() && line.find(output) != std::string_view::npos;
}

std::string Formatted(const char* format, int value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void AskForErrorsOnly(std::vector<std::string>* arguments) {
    if (arguments == nullptr || arguments->empty()) return;
    arguments->insert(arguments->begin() + 1, {"-v", "error"});
}

void EncoderErrorReport::add(std::string_view line) {
    if (line.empty()) return;
    last_.assign(line);
    if (line != GenericFailure) lastTelling_.assign(line);
    if (outputFailure_.empty() && NamesTheOutput(line, outputArgument_))
        outputFailure_.assign(line);
}

std::string EncoderErrorReport::reason() const {
    if (!outputFailure_.empty()) return outputFailure_;
    return lastTelling_.empty() ? last_ : lastTelling_;
}

EncoderVerdict JudgeEncoderRun(int exitCode, const EncoderErrorReport& report,
                               std::int64_t outputSize) {
    if (exitCode == 0 && outputSize > 0 && report.outputFailure().empty())
        return {EncoderSuccess, {}};
    std::string reason = report.reason();
    if (exitCode != 0) {
        if (reason.empty()) {
            reason = exitCode > SignalExitBase && exitCode < ChildLostExitCode
                         ? Formatted(EncoderSignalReason, exitCode - SignalExitBase)
                         : Formatted(EncoderExitCodeReason, exitCode);
        }
        return {outputSize > 0 ? exitCode : int{EncoderNoOutput}, reason};
    }
    if (outputSize <= 0)
        return {EncoderNoOutput, reason.empty() ? EncoderWroteNothingReason : reason};
    return {EncoderCutOutput, reason};
}
