#include <cstdint>
#include <string>
#include <string_view>

#include "site/HlsPlaylist.h"

// Any server may send any playlist: the reader stays sound, and what it lists is what a transfer
// can take (pieces with a number, keys that exist, ranges in order, no more than the limit).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(size == 0 ? "" : reinterpret_cast<const char*>(data), size);
    const SegmentList list = ParseHlsPlaylist(text, "https://cdn.example/a/b/index.m3u8?t=1");
    if (!list.problem.empty()) {
        if (!list.pieces.empty()) __builtin_trap();
        return 0;
    }
    if (list.pieces.empty() || list.segmentCount <= 0 ||
        static_cast<std::size_t>(list.segmentCount) > SegmentListLimit)
        __builtin_trap();
    int segments = 0;
    for (const SegmentPiece& piece : list.pieces) {
        if (piece.number != 0 && piece.number != ++segments) __builtin_trap();
        if (piece.key >= static_cast<int>(list.keyUrls.size())) __builtin_trap();
        if ((piece.rangeFirst < 0) != (piece.rangeLast < 0) ||
            (piece.rangeFirst >= 0 && piece.rangeLast < piece.rangeFirst))
            __builtin_trap();
    }
    if (segments != list.segmentCount) __builtin_trap();
    (void)SegmentListHash(list);
    return 0;
}
