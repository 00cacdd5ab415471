/*
 * Copies the argument vector and finds its two paths: the argument after the first "-i" and the
 * last argument. It then scans option/value pairs, never using a path as either one. A first pass
 * looks for an MPEG-1/2 video codec anywhere, because "-r" may come before "-vcodec". A second
 * pass rewrites bit rates, libfaac and frame rates in place. Relative paths get "./" last. The
 * helpers parse kilobit values and frame rates and pick the nearest MPEG rate from the table.
 */
#include "convert/EncoderDialect.h"

#include <cmath>
#include <cstddef>
#include <optional>

namespace {

// Parsed rates have a null text; only table entries carry one.
struct FrameRate {
    long long numerator;
    long long denominator;
    const char* text;
};

// The frame rates that MPEG-1 and MPEG-2 video can signal.
constexpr FrameRate MpegFrameRates[] = {
    {24000, 1001, "24000/1001"}, {24, 1, "24"}, {25, 1, "25"},
    {30000, 1001, "30000/1001"}, {30, 1, "30"}, {50, 1, "50"},
    {60000, 1001, "60000/1001"}, {60, 1, "60"},
};

bool IsDigits(const std::string& text, std::size_t begin, std::size_t end) {
    if (begin >= end) return false;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// "800kb" -> "800k", "2Mb" -> "2000k"; nullopt for any other value.
std::optional<std::string> KilobitValue(const std::string& value) {
    // At least one digit plus the two-character unit.
    if (value.size() < 3) return std::nullopt;
    const std::string unit = value.substr(value.size() - 2);
    const std::size_t digitsEnd = value.size() - 2;
    if (!IsDigits(value, 0, digitsEnd)) return std::nullopt;
    if (unit == "kb") return value.substr(0, digitsEnd) + "k";
    // The thousand is added as text, so no number can overflow.
    if (unit == "Mb") return value.substr(0, digitsEnd) + "000k";
    return std::nullopt;
}

// "N" or "N/D" with at most 9 digits each, D not zero.
std::optional<FrameRate> ParseFrameRate(const std::string& value) {
    const std::size_t slash = value.find('/');
    const std::size_t numeratorEnd = slash == std::string::npos ? value.size() : slash;
    // The nine-digit limit keeps stoll in range and the cross products below far under 2^63.
    if (numeratorEnd > 9 || !IsDigits(value, 0, numeratorEnd)) return std::nullopt;
    FrameRate rate{std::stoll(value.substr(0, numeratorEnd)), 1, nullptr};
    if (slash != std::string::npos) {
        if (value.size() - slash - 1 > 9 || !IsDigits(value, slash + 1, value.size())) {
            return std::nullopt;
        }
        rate.denominator = std::stoll(value.substr(slash + 1));
        // A zero denominator is refused, so the division below is defined.
        if (rate.denominator == 0) return std::nullopt;
    }
    return rate;
}

// The legal MPEG rate nearest to value; the value itself when it is legal or not a rate.
std::string LegalMpegFrameRate(const std::string& value) {
    const std::optional<FrameRate> rate = ParseFrameRate(value);
    if (!rate) return value;
    // "29.97" is no rate here (it has a dot) and passes unchanged; "48" is nearest to 50, at
    // distance 2 against 60000/1001's 11.94.
    const double wanted = static_cast<double>(rate->numerator) / rate->denominator;
    const FrameRate* nearest = &MpegFrameRates[0];
    for (const FrameRate& legal : MpegFrameRates) {
        // Exact equality by cross-multiplication keeps the caller's spelling: "60/2" equals 30 and
        // is returned as "60/2".
        if (legal.numerator * rate->denominator == rate->numerator * legal.denominator) {
            return value;
        }
        const double distance =
            std::fabs(static_cast<double>(legal.numerator) / legal.denominator - wanted);
        const double best =
            std::fabs(static_cast<double>(nearest->numerator) / nearest->denominator - wanted);
        // The comparison is strict, so a tie keeps the earlier table entry.
        if (distance < best) nearest = &legal;
    }
    return nearest->text;
}

} // namespace

std::vector<std::string> TranslateEncoderArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> result = arguments;
    const std::size_t count = result.size();
    std::size_t input = count;
    // Starts after the program; when "-i" is last or missing, input stays count, meaning no input
    // path.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (result[i] == "-i") {
            input = i + 1;
            break;
        }
    }
    // With fewer than two arguments there is no output path.
    const std::size_t output = count >= 2 ? count - 1 : count;
    const auto isPath = [&](std::size_t i) { return i == input || i == output; };

    bool mpegVideo = false;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        // Neither option nor value may be a path, so a file named "-vcodec" is never read as an
        // option.
        if (!isPath(i) && !isPath(i + 1) && result[i] == "-vcodec" &&
            (result[i + 1] == "mpeg1video" || result[i + 1] == "mpeg2video")) {
            mpegVideo = true;
        }
    }

    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (isPath(i) || isPath(i + 1)) continue;
        std::string& option = result[i];
        std::string& value = result[i + 1];
        if (option == "-b" || option == "-ab") {
            if (const std::optional<std::string> kilobits = KilobitValue(value)) {
                option = option == "-b" ? "-b:v" : "-b:a";
                value = *kilobits;
                // Skipping the value stops it from being read as an option; an option left as it
                // is advances by one only, so its value is tested as an option next.
                ++i;
            }
        } else if (option == "-acodec" && value == "libfaac") {
            value = "aac";
            ++i;
        } else if (option == "-r" && mpegVideo) {
            value = LegalMpegFrameRate(value);
            ++i;
        }
    }

    if (input < count) result[input] = EncoderPathArgument(result[input]);
    // When "-i" is second to last, input and output are the same argument, and it must not get
    // "./" twice.
    if (output < count && output != input) result[output] = EncoderPathArgument(result[output]);
    return result;
}

std::string EncoderPathArgument(const std::string& path) {
    // Empty and absolute paths are left as they are.
    if (path.empty() || path[0] == '/') return path;
    return "./" + path;
}
