// Today's MP4 720p preset on a 60-second 720p H.264/AAC clip (it copies) and on a 60-second 1080p
// one (it encodes), through RunEncoder, and the same copy as bare `ffmpeg -c copy`, measured in
// one run. Prints the medians and the ratios; goals: the copy at least 20 times quicker than the
// encode, and at most 1.05 times bare ffmpeg. Usage: PresetCopyBench [copy rounds, default 5]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/Encoder.h"
#include "presets/Presets.h"
#include "support/ChildProcess.h"
#include "support/Strings.h"

namespace {

namespace fs = std::filesystem;

// Uses the steady clock, so changes to the system clock do not affect the measurement.
template <typename Body> double WallSeconds(Body body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return wall.count();
}

// Takes its argument by value and sorts the copy. For an even count it returns the upper middle
// value: {1, 2, 3, 4} gives 3. rounds is at least 1, so each vector passed here has at least one
// value.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Makes 60 seconds of a synthetic test pattern and a 440 Hz tone, encoded to H.264 and AAC.
// Returns true only if the process ran and exited with 0.
bool MakeClip(const std::string& encoder, const char* size, const std::string& path) {
    int exitCode = -1;
    return RunHiddenAndWait({encoder,    "-y",
                             "-v",       "error",
                             "-f",       "lavfi",
                             "-i",       std::string("testsrc2=size=") + size + ":rate=30",
                             "-f",       "lavfi",
                             "-i",       "sine=frequency=440:sample_rate=48000",
                             "-t",       "60",
                             "-c:v",     "libx264",
                             "-preset",  "veryfast",
                             "-pix_fmt", "yuv420p",
                             "-c:a",     "aac",
                             path},
                            &exitCode) &&
           exitCode == 0;
}

// RunEncoder with the preset; false (and a line on standard error) when it failed.
bool Convert(const std::string& encoder, const std::string& input, const std::string& output,
             int presetId) {
    // The preset decides whether this copies or encodes; the caller only sees the time and the
    // result code.
    const int result = RunEncoder(encoder.c_str(), input.c_str(), output.c_str(), presetId);
    if (result != EncoderSuccess) std::fprintf(stderr, "RunEncoder gave %d\n", result);
    return result == EncoderSuccess;
}

} // namespace

int main(int argc, char** argv) {
    // A missing, zero or non-numeric argument gives at least 1 round, since atoi returns 0 for
    // non-numbers.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int presetId = PresetIdByIndex(FindPreset("mp4-720"));
    char encoderPath[ProgramPathBufferSize];
    FindEncoderPath(encoderPath);
    const std::string encoder = encoderPath;

    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; afterwards it
    // holds the folder's path.
    char folderPattern[] = "/tmp/vidferry-bench-XXXXXX";
    if (::mkdtemp(folderPattern) == nullptr) return 1;
    const fs::path folder = folderPattern;
    const std::string clip720 = (folder / "clip720p.mp4").string();
    const std::string clip1080 = (folder / "clip1080p.mp4").string();
    const std::string ours = (folder / "ours.mp4").string();
    const std::string bare = (folder / "bare.mp4").string();
    std::printf("making 60 s H.264/AAC clips at 1280x720 and 1920x1080...\n");
    if (!MakeClip(encoder, "1280x720", clip720) || !MakeClip(encoder, "1920x1080", clip1080)) {
        std::fprintf(stderr, "could not make the clips\n");
        fs::remove_all(folder);
        return 1;
    }

    // Maps the first video and first audio stream, copies both without re-encoding and moves the
    // index to the front. This is the command the preset's copy is timed against.
    const std::vector<std::string> bareCopy = {encoder, "-y",   "-v",        "error",      "-i",
                                               clip720, "-map", "0:v:0",     "-map",       "0:a:0",
                                               "-c",    "copy", "-movflags", "+faststart", bare};
    // Each run is ANDed into ok, so one failure makes the exit code 1 while the timings still
    // complete.
    bool ok = true;
    std::vector<double> copyWall, bareWall;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so that neither always meets a warm or cold cache.
        for (int turn = 0; turn < 2; ++turn) {
            // Round 0 runs the preset copy first and round 1 runs bare ffmpeg first, alternating
            // from there.
            if ((round + turn) % 2 == 0) {
                copyWall.push_back(
                    WallSeconds([&] { ok = Convert(encoder, clip720, ours, presetId) && ok; }));
            } else {
                int exitCode = -1;
                bareWall.push_back(WallSeconds(
                    [&] { ok = RunHiddenAndWait(bareCopy, &exitCode) && exitCode == 0 && ok; }));
            }
        }
        std::printf("round %d: preset copy %.3f s, bare ffmpeg -c copy %.3f s\n", round + 1,
                    copyWall.back(), bareWall.back());
    }
    std::printf("encoding the 1080p clip once...\n");
    // The encode runs only once because it is slow; its single time is compared against the copy's
    // median.
    const double encodeWall =
        WallSeconds([&] { ok = Convert(encoder, clip1080, ours, presetId) && ok; });

    const double copy = Median(copyWall);
    const double bareCopyMedian = Median(bareWall);
    std::printf("preset %d (%s)\n", presetId, PresetTable[PresetIndexById(presetId)].name);
    std::printf("copy 720p: median %.3f s; encode 1080p: %.3f s; bare ffmpeg -c copy: median "
                "%.3f s\n",
                copy, encodeWall, bareCopyMedian);
    // A ratio of 20 or more meets the goal, meaning the encode took at least 20 times as long as
    // the copy.
    std::printf("encode / copy: %.1fx (goal >= 20x)\n", encodeWall / copy);
    std::printf("copy / bare ffmpeg -c copy: %.3f (goal <= 1.05)\n", copy / bareCopyMedian);
    // The clips and outputs are removed on every path that gets this far.
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
