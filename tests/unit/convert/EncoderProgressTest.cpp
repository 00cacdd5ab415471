/*
 * Tests how an encoder's key=value progress lines become an EncoderProgress state, how done and
 * total microseconds become a percent, and how AskEncoderProgress changes an argument list and
 * fills ChildOptions with a line handler. Each row feeds its lines in order into one fresh state,
 * so later lines can overwrite or keep what earlier ones set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/EncoderProgress.h"
#include "convert/EncoderProgressPipe.h"

namespace {

// ReadProgressLine returns 1 only for a line that closes a block; "progress=later" and all the
// other garbage give 0.
TEST(EncoderProgressTest, ReadsBlocksOfKeyValueLines) {
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::int64_t doneUs;
        bool ended;
        int blocks;
    };
    // Worked cases: "N/A" and an overflowing number leave doneUs at -1 (unknown), -23220 is raised
    // to 0, and a bad value after a good one keeps the good one (5).
    const std::vector<Row> rows = {
        {"one block",
         {"frame=10", "out_time_us=1500000", "out_time=00:00:01.500000", "progress=continue"},
         1500000,
         false,
         1},
        {"the last block ends",
         {"out_time_us=1000", "progress=continue", "out_time_us=2000", "progress=end"},
         2000,
         true,
         2},
        {"nothing written yet", {"out_time_us=N/A", "progress=continue"}, -1, false, 1},
        {"negative before the first packet",
         {"out_time_us=-23220", "progress=continue"},
         0,
         false,
         1},
        {"carriage return at the line end",
         {"out_time_us=42\r", "progress=continue\r"},
         42,
         false,
         1},
        {"the older key alone is not read",
         {"out_time_ms=7000", "progress=continue"},
         -1,
         false,
         1},
        {"garbage is ignored",
         {"", "=", "out_time_us", "out_time_us=12x", "out_time_us=", "out_time_us=--5",
          "progress=later", "speed=1.5x"},
         -1,
         false,
         0},
        {"too large for 64 bits",
         {"out_time_us=99999999999999999999", "progress=continue"},
         -1,
         false,
         1},
        {"keeps the last good value",
         {"out_time_us=5", "out_time_us=N/A", "progress=continue"},
         5,
         false,
         1},
    };
    // A default EncoderProgress must start with doneUs -1 and ended false, as the rows that read
    // nothing expect.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EncoderProgress progress;
        int blocks = 0;
        for (const std::string& line : row.lines) blocks += ReadProgressLine(line, &progress);
        EXPECT_EQ(progress.doneUs, row.doneUs);
        EXPECT_EQ(progress.ended, row.ended);
        EXPECT_EQ(blocks, row.blocks);
    }
}

// The percent rounds down: 4,299,999 of 10,000,000 gives 42. A done above the total gives 100, and
// a total of zero or less or a negative done gives -1. INT64_MAX - 1 of INT64_MAX gives 99, so the
// value must be computed without overflowing.
TEST(EncoderProgressTest, PercentOfTheDuration) {
    struct Row {
        std::int64_t done, total;
        int percent;
    };
    const Row rows[] = {
        {0, 10'000'000, 0},
        {4'299'999, 10'000'000, 42},
        {4'200'000, 10'000'000, 42},
        {10'000'000, 10'000'000, 100},
        {12'000'000, 10'000'000, 100},
        {5, 0, -1},
        {5, -1, -1},
        {-1, 10, -1},
        {INT64_MAX - 1, INT64_MAX, 99},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.done << " of " << row.total);
        EXPECT_EQ(ProgressPercent(row.done, row.total), row.percent);
    }
}

// The progress options go right after the program name, before "-y". The handler accepts every
// line, garbage included. It reports once per closed block, and a block with "N/A" repeats the
// last known figure.
TEST(EncoderProgressTest, AskingPutsTheOptionsFirstAndReportsWholeBlocks) {
    std::vector<std::string> arguments = {"ffmpeg", "-y", "-i", "in.flv", "out.wav"};
    ChildOptions options;
    std::vector<std::int64_t> reports;
    AskEncoderProgress(&arguments, &options, [&](std::int64_t us) { reports.push_back(us); });
    EXPECT_EQ(arguments, (std::vector<std::string>{"ffmpeg", "-progress", "pipe:1", "-nostats",
                                                    "-y", "-i", "in.flv", "out.wav"}));
    ASSERT_TRUE(options.outputLine);
    // The line length the child reader may buffer is bounded.
    EXPECT_LE(options.maxLineBytes, std::size_t{65536});
    const char* lines[] = {
        "out_time_us=N/A", "progress=continue",   // nothing done yet: no report
        "frame=3",         "out_time_us=500000",  // a block is reported only when it closes
        "progress=continue",
        "out_time_us=N/A", "progress=continue",   // a block that tells nothing keeps the last figure
        "out_time_us=2000000\r", "progress=end",
        "garbage without an equals sign",
    };
    for (const char* line : lines) EXPECT_TRUE(options.outputLine(line)) << line;
    EXPECT_EQ(reports, (std::vector<std::int64_t>{500000, 500000, 2000000}));
}

} // namespace
