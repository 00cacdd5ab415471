// A part of the inputs: where the seek and the length go in the encoder's arguments, for one
// input, a picture and its sound, and a third input that must stay whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/RangeArguments.h"

namespace {

using Arguments = std::vector<std::string>;

// Times are in microseconds and are written as seconds with six decimals: 60000000 gives
// "60.000000" and 1500 gives "0.001500". Each start puts "-ss" before its own "-i": the first
// start before the first input, the second before the second input; a zero start adds nothing. A
// length puts "-t" before the output path, and -1 adds none. A third input is never seeked, an
// input path spelled "-i" is still treated as a path, and a line with nothing after the program
// name is returned unchanged.
TEST(RangeArguments, SeeksEachInputAndLimitsTheOutput) {
    const Arguments one = {"ffmpeg", "-y", "-i", "/in.flv", "-ab", "128kb", "/out.mp3"};
    const Arguments pair = {"ffmpeg", "-y", "-i",   "/v.mp4",  "-i",
                            "/a.m4a", "-c", "copy", "/out.mkv"};
    const Arguments three = {"ffmpeg", "-y", "-i",         "/v.mp4",  "-i",
                             "/a.m4a", "-i", "/cover.jpg", "/out.mp4"};
    struct Case {
        const char* what;
        Arguments arguments;
        EncoderRange range;
        Arguments expected;
    };
    const Case cases[] = {
        {"whole", one, {}, one},
        {"from and to",
         one,
         {{60000000, 0}, 30000000},
         {"ffmpeg", "-y", "-ss", "60.000000", "-i", "/in.flv", "-ab", "128kb", "-t", "30.000000",
          "/out.mp3"}},
        {"from only",
         one,
         {{1500, 0}, -1},
         {"ffmpeg", "-y", "-ss", "0.001500", "-i", "/in.flv", "-ab", "128kb", "/out.mp3"}},
        {"to only",
         one,
         {{0, 0}, 90250000},
         {"ffmpeg", "-y", "-i", "/in.flv", "-ab", "128kb", "-t", "90.250000", "/out.mp3"}},
        {"a pair, each from its own start",
         pair,
         {{4000000, 2500000}, 1000000},
         {"ffmpeg", "-y", "-ss", "4.000000", "-i", "/v.mp4", "-ss", "2.500000", "-i", "/a.m4a",
          "-c", "copy", "-t", "1.000000", "/out.mkv"}},
        {"only the sound starts later",
         pair,
         {{0, 500000}, -1},
         {"ffmpeg", "-y", "-i", "/v.mp4", "-ss", "0.500000", "-i", "/a.m4a", "-c", "copy",
          "/out.mkv"}},
        {"a third input stays whole",
         three,
         {{2000000, 2000000}, 3000000},
         {"ffmpeg", "-y", "-ss", "2.000000", "-i", "/v.mp4", "-ss", "2.000000", "-i", "/a.m4a",
          "-i", "/cover.jpg", "-t", "3.000000", "/out.mp4"}},
        {"an input named like an option",
         {"ffmpeg", "-i", "-i", "/out.mp3"},
         {{1000000, 0}, -1},
         {"ffmpeg", "-ss", "1.000000", "-i", "-i", "/out.mp3"}},
        {"no output", {"ffmpeg"}, {{1000000, 0}, 1000000}, {"ffmpeg"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // AddRangeArguments returns a new list, so the same base arguments are reused by several
        // rows.
        EXPECT_EQ(AddRangeArguments(row.arguments, row.range), row.expected);
    }
}

// CopiesAStream is true when a codec option ("-c", "-c:v", "-c:a" or "-acodec") is followed by
// "copy". The word "copy" used as an input path does not count, and neither does a codec option
// with no value after it.
TEST(RangeArguments, ACopiedStreamIsCutAtAKeyframe) {
    const struct {
        Arguments arguments;
        bool copies;
    } cases[] = {
        {{"ffmpeg", "-i", "/in", "-c", "copy", "/out.mkv"}, true},
        {{"ffmpeg", "-i", "/in", "-c:v", "copy", "-c:a", "aac", "/out.mp4"}, true},
        {{"ffmpeg", "-i", "/in", "-c:v", "libx264", "-c:a", "copy", "/out.mp4"}, true},
        {{"ffmpeg", "-i", "/in", "-acodec", "copy", "/out.m4a"}, true},
        {{"ffmpeg", "-i", "/in", "-c:v", "libx264", "-c:a", "aac", "/out.mp4"}, false},
        // A file named copy is no codec.
        {{"ffmpeg", "-i", "copy", "/out.mp3"}, false},
        {{"ffmpeg", "-i", "/in", "-c:v"}, false},
    };
    for (const auto& row : cases) EXPECT_EQ(CopiesAStream(row.arguments), row.copies);
}

} // namespace
