/*
 * Checks ParseTimeText, which turns typed text into milliseconds or -1, TimeText, which turns
 * milliseconds back into text, and CheckRange, which judges a from/to range against a media
 * length. Each table row runs under SCOPED_TRACE so that a failure names its input.
 */
#include <gtest/gtest.h>

#include <string>

#include "entries/TimeRange.h"

namespace {

TEST(TimeRangeTest, ReadsSecondsMinutesAndHours) {
    struct Case {
        const char* text;
        std::int64_t ms;
    };
    // Fields are seconds, minutes:seconds or hours:minutes:seconds, with up to three decimals, so
    // "1:02:03" is 3600000 + 120000 + 3000 = 3723000 ms. The largest accepted value is 360000000 s
    // (100000 hours), which is why "99999:59:59" passes and "100000:00:01" fails.
    const Case cases[] = {
        {"0", 0},
        {"90", 90000},
        {"90.5", 90500},
        {"1.25", 1250},
        {"0.001", 1},
        {"1:30", 90000},
        {"01:30.250", 90250},
        {"90:00", 5400000},
        {"1:02:03", 3723000},
        {"10:00:00.5", 36000500},
        {"360000000", 360000000000},
        // Not a time: empty fields, signs, blanks, units, too many parts or decimals, 60 or
        // more behind a colon, too long a number, more than the longest time.
        {"", -1},
        {":", -1},
        {"1:", -1},
        {":30", -1},
        {"-5", -1},
        {"+5", -1},
        {" 5", -1},
        {"5 ", -1},
        {"5s", -1},
        {"1.", -1},
        {".5", -1},
        {"1.2345", -1},
        {"1.2.3", -1},
        {"1:2:3:4", -1},
        {"1:60", -1},
        {"1:60:00", -1},
        {"1:30.5:00", -1},
        {"12345678901", -1},
        {"360000001", -1},
        {"99999:59:59", 359999999000},
        {"100000:00:01", -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseTimeText(row.text), row.ms);
    }
}

// Hours appear only when nonzero, and so do milliseconds, so 5250 shows as "0:05.250". The loop
// checks that each shown text parses back to its value.
TEST(TimeRangeTest, ShowsTimesAsTheyAreTyped) {
    EXPECT_EQ(TimeText(0), "0:00");
    EXPECT_EQ(TimeText(90000), "1:30");
    EXPECT_EQ(TimeText(5250), "0:05.250");
    EXPECT_EQ(TimeText(3723000), "1:02:03");
    // What is shown reads back the same.
    for (const std::int64_t ms : {0LL, 1LL, 59999LL, 3599999LL, 3600000LL, 86399999LL})
        EXPECT_EQ(ParseTimeText(TimeText(ms)), ms) << ms;
}

TEST(TimeRangeTest, RefusesReversedPartsAndPartsPastTheEnd) {
    struct Case {
        TimeRange range;
        std::int64_t durationMs;
        RangeProblem problem;
    };
    // A toMs of -1 leaves the end open, and a durationMs of -1 means the length is unknown. An end
    // may pass the length by up to 1000 ms, so 11000 of 10000 passes while 11001 is PastEnd.
    const Case cases[] = {
        {{}, 10000, RangeProblem::None},
        {{60000, 90000}, -1, RangeProblem::None},
        {{60000, 90000}, 0, RangeProblem::None},
        {{60000, 90000}, 3600000, RangeProblem::None},
        {{0, 5000}, 10000, RangeProblem::None},
        {{5000, -1}, 10000, RangeProblem::None},
        // A site's rounded length: an end within a second after it is the end.
        {{5000, 11000}, 10000, RangeProblem::None},
        {{90000, 60000}, -1, RangeProblem::Reversed},
        {{60000, 60000}, 3600000, RangeProblem::Reversed},
        {{-1, -1}, -1, RangeProblem::Reversed},
        {{10000, -1}, 10000, RangeProblem::PastEnd},
        {{20000, 30000}, 10000, RangeProblem::PastEnd},
        {{5000, 11001}, 10000, RangeProblem::PastEnd},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.range.fromMs) + "-" + std::to_string(row.range.toMs) +
                     " of " + std::to_string(row.durationMs));
        EXPECT_EQ(CheckRange(row.range, row.durationMs), row.problem);
    }
}

} // namespace
