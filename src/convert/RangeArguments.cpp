/*
 * Rewrites an encoder argument list, with the encoder at index 0 and the output path last, so that
 * only a part of its inputs is converted, and tells whether such a list copies a stream.
 */
#include "convert/RangeArguments.h"

#include <cstdio>

namespace {

// "12.345678": the encoder's seconds, to the microsecond.
std::string Seconds(std::int64_t us) {
    char text[32];
    // For example, 1500000 gives "1.500000"; only values of zero or more reach this function, so
    // the sign never has to be handled.
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(us / 1000000),
                  static_cast<long long>(us % 1000000));
    return text;
}

} // namespace

std::vector<std::string> AddRangeArguments(std::vector<std::string> arguments,
                                           const EncoderRange& range) {
    if (arguments.size() < 2 || range.whole()) return arguments;
    if (range.lengthUs >= 0) arguments.insert(arguments.end() - 1, {"-t", Seconds(range.lengthUs)});
    int input = 0;
    // The output path is last; an input's path is never read as an option.
    for (std::size_t i = 1; i + 2 < arguments.size() && input < 2; ++i) {
        if (arguments[i] != "-i") continue;
        const std::int64_t start = range.startUs[input++];
        if (start > 0) {
            arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                             {"-ss", Seconds(start)});
            // After the two inserted strings, i is back on "-i"; the ++i below and the loop's own
            // step then pass its path. An input whose start is 0 still uses up its slot in
            // startUs.
            i += 2;
        }
        ++i;
    }
    return arguments;
}

bool CopiesAStream(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // rfind at position 0 is a prefix test, so "-c:v copy" and "-c:a:0 copy" both count.
        if ((option == "-c" || option.rfind("-c:", 0) == 0 || option == "-vcodec" ||
             option == "-acodec") &&
            arguments[i + 1] == "copy")
            return true;
    }
    return false;
}
