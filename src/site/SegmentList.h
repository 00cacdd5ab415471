// The pieces of a segmented stream (HLS or DASH), in the order they make one file: what to
// fetch, which bytes of it, and how to decrypt it. A value made by pure readers of manifests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// More pieces than this in one stream are refused (a day of one-second segments is 86,400; a
// 100-minute stream has a few thousand).
inline constexpr std::size_t SegmentListLimit = 50000;

// Why a stream that is still being recorded cannot be fetched: it has no end to fetch up to.
inline constexpr char LiveStreamReason[] =
    "the stream is live: only a finished recording can be fetched";

struct SegmentPiece {
    std::string url;
    // Only these bytes of the address (first to last, both counted); -1: the whole answer.
    std::int64_t rangeFirst = -1;
    std::int64_t rangeLast = -1;
    // The AES-128 key (an index into SegmentList::keyUrls) that the piece is encrypted with; -1:
    // the piece is in the clear.
    int key = -1;
    std::array<std::uint8_t, 16> iv{};
    // The media segment's number (1 for the first); 0 for an init section.
    int number = 0;
};

struct SegmentList {
    std::vector<SegmentPiece> pieces;
    std::vector<std::string> keyUrls;
    // Media segments among the pieces (init sections are not counted).
    int segmentCount = 0;
    // How long the segments play together as the manifest states it, in microseconds; 0 when it
    // does not state every segment's duration. Not part of what is fetched (nor of the hash).
    std::int64_t durationUs = 0;
    // Why the stream cannot be fetched, in a line for the user; empty when it can.
    std::string problem;
};

// A fingerprint of what the list fetches (addresses, ranges, keys, order): a resumed transfer
// continues a file only when the list is the same.
std::uint64_t SegmentListHash(const SegmentList& list);

// The address reference as seen from base (RFC 3986's resolution for http and https addresses:
// absolute, scheme-relative, absolute path, relative path, query only).
std::string ResolveAddress(const std::string& base, const std::string& reference);
