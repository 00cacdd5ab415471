/*
 * Tests how the length of an input is found in microseconds. ParseProbeSeconds turns the probe's
 * text answer into microseconds, ProbePathFor picks the probe program, and ProbeArguments builds
 * its command line. InputDurationUs is expected to read the container header where it can and to
 * run the probe otherwise. Real clips come from the installed ffmpeg through RunHiddenAndWait.
 * Shell scripts written into sandbox folders play the probe, so its output and exit status can be
 * chosen.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Sandbox.h"
#include "convert/InputDuration.h"
#include "convert/MediaDuration.h"
#include "support/ChildProcess.h"

namespace {

// Refused text gives -1: empty, N/A, negative, no digit before the point, a comma, trailing
// letters, or a value too large. Digits past the sixth decimal are cut off, not rounded, so
// 1.2345678 gives 1234567. A trailing carriage return is accepted.
TEST(InputDurationTest, ReadsTheProbesSecondsAsMicroseconds) {
    const struct {
        const char* text;
        std::int64_t us;
    } rows[] = {
        {"10.000000", 10000000},
        {"2.5", 2500000},
        {"7", 7000000},
        {"0.000001", 1},
        {"1.2345678", 1234567}, // beyond microseconds is dropped
        {"3.25\r", 3250000},
        {"N/A", -1},
        {"", -1},
        {"-1.5", -1},
        {".5", -1},
        {"1,5", -1},
        {"12abc", -1},
        {"99999999999999999999", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseProbeSeconds(row.text), row.us);
    }
}

// name is "folder/program" in the sandbox; returns the folder's full path.
std::string WriteProgram(const Sandbox& sandbox, const std::string& folder, const std::string& text,
                         mode_t mode) {
    // The folder must exist before the write. The script is always named ffprobe, so ProbePathFor
    // finds it beside an ffmpeg path in the same folder.
    std::filesystem::create_directories(sandbox.path(folder));
    const std::string program = sandbox.write(folder + "/ffprobe", text);
    // The mode decides whether the script counts as runnable: 0755 is executable and 0644 is not.
    EXPECT_EQ(::chmod(program.c_str(), mode), 0);
    return sandbox.path(folder);
}

TEST(InputDurationTest, TheProbeBesideTheEncoderIsTakenOnlyWhenItCanRun) {
    Sandbox sandbox;
    const std::string with = WriteProgram(sandbox, "with", "#!/bin/sh\n", 0755);
    const std::string notRunnable = WriteProgram(sandbox, "notrunnable", "#!/bin/sh\n", 0644);
    const std::string without = sandbox.path("without");
    std::filesystem::create_directories(without);
    // Only a folder with an executable ffprobe yields its full path. A missing or non-runnable
    // one, or an encoder name with no folder, falls back to the bare name ffprobe.
    EXPECT_EQ(ProbePathFor((with + "/ffmpeg").c_str()), with + "/ffprobe");
    EXPECT_EQ(ProbePathFor((without + "/ffmpeg").c_str()), "ffprobe");
    EXPECT_EQ(ProbePathFor((notRunnable + "/ffmpeg").c_str()), "ffprobe");
    EXPECT_EQ(ProbePathFor("ffmpeg"), "ffprobe");
}

TEST(InputDurationTest, TheProbeIsAskedOnlyForItsAnswerAndNeverSeesAnOption) {
    // The file is expected to be the last argument, right after -i.
    const std::vector<std::string> arguments = ProbeArguments("ffprobe", "-clip.mkv");
    ASSERT_GE(arguments.size(), 3u);
    EXPECT_EQ(arguments.front(), "ffprobe");
    // A relative name that starts like an option stays a file name.
    EXPECT_EQ(arguments.back(), "./-clip.mkv");
    EXPECT_EQ(arguments[arguments.size() - 2], "-i");
    EXPECT_EQ(ProbeArguments("ffprobe", "/data/clip.mkv").back(), "/data/clip.mkv");
}

std::string MakeClip(const Sandbox& sandbox, const char* name) {
    const std::string path = sandbox.path(name);
    // Makes a 2.5-second clip from lavfi's test picture and sine sources, with the container
    // chosen by the file's extension. The empty return when ffmpeg cannot run or fails is what the
    // caller asserts against.
    const std::vector<std::string> make = {
        "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=2.5",
        "-f", "lavfi", "-i", "sine=duration=2.5", "-c:v", "mpeg4", "-c:a", "mp2", path};
    int exitCode = -1;
    if (!RunHiddenAndWait(make, &exitCode) || exitCode != 0) return "";
    return path;
}

// Headers where they tell, the real probe for containers whose header the program does not read.
TEST(InputDurationTest, RealFilesFromTheHeaderOrTheProbe) {
    Sandbox sandbox;
    for (const char* name : {"clip.mp4", "clip.mkv", "clip.ts"}) {
        SCOPED_TRACE(name);
        const std::string path = MakeClip(sandbox, name);
        ASSERT_FALSE(path.empty());
        // Only the MP4 clip is expected to give a positive header duration. For mkv and ts,
        // InputDurationUs must reach 2.5 s through the probe, within 0.15 s.
        const bool fromHeader = FileContainerDurationUs(path.c_str()) > 0;
        EXPECT_EQ(fromHeader, std::string(name) == "clip.mp4");
        std::atomic<int> pid{0};
        // The pid slot starts at 0 and is expected to read 0 again after the call returns.
        const std::int64_t us = InputDurationUs("ffmpeg", path.c_str(), nullptr, &pid);
        EXPECT_NEAR(static_cast<double>(us), 2.5e6, 0.15e6);
        EXPECT_EQ(pid.load(), 0);
    }
}

TEST(InputDurationTest, UnknownWhenNothingTellsIt) {
    Sandbox sandbox;
    const std::string text = sandbox.write("notes.txt", "no media here\n");
    // A text file and a missing path both give -1.
    EXPECT_EQ(InputDurationUs("ffmpeg", text.c_str()), -1);
    EXPECT_EQ(InputDurationUs("ffmpeg", sandbox.path("missing.mkv").c_str()), -1);
    // A FIFO's bytes belong to the encoder: neither read nor probed (the probe would wait).
    const std::string fifo = sandbox.path("stream.mkv");
    // mkfifo must succeed, or the check below would only repeat the missing-path case.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(InputDurationUs("ffmpeg", fifo.c_str()), -1);
}

// A stand-in probe beside a stand-in encoder: its answer counts only when it ends well.
TEST(InputDurationTest, OnlyAProbeThatEndsWellIsBelieved) {
    Sandbox sandbox;
    // No header reader knows these bytes, so each row's duration can only come from the script
    // placed as ffprobe.
    const std::string input = sandbox.write("input.bin", "not a container the header readers know");
    // Leading blank lines are skipped, so 4 is read. A nonzero exit discards an answer already
    // printed, and N/A or no output gives -1.
    const struct {
        const char* name;
        const char* script;
        std::int64_t us;
    } rows[] = {
        {"answer", "#!/bin/sh\necho 12.5\n", 12500000},
        {"blank line first", "#!/bin/sh\necho\necho 4\n", 4000000},
        {"failed after an answer", "#!/bin/sh\necho 12.5\nexit 1\n", -1},
        {"no duration", "#!/bin/sh\necho N/A\n", -1},
        {"nothing", "#!/bin/sh\n", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder =
            WriteProgram(sandbox, "bin-" + std::to_string(&row - rows), row.script, 0755);
        EXPECT_EQ(InputDurationUs((folder + "/ffmpeg").c_str(), input.c_str()), row.us);
    }
}

} // namespace
