#include "convert/InputStreams.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>

#include "convert/EncoderDialect.h"
#include "convert/InputDuration.h"
#include "convert/MediaDuration.h"
#include "convert/Mp4Streams.h"
#include "support/ChildProcess.h"

namespace {

// One line per stream is short; a longer one is not the probe's answer.
constexpr std::size_t StreamLineLimit = 4096;
constexpr int MaxStreamsRead = 64;
constexpr std::size_t AnswerLimit = MaxStreamsRead * StreamLineLimit;
// Larger picture sizes are not real; the cap keeps the figures in an int.
constexpr std::int64_t MaxPictureSide = 1 << 20;

// Digits by hand (no locale): the whole of text as a non-negative number, else 0.
std::int64_t WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

// "30000/1001" or "25/1"; 0 for "0/0", "N/A" or anything else.
double FrameRate(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return 0;
    const std::int64_t numerator = WholeNumber(text.substr(0, slash));
    const std::int64_t denominator = WholeNumber(text.substr(slash + 1));
    return denominator > 0 ? static_cast<double>(numerator) / static_cast<double>(denominator) : 0;
}

// "1:1" is square, and so is an unknown ratio ("0:1", "N/A"): the encoder takes those as 1:1.
bool SquarePixels(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return true;
    const std::int64_t numerator = WholeNumber(text.substr(0, colon));
    const std::int64_t denominator = WholeNumber(text.substr(colon + 1));
    return numerator == 0 || denominator == 0 || numerator == denominator;
}

int PictureSide(std::string_view text) {
    return static_cast<int>(std::min(WholeNumber(text), MaxPictureSide));
}

void ReadField(InputStream* stream, std::string_view key, std::string_view value) {
    if (key == "codec_type")
        stream->type = value;
    else if (key == "codec_name")
        stream->codec = value;
    else if (key == "width")
        stream->width = PictureSide(value);
    else if (key == "height")
        stream->height = PictureSide(value);
    else if (key == "sample_aspect_ratio")
        stream->squarePixels = SquarePixels(value);
    else if (key == "avg_frame_rate")
        stream->frameRate = FrameRate(value);
    else if (key == "bit_rate")
        stream->bitRate = WholeNumber(value);
}

InputStream ParseStreamLine(std::string_view line) {
    InputStream stream;
    while (!line.empty()) {
        const std::size_t bar = line.find('|');
        const std::string_view field = line.substr(0, bar);
        const std::size_t equals = field.find('=');
        if (equals != std::string_view::npos)
            ReadField(&stream, field.substr(0, equals), field.substr(equals + 1));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return stream;
}

} // namespace

const InputStream* InputStreams::first(std::string_view type) const {
    for (const InputStream& stream : streams) {
        if (stream.type == type) return &stream;
    }
    return nullptr;
}

std::vector<std::string> StreamProbeArguments(const std::string& probePath, const char* inputPath) {
    return {probePath,
            "-v",
            "error",
            "-show_entries",
            "stream=codec_type,codec_name,width,height,sample_aspect_ratio,avg_frame_rate,bit_rate",
            "-of",
            "compact=p=0",
            "-i",
            EncoderPathArgument(inputPath)};
}

InputStreams ParseStreamProbe(std::string_view text) {
    InputStreams result;
    result.known = true;
    while (!text.empty() && static_cast<int>(result.streams.size()) < MaxStreamsRead) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) result.streams.push_back(ParseStreamLine(line));
        if (newline == std::string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
    return result;
}

InputStreams RunStreamProbe(const char* encoderPath, const char* inputPath,
                            std::atomic<int>* pid) {
    // Only a regular file is probed: a FIFO's bytes belong to the encoder.
    struct stat status {};
    if (inputPath == nullptr || ::stat(inputPath, &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    std::string answer;
    ChildOptions options;
    options.pid = pid;
    options.timeLimit = ProbeTimeLimit;
    options.maxLineBytes = StreamLineLimit;
    options.outputLine = [&answer](std::string_view line) {
        if (answer.size() >= AnswerLimit) return true;
        answer.append(line);
        answer += '\n';
        return true;
    };
    const ChildResult run =
        RunChildProcess(StreamProbeArguments(ProbePathFor(encoderPath), inputPath), options);
    // A probe that failed may still have printed something; only a clean answer counts.
    if (run.end != ChildEnd::Exited || run.exitCode != 0) return {};
    return ParseStreamProbe(answer);
}

InputStreams ProbeInputStreams(const char* encoderPath, const char* inputPath,
                               std::atomic<int>* pid) {
    // Most of what today's sites serve is MP4: its header answers without a second process,
    // which would cost more than copying a short clip.
    InputStreams fromHeader;
    ReadRegularFile(inputPath, [&fromHeader](const ReadAt& read) {
        fromHeader = Mp4InputStreams(read);
    });
    return fromHeader.known ? fromHeader : RunStreamProbe(encoderPath, inputPath, pid);
}
