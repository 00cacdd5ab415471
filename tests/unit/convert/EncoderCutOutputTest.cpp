// The installed FFmpeg on a disk that fills while it writes. A file-size limit on the encoder
// (RLIMIT_FSIZE, with SIGXFSZ ignored) makes its writes fail as they fail on a full disk; FFmpeg
// still ends with 0, and only its error report tells that the output is cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Sandbox.h"
#include "convert/Encoder.h"
#include "support/Strings.h"

namespace {

namespace fs = std::filesystem;

std::string Encoder() {
    char path[ProgramPathBufferSize];
    FindEncoderPath(path);
    return path;
}

// A three-second Flash video as the site served it.
std::string MakeClip(Sandbox& box) {
    const std::string clip = box.path("clip.flv");
    int exitCode = -1;
    const bool ran =
        RunHiddenAndWait({Encoder(), "-y",    "-v",   "error",
                          "-f",      "lavfi", "-i",   "testsrc=size=320x240:rate=25",
                          "-f",      "lavfi", "-i",   "sine=frequency=440:sample_rate=22050",
                          "-t",      "3",     "-c:v", "flv1",
                          "-b:v",    "300k",  "-c:a", "libmp3lame",
                          "-ac",     "1",     "-ar",  "22050",
                          clip},
                         &exitCode);
    return ran && exitCode == 0 ? clip : std::string();
}

// An encoder that runs the installed one with its files limited to limitBytes.
std::string LimitedEncoder(Sandbox& box, long limitBytes) {
    const std::string script =
        box.write("ffmpeg-" + std::to_string(limitBytes),
                  "#!/bin/sh\ntrap '' XFSZ\nexec prlimit --fsize=" + std::to_string(limitBytes) +
                      " -- '" + Encoder() + "' \"$@\"\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

struct CutRow {
    const char* name;
    int preset;
    const char* output;
    long limitBytes; // well below what the preset makes of the clip
};

// The containers whose cut files a look at the duration does not catch (FLV and MP3 keep the whole
// duration in their headers), an MP4 without its index, and a plain WAV.
const CutRow CutTable[] = {
    {"FLV", 31, "out.flv", 64 << 10},
    {"Mobile MP4", 61, "out.mp4", 16 << 10},
    {"MP3", 70, "out.mp3", 8 << 10},
    {"WAV", 90, "out.wav", 64 << 10},
};

TEST(EncoderCutOutput, AnOutputCutByAFullDiskFailsAndIsDeleted) {
    Sandbox box;
    const std::string clip = MakeClip(box);
    ASSERT_FALSE(clip.empty());
    for (const CutRow& row : CutTable) {
        SCOPED_TRACE(row.name);
        const std::string output = box.path(row.output);
        std::string reason;
        EXPECT_EQ(RunEncoder(LimitedEncoder(box, row.limitBytes).c_str(), clip.c_str(),
                             output.c_str(), row.preset, nullptr, {}, &reason),
                  EncoderCutOutput);
        EXPECT_FALSE(fs::exists(output));
        // FFmpeg's own words, naming the output.
        EXPECT_EQ(reason.rfind("Error writing trailer of " + output + ": ", 0), 0u) << reason;
    }
}

TEST(EncoderCutOutput, TheSameConversionsWithRoomToSpareSucceed) {
    Sandbox box;
    const std::string clip = MakeClip(box);
    ASSERT_FALSE(clip.empty());
    const std::string roomy = LimitedEncoder(box, 64L << 20);
    for (const CutRow& row : CutTable) {
        SCOPED_TRACE(row.name);
        const std::string output = box.path(row.output);
        std::string reason = "untouched";
        EXPECT_EQ(RunEncoder(roomy.c_str(), clip.c_str(), output.c_str(), row.preset, nullptr, {},
                             &reason),
                  EncoderSuccess);
        EXPECT_GT(FileSizeOf(output.c_str()), row.limitBytes);
        EXPECT_EQ(reason, "");
    }
}

TEST(EncoderCutOutput, AFailedConversionGivesTheEncodersOwnReason) {
    Sandbox box;
    const std::string missing = box.path("missing.flv");
    const std::string output = box.path("out.avi");
    std::string reason;
    EXPECT_EQ(
        RunEncoder(Encoder().c_str(), missing.c_str(), output.c_str(), 1, nullptr, {}, &reason),
        EncoderNoOutput);
    EXPECT_EQ(reason, missing + ": No such file or directory");
    EXPECT_FALSE(fs::exists(output));
}

} // namespace
