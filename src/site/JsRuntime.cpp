/*
 * Locates a JavaScript runtime and asks an extractor which options it knows, both by running child
 * processes under a time limit and reading their lines through callbacks that capture local state
 * by reference. FindJsRuntime walks JsRuntimeKinds in order of preference, runs each found program
 * with its version option, and passes the first line holding a digit through ParseRuntimeVersion
 * and RuntimeVersionAccepted against that kind's minimum.
 */
#include "site/JsRuntime.h"

#include <cctype>
#include <chrono>

#include "support/ChildProcess.h"

namespace {

constexpr int AskTimeLimitMs = 10000;
constexpr std::size_t HelpLineLimit = 64 * 1024;
constexpr char JsRuntimesOption[] = "--js-runtimes";

// The first line of standard output (or error, for programs that print their banner there)
// that holds a digit.
std::string VersionLine(const std::string& program, const char* option) {
    std::string found;
    // Only the first line with a digit is kept; later lines are still read but ignored.
    const auto keep = [&found](std::string_view line) {
        if (found.empty() && line.find_first_of("0123456789") != std::string_view::npos)
            found.assign(line);
    };
    ChildOptions options;
    options.timeLimit = std::chrono::milliseconds(AskTimeLimitMs);
    options.outputLine = [&keep](std::string_view line) {
        keep(line);
        // Returning true keeps the output flowing; a false return is how ExtractorKnowsJsRuntimes
        // stops early.
        return true;
    };
    options.errorLine = keep;
    RunChildProcess({program, option}, options);
    return found;
}

} // namespace

std::vector<int> ParseRuntimeVersion(std::string_view text) {
    std::vector<int> numbers;
    // "v20.11.1" gives 20, 11, 1; "QuickJS version 2024-01-13" gives 2024, 1, 13; "1.2rc" stops
    // after 1, 2.
    std::size_t at = text.find_first_of("0123456789");
    while (at != std::string_view::npos && at < text.size() && numbers.size() < 3) {
        long value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            // Digits stop accumulating once the value reaches a million, so a long run cannot
            // overflow: "12345678" yields 1234567.
            if (value < 1000000) value = value * 10 + (text[at] - '0');
            ++at;
        }
        numbers.push_back(static_cast<int>(value));
        // Numbers go on only after a dot or a dash and a digit.
        if (at + 1 >= text.size() || (text[at] != '.' && text[at] != '-') ||
            std::isdigit(static_cast<unsigned char>(text[at + 1])) == 0)
            break;
        ++at;
    }
    return numbers;
}

bool RuntimeVersionAccepted(const std::vector<int>& version, const int minimum[3]) {
    if (version.empty()) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        // Missing parts count as 0, so {2} against {2, 0, 0} is accepted; the first part that
        // differs decides.
        const int have = i < version.size() ? version[i] : 0;
        if (have != minimum[i]) return have > minimum[i];
    }
    return true;
}

std::string FindJsRuntime(const std::string& ownFolder) {
    for (const JsRuntimeKind& kind : JsRuntimeKinds) {
        // The copy in ownFolder is tried first; FindProgram searches only when that path is not
        // executable.
        std::string program = ownFolder.empty() ? std::string() : ownFolder + "/" + kind.program;
        if (!IsExecutableFile(program)) program = FindProgram(kind.program);
        if (program.empty()) continue;
        // A program that is too old or prints no readable version does not end the search; the
        // next kind is tried.
        if (RuntimeVersionAccepted(ParseRuntimeVersion(VersionLine(program, kind.versionOption)),
                                   kind.minimum))
            return std::string(kind.name) + ":" + program;
    }
    return {};
}

bool ExtractorKnowsJsRuntimes(const std::string& extractor) {
    bool knows = false;
    ChildOptions options;
    options.timeLimit = std::chrono::milliseconds(AskTimeLimitMs);
    options.maxLineBytes = HelpLineLimit;
    options.outputLine = [&knows](std::string_view line) {
        if (line.find(JsRuntimesOption) != std::string_view::npos) knows = true;
        // Once the option has been seen, false stops reading further help lines.
        return !knows;
    };
    RunChildProcess({extractor, "--help"}, options);
    return knows;
}
