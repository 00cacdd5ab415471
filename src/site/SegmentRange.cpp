/*
 * Sums the stated lengths of a list's media pieces and picks the pieces that cover a time range.
 * Both functions walk the pieces with the same IsInitSection test, so a piece numbered 0, or a
 * leading piece without a length, counts as an init section. PiecesCovering first lays the media
 * pieces on a timeline, recording where each starts. A second pass then copies the chosen pieces,
 * with the init sections they depend on, into a new list.
 */
#include "site/SegmentRange.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

bool IsInitSection(const SegmentPiece& piece, bool mediaSeen) {
    // Once a media piece has been seen, only number 0 marks an init section; a later piece without
    // a length is media and makes the duration unknown.
    return piece.number == 0 || (!mediaSeen && piece.seconds <= 0);
}

std::int64_t MicrosecondsOf(double seconds) {
    // Rounded to the nearest microsecond: 6.006 s gives 6006000.
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

} // namespace

std::int64_t SegmentListDurationUs(const SegmentList& list) {
    std::int64_t total = 0;
    bool mediaSeen = false;
    for (const SegmentPiece& piece : list.pieces) {
        if (IsInitSection(piece, mediaSeen)) continue;
        mediaSeen = true;
        if (!(piece.seconds > 0)) return -1;
        total += MicrosecondsOf(piece.seconds);
    }
    // A list made only of init sections has no duration, so the result is -1.
    return mediaSeen ? total : -1;
}

CoveringPieces PiecesCovering(const SegmentList& list, const TimeRange& range) {
    CoveringPieces covering;
    if (range.whole() || SegmentListDurationUs(list) < 0) {
        covering.list = list;
        return covering;
    }
    const std::int64_t fromUs = range.fromMs * 1000;
    const std::int64_t toUs = range.toMs < 0 ? -1 : range.toMs * 1000;
    // Each media piece's place in the timeline, then the first and last that the range touches.
    std::vector<std::int64_t> starts(list.pieces.size(), -1);
    std::int64_t at = 0;
    bool mediaSeen = false;
    std::ptrdiff_t first = -1;
    std::ptrdiff_t last = -1;
    std::ptrdiff_t previous = -1;
    bool pastEnd = false;
    for (std::size_t i = 0; i < list.pieces.size(); ++i) {
        const SegmentPiece& piece = list.pieces[i];
        if (IsInitSection(piece, mediaSeen)) continue;
        mediaSeen = true;
        starts[i] = at;
        const std::int64_t end = at + MicrosecondsOf(piece.seconds);
        const auto index = static_cast<std::ptrdiff_t>(i);
        if (pastEnd) {
            // The one after the range.
            last = index;
            break;
        }
        // The first piece ending after fromUs is the first one the range touches, and the piece
        // before it is taken too. With 6 s pieces and fromMs 13000, the third piece (12 to 18 s)
        // is touched, so first is the second (6 to 12 s).
        if (end > fromUs && first < 0) first = previous >= 0 ? previous : index;
        if (first >= 0) last = index;
        // Once a piece reaches toUs, the loop takes one more piece and stops. With 6 s pieces and
        // toMs 20000, the fourth piece (18 to 24 s) sets pastEnd and the fifth becomes last.
        if (toUs >= 0 && end >= toUs && first >= 0) pastEnd = true;
        previous = index;
        at = end;
    }
    // A range after the end keeps nothing; the caller refuses it before.
    if (first < 0) return covering;
    covering.startUs = starts[static_cast<std::size_t>(first)];
    covering.list.keyUrls = list.keyUrls;
    covering.list.problem = list.problem;
    // The init section in force at each kept piece goes before it, once.
    std::ptrdiff_t initInForce = -1;
    std::ptrdiff_t initWritten = -1;
    for (std::ptrdiff_t i = 0; i <= last; ++i) {
        const SegmentPiece& piece = list.pieces[static_cast<std::size_t>(i)];
        // starts is -1 exactly for init sections, so initInForce tracks the latest one seen,
        // including one that lies before first.
        if (starts[static_cast<std::size_t>(i)] < 0) {
            initInForce = i;
            continue;
        }
        if (i < first) continue;
        // initWritten stops the same init section from being copied again before each following
        // media piece.
        if (initInForce >= 0 && initInForce != initWritten) {
            covering.list.pieces.push_back(list.pieces[static_cast<std::size_t>(initInForce)]);
            initWritten = initInForce;
        }
        covering.list.pieces.push_back(piece);
        ++covering.list.segmentCount;
    }
    return covering;
}
