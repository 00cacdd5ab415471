/*
 * Tests the update check. A date becomes a running day number, the published text is cut down to
 * digits and dots, and that text is split into numbers and compared with the local version.
 * CheckForUpdate asks for the published version only once the interval since the stored day has
 * passed. After a successful request it stores today, and it hands back the version only when that
 * version is newer. The fixture sends requests to a FakeSite through a ScopedProxy and pins the
 * clock to Today.
 */
#include "site/UpdateCheck.h"

#include "common/FakeSite.h"
#include "support/FixedTexts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// Year 0 counts as a leap year, since 1.3.0 is day 61 = 31 + 29 + 1. 1900 is not a leap year,
// since 28.2 is followed directly by 1.3, while 2000 has a 29.2. Day 0.0.0 maps to 0.
TEST(DayNumber, FixedPointsAndNeighbours) {
    const struct {
        int day, month, year;
        std::int32_t number;
    } rows[] = {
        {0, 0, 0, 0},          {1, 1, 0, 1},         {1, 3, 0, 61},          {1, 1, 1970, 719529},
        {1, 1, 2007, 733043},  {3, 1, 2007, 733045}, {31, 12, 2006, 733042}, {28, 2, 2000, 730544},
        {29, 2, 2000, 730545}, {1, 3, 2000, 730546}, {28, 2, 1900, 694020},  {1, 3, 1900, 694021},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.day) + "." + std::to_string(row.month) + "." +
                     std::to_string(row.year));
        EXPECT_EQ(DayNumber(row.day, row.month, row.year), row.number);
    }
}

TEST(DayNumber, ConsecutiveDaysHaveConsecutiveNumbers) {
    const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int year : {1999, 2000, 2023, 2024, 2100}) {
        // This is the Gregorian rule, so 2100 is checked as a common year and 2000 as a leap year.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        std::int32_t expected = DayNumber(1, 1, year);
        for (int month = 1; month <= 12; ++month) {
            const int days = daysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
            for (int day = 1; day <= days; ++day) {
                ASSERT_EQ(DayNumber(day, month, year), expected)
                    << day << "." << month << "." << year;
                ++expected;
            }
        }
        // The count must carry over the year's end without a gap.
        EXPECT_EQ(DayNumber(1, 1, year + 1), expected) << year;
    }
}

TEST(DayNumber, TodayMatchesTheLocalDate) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form and fills local from the same instant.
    localtime_r(&now, &local);
    const std::int32_t today = TodayDayNumber();
    // Around midnight the two readings may straddle the change of day.
    EXPECT_LE(today - DayNumber(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900), 1);
    // Guards against a clock or conversion that returns a far too small day.
    EXPECT_GE(today, DayNumber(1, 1, 2024));
}

// Only the first count bytes are read. A NUL byte inside them is skipped, not taken as the end.
// The output stops at 50 characters, and the buffer holds VersionTextLength plus a terminator.
TEST(FilterVersionText, KeepsDigitsAndDotsOfTheCountedBytes) {
    const struct {
        std::string bytes;
        int count;
        std::string text;
    } rows[] = {
        {"Version 1.2.3 (build 45)", -1, "1.2.345"},
        {"<html>1.0</html>\r\n", -1, "1.0"},
        {"no digits", -1, ""},
        {"1.2.3", 3, "1.2"},
        {std::string("1.\0"
                     "2.3",
                     6),
         -1, "1.2.3"},
        {std::string(80, '7'), -1, std::string(50, '7')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        char output[VersionTextLength + 1];
        // -1 stands for the whole string, including any embedded NUL.
        const int count = row.count >= 0 ? row.count : static_cast<int>(row.bytes.size());
        FilterVersionText(output, row.bytes.data(), count);
        EXPECT_EQ(std::string(output), row.text);
    }
}

// Empty fields between dots are skipped, a non-numeric field counts as 0, and numbers beyond the
// fourth are dropped.
TEST(ParseVersion, Table) {
    const struct {
        const char* text;
        std::vector<long> numbers;
    } rows[] = {
        {"1.2.3", {1, 2, 3}},
        {"1.2.345", {1, 2, 345}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"1..2", {1, 2}},
        {".1.", {1}},
        {"", {}},
        {"...", {}},
        {"10", {10}},
        {"2.x.3", {2, 0, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        long numbers[VersionNumberCount] = {};
        const int count = ParseVersion(row.text, numbers);
        EXPECT_EQ(std::vector<long>(numbers, numbers + count), row.numbers);
    }
}

TEST(CompareVersions, Table) {
    const struct {
        const char* a;
        const char* b;
        int result;
    } rows[] = {
        {"1.2", "1.2.0", -1},
        {"1.2.0.1", "1.2.0", 1},
        {"1.10", "1.9", 1},
        {"1.9", "1.10", -1},
        {"2.0", "2.0", 0},
        {"", "1.0", -1},
        {"", "", 0},
        {"1.2.345", "1.2.3", 1},
        {"1.2.3.9", "1.2.3.9.1", 0},
        {"0.9.9", "1.0.0", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(CompareVersions(row.a, row.b), row.result);
    }
}

// This is the day number of 1.1.2007 in the DayNumber table.
constexpr std::int32_t Today = 733043;
constexpr char LocalVersion[] = "1.2.0";

TEST(IsNewerVersion, OnlyAHigherPublishedVersion) {
    const struct {
        const char* published;
        bool newer;
    } rows[] = {
        {"1.2.0", false}, {"1.2", false}, {"1.1.9", false}, {"1.2.0.1", true},
        {"1.3", true},    {"10.0", true}, {"", false},      {"0.9.9", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.published);
        EXPECT_EQ(IsNewerVersion(row.published, LocalVersion), row.newer);
    }
}

class CheckForUpdateTest : public ::testing::Test {
protected:
    FakeSite site;
    ScopedProxy proxy{site.proxy()};

    // The clock lambda pins today, so the interval rows do not depend on the real date.
    bool check(std::int32_t* last, std::string* published, const char* url = VersionUrl) {
        return CheckForUpdate(url, LocalVersion, last, UpdateCheckIntervalDays, published,
                              [] { return Today; });
    }
    // Counts only version requests in the site's log, of the form "GET <url> Mozilla", so other
    // traffic does not disturb the counts.
    int versionRequests() const {
        int count = 0;
        for (const auto& line : site.requests())
            if (line == std::string("GET ") + VersionUrl + " Mozilla") ++count;
        return count;
    }
};

// The stored day is compared against today. A stored day in the future (clock set back) makes no
// request but is reset to today, so a check can happen again later.
TEST_F(CheckForUpdateTest, IntervalAndClock) {
    site.setVersionText("1.2.0\n");
    const struct {
        const char* name;
        std::int32_t last;
        bool checks;
        std::int32_t lastAfter;
    } rows[] = {
        {"never checked", 0, true, Today},
        {"checked yesterday", Today - 1, false, Today - 1},
        {"checked today", Today, false, Today},
        {"checked two days ago", Today - 2, true, Today},
        {"checked long ago", Today - 400, true, Today},
        {"clock set back", Today + 5, false, Today},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = versionRequests();
        std::int32_t last = row.last;
        std::string published = "untouched";
        // The published text equals the local version, so every row returns false and published is
        // never written.
        EXPECT_FALSE(check(&last, &published));
        EXPECT_EQ(versionRequests() - before, row.checks ? 1 : 0);
        EXPECT_EQ(last, row.lastAfter);
        EXPECT_EQ(published, "untouched");
    }
}

TEST_F(CheckForUpdateTest, PublishedVersions) {
    const struct {
        const char* name;
        const char* published;
        bool newer;
        const char* version; // what the check hands back when newer
    } rows[] = {
        {"same version", "1.2.0", false, ""},
        {"fewer numbers", "1.2", false, ""},
        {"older", "1.1.9", false, ""},
        {"newer", "1.2.0.1", true, "1.2.0.1"},
        {"newer by its second number", "1.3\n", true, "1.3"},
        {"digits joined from the text", "Version 1.2.3 (build 45)", true, "1.2.345"},
        {"no digits at all", "<html>nothing here</html>", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        site.setVersionText(row.published);
        std::int32_t last = 0;
        std::string published;
        // Any answered request stores today, whether or not the version is newer. "Version 1.2.3
        // (build 45)" becomes 1.2.345, which is newer than 1.2.0.
        EXPECT_EQ(check(&last, &published), row.newer);
        EXPECT_EQ(last, Today);
        EXPECT_EQ(published, row.version);
    }
}

TEST_F(CheckForUpdateTest, ErrorPageCountsAsAFailedRequest) {
    // No version text published: the 404 page's digits must not pass for version 404.
    std::int32_t last = Today - 3;
    std::string published;
    // Neither the stored day nor published changes, so the next call asks again.
    EXPECT_FALSE(check(&last, &published));
    EXPECT_EQ(last, Today - 3);
    EXPECT_EQ(published, "");
}

TEST_F(CheckForUpdateTest, FailedRequestKeepsTheDay) {
    std::int32_t last = Today - 3;
    std::string published;
    // An unreachable address is handled like the error page: it returns false and leaves the day
    // unchanged.
    EXPECT_FALSE(check(&last, &published, "http://unreachable.example.net/version.txt"));
    EXPECT_EQ(last, Today - 3);
    EXPECT_EQ(published, "");
}

} // namespace
