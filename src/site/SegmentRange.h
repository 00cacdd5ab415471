// Only the segments a part of the video needs: a segmented stream's pieces chosen by the time
// they cover, so that a minute of a long recording is a minute's transfer.
#pragma once

#include <cstdint>

#include "entries/TimeRange.h"
#include "site/SegmentList.h"

// How long the media pieces of list play, in microseconds; -1 when a piece's length is unknown.
// Leading pieces without a length are taken as init sections (DASH lists its init first).
std::int64_t SegmentListDurationUs(const SegmentList& list);

struct CoveringPieces {
    SegmentList list;
    // Where the first media piece kept starts in the stream's timeline.
    std::int64_t startUs = 0;
};

// The pieces of list that cover range, with one more on each side (a manifest's lengths may be
// rounded, and the picture before a cut may lean on the segment before), and the init sections
// those need. The whole list (startUs 0) for a whole range, or when the lengths are not all
// known. Numbers, keys and IVs stay as the list gave them.
CoveringPieces PiecesCovering(const SegmentList& list, const TimeRange& range);
