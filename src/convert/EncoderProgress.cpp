#include "convert/EncoderProgress.h"

#include <algorithm>
#include <limits>

namespace {

// A decimal count without sign; false for anything else or one beyond 64 bits.
bool ParseCount(std::string_view text, std::int64_t* value) {
    if (text.empty()) return false;
    std::int64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        if (result > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

// out_time_us, or a negative one (the encoder reports one before the first packet of some
// inputs), which counts as nothing done yet.
bool ParseMicroseconds(std::string_view text, std::int64_t* value) {
    if (!text.empty() && text.front() == '-') {
        std::int64_t ignored = 0;
        if (!ParseCount(text.substr(1), &ignored)) return false;
        *value = 0;
        return true;
    }
    return ParseCount(text, value);
}

} // namespace

bool ReadProgressLine(std::string_view line, EncoderProgress* progress) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "out_time_us") {
        std::int64_t us = 0;
        if (ParseMicroseconds(value, &us)) progress->doneUs = us;
        return false;
    }
    if (key == "progress") {
        if (value == "end") progress->ended = true;
        return value == "end" || value == "continue";
    }
    return false;
}

int ProgressPercent(std::int64_t doneUs, std::int64_t totalUs) {
    if (totalUs <= 0 || doneUs < 0) return -1;
    if (doneUs >= totalUs) return 100;
    // doneUs < totalUs here, so the product cannot overflow before 2^63 / 100 microseconds.
    if (doneUs > std::numeric_limits<std::int64_t>::max() / 100)
        return static_cast<int>(static_cast<long double>(doneUs) * 100 / totalUs);
    return static_cast<int>(doneUs * 100 / totalUs);
}
