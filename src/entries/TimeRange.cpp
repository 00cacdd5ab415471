/*
 * Reads and writes the times a user types for a range to keep, and checks a range against a
 * video's length. ParseTimeText splits the text at colons into at most three fields, takes
 * decimals from the last one only, and folds the fields into seconds in base 60; TimeText writes a
 * time back in the same shape.
 */
#include "entries/TimeRange.h"

#include <cstdio>
#include <vector>

namespace {

// A site's length may be rounded to whole seconds.
constexpr std::int64_t EndSlackMs = 1000;
// Enough digits for TimeTextMaximumMs in any one field, few enough to sum without overflow.
constexpr std::size_t FieldDigitsMaximum = 10;

// Whole digits of at most FieldDigitsMaximum; -1 otherwise.
std::int64_t Digits(std::string_view text) {
    if (text.empty() || text.size() > FieldDigitsMaximum) return -1;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Up to three decimals as milliseconds; -1 otherwise.
std::int64_t Fraction(std::string_view text) {
    if (text.empty() || text.size() > 3) return -1;
    std::int64_t value = Digits(text);
    if (value < 0) return -1;
    // Shorter fractions are scaled to milliseconds: "5" gives 500, "25" gives 250.
    for (std::size_t i = text.size(); i < 3; ++i) value *= 10;
    return value;
}

} // namespace

std::int64_t ParseTimeText(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t colon = text.find(':', at);
        // With no colon left, npos as the length takes the rest of the text, so "90" becomes one
        // field.
        fields.push_back(text.substr(at, colon == std::string_view::npos ? colon : colon - at));
        if (colon == std::string_view::npos) break;
        at = colon + 1;
        // A colon after the third field would start a fourth, so "1:2:3:4" fails here.
        if (fields.size() == 3) return -1;
    }
    // The last field may carry the decimals.
    std::string_view last = fields.back();
    std::int64_t fractionMs = 0;
    if (const std::size_t dot = last.find('.'); dot != std::string_view::npos) {
        fractionMs = Fraction(last.substr(dot + 1));
        if (fractionMs < 0) return -1;
        last = last.substr(0, dot);
    }
    fields.back() = last;
    std::int64_t seconds = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::int64_t value = Digits(fields[i]);
        if (value < 0) return -1;
        // Behind a colon, minutes and seconds stay under 60.
        if (i > 0 && value >= 60) return -1;
        // Base 60 from the left: "1:02:03" gives 1, then 62, then 3723 seconds.
        seconds = seconds * 60 + value;
        // Checked after each field, so the sum can never overflow on the way.
        if (seconds > TimeTextMaximumMs / 1000) return -1;
    }
    const std::int64_t ms = seconds * 1000 + fractionMs;
    // The fraction alone can still push a time at the limit past it.
    return ms <= TimeTextMaximumMs ? ms : -1;
}

std::string TimeText(std::int64_t ms) {
    if (ms < 0) ms = 0;
    const long long seconds = ms / 1000;
    const long long rest = ms % 1000;
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    std::string shown = text;
    // Milliseconds appear only when there are some: 5250 gives "0:05.250", 5000 gives "0:05".
    if (rest != 0) {
        std::snprintf(text, sizeof text, ".%03lld", rest);
        shown += text;
    }
    return shown;
}

RangeProblem CheckRange(const TimeRange& range, std::int64_t durationMs) {
    // A negative toMs means to the end and skips the order check; an end equal to the start counts
    // as reversed.
    if (range.fromMs < 0 || (range.toMs >= 0 && range.toMs <= range.fromMs))
        return RangeProblem::Reversed;
    if (durationMs <= 0) return RangeProblem::None;
    // With a duration of 60000, an end of 61000 still passes and 61001 is past the end.
    if (range.fromMs >= durationMs || (range.toMs >= 0 && range.toMs > durationMs + EndSlackMs))
        return RangeProblem::PastEnd;
    return RangeProblem::None;
}
