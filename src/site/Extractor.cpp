#include "site/Extractor.h"

#include <sys/stat.h>
#include <unistd.h>

#include "site/ExtractorJson.h"
#include "support/ChildProcess.h"
#include "support/Paths.h"
#include "support/Strings.h"

namespace {

constexpr int VersionTimeLimitMs = 10000;

ExtractorAnswer Failure(ExtractorOutcome outcome, std::string reason) {
    ExtractorAnswer answer;
    answer.outcome = outcome;
    answer.reason = std::move(reason);
    return answer;
}

} // namespace

std::string ChooseExtractor(const std::string& programFolderExtractor) {
    struct stat status;
    if (::stat(programFolderExtractor.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(programFolderExtractor.c_str(), X_OK) == 0)
        return programFolderExtractor;
    return FindProgram(ExtractorFileName);
}

std::string FindExtractor() {
    char candidate[ProgramPathBufferSize];
    ProgramPath(candidate, ExtractorFileName);
    return ChooseExtractor(candidate);
}

std::vector<std::string> ExtractorArguments(const std::string& extractor,
                                            const std::string& address, const StreamNeed& need,
                                            const std::string& formats) {
    return {extractor,
            "--dump-single-json",
            "--flat-playlist",
            "--playlist-end",
            std::to_string(ExtractorListItems),
            "-f",
            formats.empty() ? FormatSelector(need) : formats,
            "-S",
            FormatSort(need),
            "--",
            address};
}

ExtractorAnswer RunExtractor(const std::string& extractor, const std::string& address,
                             const StreamNeed& need, const std::atomic<std::uint8_t>* cancel,
                             std::atomic<int>* pid, const std::string& formats) {
    std::string json;
    ChildOptions options;
    options.pid = pid;
    options.cancel = cancel;
    options.keepLastErrorLine = true;
    options.timeLimit = std::chrono::milliseconds(ExtractorTimeLimitMs);
    options.maxLineBytes = ExtractorJsonLimit;
    options.outputLine = [&json](std::string_view line) {
        // The document is one line; anything else on standard output is not ours to read.
        if (!line.empty() && line.front() == '{') json.assign(line);
        return true;
    };
    const ChildResult run = RunChildProcess(ExtractorArguments(extractor, address, need, formats), options);
    switch (run.end) {
    case ChildEnd::NotStarted:
        return Failure(ExtractorOutcome::NotStarted, "the extractor could not be started");
    case ChildEnd::TimedOut:
        return Failure(ExtractorOutcome::TimedOut, "the extractor took too long");
    case ChildEnd::Cancelled:
        return Failure(ExtractorOutcome::Cancelled, "");
    case ChildEnd::LineTooLong:
    case ChildEnd::OutputRefused:
        return Failure(ExtractorOutcome::Failed, "the extractor's answer is too long");
    case ChildEnd::Exited:
        break;
    }
    if (run.exitCode != 0) {
        return Failure(ExtractorOutcome::Failed,
                       run.lastErrorLine.empty()
                           ? "the extractor ended with code " + std::to_string(run.exitCode)
                           : run.lastErrorLine);
    }
    ExtractedVideo video;
    if (!ParseExtractorJson(json, &video))
        return Failure(ExtractorOutcome::Failed, "the extractor's answer is damaged");
    ExtractorAnswer answer;
    answer.plan = MakeStreamPlan(video, address);
    // Segmented streams are planned but not fetched yet: for now they end as no stream.
    if (answer.plan.kind == PlanKind::NoStream || answer.plan.kind == PlanKind::Segmented)
        return Failure(ExtractorOutcome::NoStream, answer.plan.reason);
    answer.outcome = ExtractorOutcome::Found;
    answer.title = answer.plan.title;
    return answer;
}

std::string ExtractorVersion(const std::string& extractor,
                             const std::atomic<std::uint8_t>* cancel) {
    std::string version;
    ChildOptions options;
    options.cancel = cancel;
    options.timeLimit = std::chrono::milliseconds(VersionTimeLimitMs);
    options.maxLineBytes = 200;
    options.outputLine = [&version](std::string_view line) {
        if (version.empty()) version.assign(line);
        return true;
    };
    const ChildResult run = RunChildProcess({extractor, "--version"}, options);
    if (run.end != ChildEnd::Exited || run.exitCode != 0) return {};
    return version;
}
