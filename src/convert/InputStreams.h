// The streams of the encoder's input as its companion probe lists them, so that a stream that
// already is what a preset asks for can be copied instead of encoded.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct InputStream {
    std::string type;  // "video", "audio", "subtitle", ...
    std::string codec; // the probe's codec name: "h264", "vp9", "aac", "mp3", ...
    int width = 0;     // 0: unknown
    int height = 0;
    bool squarePixels = true; // false only for a known sample aspect ratio other than 1:1
    double frameRate = 0;     // frames per second; 0: unknown
    std::int64_t bitRate = 0; // bits per second; 0: unknown
};

struct InputStreams {
    // False when the probe gave no answer: then nothing is taken to fit, and all is encoded.
    bool known = false;
    std::vector<InputStream> streams;

    // The first stream of that type, nullptr when there is none.
    const InputStream* first(std::string_view type) const;
};

// The probe's argument vector: one line per stream, "key=value" fields split by '|'.
std::vector<std::string> StreamProbeArguments(const std::string& probePath, const char* inputPath);

// The probe's whole answer to StreamProbeArguments. Unknown keys and unreadable values are left
// at their defaults; known is true for any answer, even one that lists no stream.
InputStreams ParseStreamProbe(std::string_view text);

// Runs the probe next to the encoder on inputPath; while it runs its pid is in *pid (when given).
// An input that cannot be probed, or is no regular file, gives known == false.
InputStreams RunStreamProbe(const char* encoderPath, const char* inputPath,
                            std::atomic<int>* pid = nullptr);

// What an MP4 input's own header says where it tells all the probe would (Mp4InputStreams), else
// the probe's answer.
InputStreams ProbeInputStreams(const char* encoderPath, const char* inputPath,
                               std::atomic<int>* pid = nullptr);
