/*
 * Finds how long an input plays, in microseconds, for the conversion's percentage. It first tries
 * the container header through FileContainerDurationUs, and runs the probe only when that gives
 * nothing. ProbePathFor picks the probe, ProbeArguments builds its argument vector, and
 * ParseProbeSeconds reads its one-line answer. The caller's pid and cancel pointers are handed to
 * RunChildProcess through ChildOptions.
 */
#include "convert/InputDuration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "convert/EncoderDialect.h"
#include "convert/MediaDuration.h"
#include "support/ChildProcess.h"

namespace {

// Returned alone when no executable probe sits beside the encoder, so the system looks it up on
// PATH.
constexpr char ProbeFileName[] = "ffprobe";
// The answer is one short line.
constexpr std::size_t ProbeLineLimit = 256;
constexpr std::int64_t MicrosecondsPerSecond = 1000000;

bool IsRegularFile(const char* path) {
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::string ProbePathFor(const char* encoderPath) {
    const std::string encoder = encoderPath != nullptr ? encoderPath : "";
    const std::size_t slash = encoder.rfind('/');
    if (slash != std::string::npos) {
        const std::string beside = encoder.substr(0, slash + 1) + ProbeFileName;
        if (IsRegularFile(beside.c_str()) && ::access(beside.c_str(), X_OK) == 0) return beside;
    }
    return ProbeFileName;
}

std::vector<std::string> ProbeArguments(const std::string& probePath, const char* inputPath) {
    return {probePath,      "-v",   "error", "-show_entries", "format=duration",
            "-of",          "default=noprint_wrappers=1:nokey=1",
            "-i",           EncoderPathArgument(inputPath)};
}

std::int64_t ParseProbeSeconds(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    // Digits by hand: the program's locale may write numbers with a comma.
    std::int64_t seconds = 0;
    std::size_t at = 0;
    // Stopping before seconds reaches max/1e6 keeps seconds * 1e6 plus a fraction below 1e6 inside
    // int64.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / MicrosecondsPerSecond;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        seconds = seconds * 10 + (text[at] - '0');
        if (seconds >= limit) return -1;
    }
    // No leading digit, as in "N/A" or "-3.5", gives -1.
    if (at == 0) return -1;
    std::int64_t fraction = 0;
    std::int64_t scale = MicrosecondsPerSecond;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // Only six fraction digits count, and the rest are dropped without rounding: "10.5"
            // gives 10 * 1000000 + 5 * 100000 = 10500000.
            if (scale > 1) {
                scale /= 10;
                fraction += (text[at] - '0') * scale;
            }
        }
    }
    // Anything left over, such as a decimal comma in "10,5", makes the whole answer unreadable.
    if (at != text.size()) return -1;
    return seconds * MicrosecondsPerSecond + fraction;
}

std::int64_t InputDurationUs(const char* encoderPath, const char* inputPath,
                             const std::atomic<std::uint8_t>* cancel, std::atomic<int>* pid) {
    if (inputPath == nullptr || !IsRegularFile(inputPath)) return -1;
    const std::int64_t fromHeader = FileContainerDurationUs(inputPath);
    if (fromHeader > 0) return fromHeader;
    std::int64_t answer = -1;
    ChildOptions options;
    options.pid = pid;
    options.cancel = cancel;
    options.timeLimit = ProbeTimeLimit;
    options.maxLineBytes = ProbeLineLimit;
    bool answered = false;
    // Only the first non-empty line is parsed; later lines are ignored.
    options.outputLine = [&answer, &answered](std::string_view line) {
        if (!answered && !line.empty()) {
            answer = ParseProbeSeconds(line);
            answered = true;
        }
        return true;
    };
    const ChildResult run = RunChildProcess(ProbeArguments(ProbePathFor(encoderPath), inputPath),
                                            options);
    // A probe that failed may still have printed something; only a clean answer counts.
    if (run.end != ChildEnd::Exited || run.exitCode != 0) return -1;
    // A zero duration is treated as unknown.
    return answer > 0 ? answer : -1;
}
