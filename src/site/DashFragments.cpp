/*
 * Turns the extractor's DASH fragments into a SegmentList of numbered pieces, each with a full
 * address, its byte range and its length in seconds. A fragment without an address rejects the
 * whole list, as does an empty or oversized one.
 */
#include "site/DashFragments.h"

SegmentList DashSegmentList(const std::vector<StreamFragment>& fragments,
                            const std::string& baseUrl) {
    SegmentList list;
    // An empty fragment list is reported as a problem, not returned as a list of zero pieces.
    if (fragments.empty()) {
        list.problem = "the stream lists no segments";
        return list;
    }
    if (fragments.size() > SegmentListLimit) {
        list.problem = "the stream has more than " + std::to_string(SegmentListLimit) + " segments";
        return list;
    }
    list.pieces.reserve(fragments.size());
    for (const StreamFragment& fragment : fragments) {
        SegmentPiece piece;
        if (!fragment.url.empty()) {
            piece.url = fragment.url;
        } else if (!fragment.path.empty() && !baseUrl.empty()) {
            piece.url = ResolveAddress(baseUrl, fragment.path);
        } else {
            // Resetting drops the pieces and the count gathered so far, so a failed list carries
            // only the problem.
            list = SegmentList{};
            list.problem = "a segment of the stream has no address";
            return list;
        }
        piece.rangeFirst = fragment.rangeFirst;
        piece.rangeLast = fragment.rangeLast;
        // The comparison is false for NaN, so negative, zero and NaN durations all become 0.
        piece.seconds = fragment.seconds > 0 ? fragment.seconds : 0;
        // Numbering starts at 1: the third fragment gets 3, and segmentCount ends equal to the
        // number of pieces.
        piece.number = ++list.segmentCount;
        list.pieces.push_back(std::move(piece));
    }
    return list;
}
