#include "support/Utf8Text.h"

#include <cstring>

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::size_t Utf8CutLength(const char* text, std::size_t length, std::size_t limit) {
    if (length <= limit) return length;
    // The byte at the cut starts the first character left out, unless it continues one; a
    // character has at most three continuation bytes, so a longer run is no UTF-8 and is cut
    // where the limit falls.
    std::size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && IsContinuationByte(text[cut]); ++back) --cut;
    if (cut > 0 && IsContinuationByte(text[cut])) return limit;
    return cut;
}

void Utf8CopyN(char* destination, const char* source, int size) {
    if (destination == nullptr || size < 1) return;
    const std::size_t length = source != nullptr ? std::strlen(source) : 0;
    const std::size_t keep = Utf8CutLength(source, length, static_cast<std::size_t>(size - 1));
    if (keep > 0) std::memcpy(destination, source, keep);
    destination[keep] = '\0';
}
