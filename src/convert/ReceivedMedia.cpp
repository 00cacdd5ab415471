/*
 * Runs the encoder's companion probe over a downloaded file to list each packet's start and
 * length, and keeps the latest packet end as the media received. StreamCutReason compares that
 * figure with the expected length and words a message when it falls short.
 */
#include "convert/ReceivedMedia.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "convert/EncoderDialect.h"
#include "convert/InputDuration.h"
#include "support/ChildProcess.h"

namespace {

constexpr std::size_t PacketLineLimit = 256;
// Reading every packet of a long stream takes a while; a probe still reading then is ended and
// the stream is taken as whole (nothing tells otherwise).
constexpr std::chrono::milliseconds PacketProbeTimeLimit{60000};

std::vector<std::string> PacketProbeArguments(const std::string& probePath, const char* path) {
    return {
        probePath, "-v",      "error", "-show_entries",          "packet=pts_time,duration_time",
        "-of",     "csv=p=0", "-i",    EncoderPathArgument(path)};
}

} // namespace

std::int64_t PacketEndUs(std::string_view line) {
    const std::size_t comma = line.find(',');
    const std::int64_t start = ParseProbeSeconds(line.substr(0, comma));
    if (start < 0) return -1;
    const std::int64_t length =
        comma == std::string_view::npos ? -1 : ParseProbeSeconds(line.substr(comma + 1));
    // Without a comma the whole line is read as the start; a missing or negative length adds
    // nothing, so the packet then ends where it starts.
    return start + std::max<std::int64_t>(length, 0);
}

std::int64_t ReceivedMediaUs(const char* encoderPath, const char* path,
                             const std::atomic<std::uint8_t>* cancel, std::atomic<int>* pid) {
    struct stat status {};
    if (path == nullptr || ::stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    std::int64_t end = -1;
    ChildOptions options;
    options.pid = pid;
    options.cancel = cancel;
    options.timeLimit = PacketProbeTimeLimit;
    options.maxLineBytes = PacketLineLimit;
    options.outputLine = [&end](std::string_view line) {
        // The largest end over all lines is kept, not the last line's; a line with no readable
        // time gives -1 and changes nothing.
        end = std::max(end, PacketEndUs(line));
        return true;
    };
    const ChildResult run =
        RunChildProcess(PacketProbeArguments(ProbePathFor(encoderPath), path), options);
    // Any end other than a normal exit gives -1 and discards the packets already read, so
    // StreamCutReason then reports nothing.
    if (run.end != ChildEnd::Exited) return -1;
    return end;
}

std::string StreamCutReason(std::int64_t receivedUs, std::int64_t expectedUs) {
    if (receivedUs < 0 || expectedUs <= 0) return {};
    // For example, 5900000 of 6000000 passes, since 0.98 × 6000000 is 5880000; 3700000 of 6400000
    // falls short and reads "3 of 6 seconds", with the received time truncated and the expected
    // time rounded.
    if (static_cast<double>(receivedUs) >= WholeStreamShare * static_cast<double>(expectedUs))
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "The stream ended early: %lld of %lld seconds",
                  static_cast<long long>(receivedUs / 1000000),
                  static_cast<long long>(std::llround(static_cast<double>(expectedUs) / 1e6)));
    return text;
}
