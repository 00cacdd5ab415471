// A part of a video to keep: from one time to another of the video's own timeline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TimeRange {
    // Milliseconds; 0: from the start.
    std::int64_t fromMs = 0;
    // Milliseconds; -1: to the end.
    std::int64_t toMs = -1;

    bool whole() const { return fromMs <= 0 && toMs < 0; }
    bool operator==(const TimeRange&) const = default;
};

// The longest time that is read: a hundred thousand hours, far beyond any video, and far from
// any overflow of the sums made with it.
inline constexpr std::int64_t TimeTextMaximumMs = std::int64_t{100000} * 3600 * 1000;

// "90", "90.5", "1:30", "01:30.25", "1:02:03": seconds, mm:ss or hh:mm:ss (minutes and seconds
// under 60 behind a colon, up to three decimals on the seconds) in milliseconds; -1 for anything
// else (blanks, signs, empty fields, a time above TimeTextMaximumMs).
std::int64_t ParseTimeText(std::string_view text);

// The time as the user reads it: "1:30", "1:02:03", "0:05.250".
std::string TimeText(std::int64_t ms);

enum class RangeProblem { None, Reversed, PastEnd };

// What is wrong with range in a video of durationMs (-1 or 0: unknown; only the order is then
// checked). A range ending within a second after the end is taken as meaning the end, since
// the length a site gives may be rounded.
RangeProblem CheckRange(const TimeRange& range, std::int64_t durationMs);
