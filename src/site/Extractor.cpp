/*
 * Finds the extractor program and runs it as a child process, then turns the single JSON line it
 * prints into a stream plan or a failure outcome. ChooseExtractor and FindExtractor pick the
 * executable. ExtractorArguments builds the argument vector that RunExtractor hands to
 * RunChildProcess. RunExtractor parses the answer with ParseExtractorJson and plans it with
 * MakeStreamPlan. ExtractorVersion uses the same child-process runner with a short time limit and
 * keeps the first line of output.
 */
#include "site/Extractor.h"

#include "site/ExtractorFailure.h"
#include "site/ExtractorJson.h"
#include "support/ChildProcess.h"
#include "support/Paths.h"
#include "support/Strings.h"

namespace {

// Plan and title stay at their defaults, so each failure path sets only the outcome and the
// reason.
ExtractorAnswer Failure(ExtractorOutcome outcome, std::string reason) {
    ExtractorAnswer answer;
    answer.outcome = outcome;
    answer.reason = std::move(reason);
    return answer;
}

} // namespace

// FindProgram searches PATH only when neither given path is an executable file.
std::string ChooseExtractor(const std::string& programFolderExtractor, const std::string& ownCopy) {
    if (IsExecutableFile(programFolderExtractor)) return programFolderExtractor;
    if (IsExecutableFile(ownCopy)) return ownCopy;
    return FindProgram(ExtractorFileName);
}

std::string FindExtractor() {
    // ProgramPath writes the folder copy's path into this fixed buffer, and ChooseExtractor is
    // left with its default ownCopy.
    char candidate[ProgramPathBufferSize];
    ProgramPath(candidate, ExtractorFileName);
    return ChooseExtractor(candidate);
}

std::vector<std::string> ExtractorArguments(const std::string& extractor,
                                            const std::string& address, const StreamNeed& need,
                                            const std::string& formats,
                                            const ExtractorExtras& extras) {
    // The list limit asks for one item beyond PlanListLimit, so that a longer list can be
    // recognised. A non-empty formats string replaces the need's selector, but the need's sort is
    // passed in every case.
    std::vector<std::string> arguments = {extractor,
                                          "--dump-single-json",
                                          "--flat-playlist",
                                          "--playlist-end",
                                          std::to_string(ExtractorListItems),
                                          "-f",
                                          formats.empty() ? FormatSelector(need) : formats,
                                          "-S",
                                          FormatSort(need)};
    if (!extras.cookiesBrowser.empty())
        arguments.insert(arguments.end(), {"--cookies-from-browser", extras.cookiesBrowser});
    if (!extras.jsRuntime.empty())
        arguments.insert(arguments.end(), {"--js-runtimes", extras.jsRuntime});
    // The "--" ends option parsing, so an address that begins with a dash is taken as the address
    // and not as an option.
    arguments.insert(arguments.end(), {"--", address});
    return arguments;
}

ExtractorAnswer RunExtractor(const std::string& extractor, const std::string& address,
                             const StreamNeed& need, const std::atomic<std::uint8_t>* cancel,
                             std::atomic<int>* pid, const std::string& formats,
                             const ExtractorExtras& extras) {
    std::string json;
    bool lacksJsRuntime = false;
    ChildOptions options;
    options.pid = pid;
    options.cancel = cancel;
    // The kept last error line becomes the reason when the run exits with a non-zero code.
    options.keepLastErrorLine = true;
    // The runtime's absence is told in a warning, long before the error that it causes.
    options.errorLine = [&lacksJsRuntime](std::string_view line) {
        if (MentionsMissingJsRuntime(line)) lacksJsRuntime = true;
    };
    options.timeLimit = std::chrono::milliseconds(ExtractorTimeLimitMs);
    // The JSON arrives on a single line, so this per-line cap also caps the whole document at
    // ExtractorJsonLimit.
    options.maxLineBytes = ExtractorJsonLimit;
    options.outputLine = [&json](std::string_view line) {
        // The document is one line; anything else on standard output is not ours to read.
        if (!line.empty() && line.front() == '{') json.assign(line);
        // Because of the assign above, the last line that starts with '{' is the one kept.
        return true;
    };
    const ChildResult run =
        RunChildProcess(ExtractorArguments(extractor, address, need, formats, extras), options);
    switch (run.end) {
    case ChildEnd::NotStarted:
        return Failure(ExtractorOutcome::NotStarted, "the extractor could not be started");
    case ChildEnd::TimedOut:
        return Failure(ExtractorOutcome::TimedOut, "the extractor took too long");
    case ChildEnd::Cancelled:
        // A cancelled run carries an empty reason.
        return Failure(ExtractorOutcome::Cancelled, "");
    case ChildEnd::LineTooLong:
    case ChildEnd::OutputRefused:
        return Failure(ExtractorOutcome::Failed, "the extractor's answer is too long");
    case ChildEnd::Exited:
        break;
    }
    // For example, exit code 1 with no error line gives the reason "the extractor ended with code
    // 1". With an error line, that line becomes the reason as written, and errorLine keeps a copy
    // of it.
    if (run.exitCode != 0) {
        ExtractorAnswer failed =
            Failure(ExtractorOutcome::Failed,
                    run.lastErrorLine.empty()
                        ? "the extractor ended with code " + std::to_string(run.exitCode)
                        : run.lastErrorLine);
        failed.errorLine = run.lastErrorLine;
        failed.lacksJsRuntime = lacksJsRuntime;
        return failed;
    }
    ExtractedVideo video;
    // An exit code of 0 with no line starting with '{' leaves json empty. That does not parse as
    // an object, so it is reported as damaged.
    if (!ParseExtractorJson(json, &video))
        return Failure(ExtractorOutcome::Failed, "the extractor's answer is damaged");
    ExtractorAnswer answer;
    answer.plan = MakeStreamPlan(video, address);
    // The shown title is the plan's title, not the one in the parsed video.
    if (answer.plan.kind == PlanKind::NoStream)
        return Failure(ExtractorOutcome::NoStream, answer.plan.reason);
    answer.outcome = ExtractorOutcome::Found;
    answer.title = answer.plan.title;
    return answer;
}

std::string ExtractorVersion(const std::string& extractor, const std::atomic<std::uint8_t>* cancel,
                             int timeLimitMs) {
    std::string version;
    ChildOptions options;
    options.cancel = cancel;
    options.timeLimit = std::chrono::milliseconds(timeLimitMs);
    // The cap is 200 bytes, so a longer version line ends the run in a way other than Exited, and
    // the result is empty.
    options.maxLineBytes = 200;
    options.outputLine = [&version](std::string_view line) {
        if (version.empty()) version.assign(line);
        return true;
    };
    const ChildResult run = RunChildProcess({extractor, "--version"}, options);
    // Anything other than a clean exit with code 0 gives an empty string: not started, timed out,
    // cancelled, or a line that is too long.
    if (run.end != ChildEnd::Exited || run.exitCode != 0) return {};
    return version;
}
