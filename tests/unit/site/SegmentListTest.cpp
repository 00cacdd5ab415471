// The readers of segmented streams: HLS media playlists and DASH fragment lists as tables of
// cases, and addresses resolved against a manifest's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "site/DashFragments.h"
#include "site/HlsPlaylist.h"
#include "site/SegmentRange.h"

namespace {

// The token in this address's query must not reach resolved segments: the first table row expects
// seg0.ts to resolve to .../video/720/seg0.ts with no query, while a segment's own query
// (../480/seg3.ts?x=1) is kept.
const std::string PlaylistUrl = "https://cdn.example/video/720/index.m3u8?token=1";

// A piece in a line: "<number> <url> [first-last] [key <url> iv <last byte of IV>]".
std::string Describe(const SegmentList& list, const SegmentPiece& piece) {
    // Gives one line per piece in the format above. Number 0 is what the tables expect for init
    // sections, so they stand apart from media segments counted from 1.
    std::string text = std::to_string(piece.number) + " " + piece.url;
    // A negative rangeFirst means the piece is the whole address; otherwise the range is printed
    // inclusive at both ends.
    if (piece.rangeFirst >= 0)
        text += " " + std::to_string(piece.rangeFirst) + "-" + std::to_string(piece.rangeLast);
    // key is an index into list.keyUrls, and negative means clear. Only the last IV byte is
    // printed, plus "+" when the first byte is nonzero. This is how the AES row tells a tag's IV
    // (first byte 80, last byte AB, printed "171+") from one built from the media sequence number
    // ("7", "8").
    if (piece.key >= 0)
        text += " key " + list.keyUrls.at(static_cast<std::size_t>(piece.key)) + " iv " +
                std::to_string(piece.iv[15]) + (piece.iv[0] != 0 ? "+" : "");
    return text;
}

// Turns the whole list into comparable strings so that one EXPECT_EQ shows every mismatched piece
// at once.
std::vector<std::string> Pieces(const SegmentList& list) {
    std::vector<std::string> lines;
    for (const SegmentPiece& piece : list.pieces) lines.push_back(Describe(list, piece));
    return lines;
}

// pieces lists init sections and media segments in playlist order, while segments counts only
// media segments (the init row has five pieces but 3 segments). On a non-empty problem both are
// expected empty or zero.
struct PlaylistRow {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
    int segments;
    std::string problem;
};

TEST(HlsPlaylist, ReadsWhatEachTagSays) {
    // The shared header and ENDLIST keep the rows from being refused as live streams or as no
    // playlist.
    const std::string head = "#EXTM3U\n#EXT-X-VERSION:6\n#EXT-X-TARGETDURATION:2\n";
    const std::string end = "#EXT-X-ENDLIST\n";
    // Byte ranges trace as follows: "1000@0" gives 0-999, "500" with no offset continues after the
    // previous range's end to give 1000-1499, and "20@4000" gives 4000-4019. With MEDIA-SEQUENCE 7
    // and no IV, a gets IV 7 and b gets 8. METHOD=NONE clears the key for d.
    const PlaylistRow rows[] = {
        {"relative, absolute-path and absolute addresses",
         head + "#EXTINF:1.0,\nseg0.ts\n#EXTINF:1.0,\n/other/seg1.ts\n#EXTINF:1.0,\n"
                "http://elsewhere.example/seg2.ts\n#EXTINF:1.0,\n../480/seg3.ts?x=1\n" + end,
         {"1 https://cdn.example/video/720/seg0.ts", "2 https://cdn.example/other/seg1.ts",
          "3 http://elsewhere.example/seg2.ts", "4 https://cdn.example/video/480/seg3.ts?x=1"},
         4, ""},
        {"byte ranges with and without an offset",
         head + "#EXTINF:1,\n#EXT-X-BYTERANGE:1000@0\nall.ts\n#EXTINF:1,\n#EXT-X-BYTERANGE:500\n"
                "all.ts\n#EXTINF:1,\n#EXT-X-BYTERANGE:20@4000\nall.ts\n" + end,
         {"1 https://cdn.example/video/720/all.ts 0-999",
          "2 https://cdn.example/video/720/all.ts 1000-1499",
          "3 https://cdn.example/video/720/all.ts 4000-4019"},
         3, ""},
        {"an init section before the first segment, and again where it changes",
         head + "#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:1,\na.m4s\n#EXTINF:1,\nb.m4s\n"
                "#EXT-X-DISCONTINUITY\n#EXT-X-MAP:URI=\"init2.mp4\",BYTERANGE=\"700@10\"\n"
                "#EXTINF:1,\nc.m4s\n" + end,
         {"0 https://cdn.example/video/720/init.mp4", "1 https://cdn.example/video/720/a.m4s",
          "2 https://cdn.example/video/720/b.m4s", "0 https://cdn.example/video/720/init2.mp4 10-709",
          "3 https://cdn.example/video/720/c.m4s"},
         3, ""},
        {"AES-128: the IV from the media sequence number, then from the tag, then clear",
         "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:7\n#EXT-X-KEY:METHOD=AES-128,URI=\"k1.key\"\n"
         "#EXTINF:1,\na.ts\n#EXTINF:1,\nb.ts\n"
         "#EXT-X-KEY:METHOD=AES-128,URI=\"https://keys.example/k2\",IV=0x800000000000000000000000000000AB\n"
         "#EXTINF:1,\nc.ts\n#EXT-X-KEY:METHOD=NONE\n#EXTINF:1,\nd.ts\n" + end,
         {"1 https://cdn.example/video/720/a.ts key https://cdn.example/video/720/k1.key iv 7",
          "2 https://cdn.example/video/720/b.ts key https://cdn.example/video/720/k1.key iv 8",
          "3 https://cdn.example/video/720/c.ts key https://keys.example/k2 iv 171+",
          "4 https://cdn.example/video/720/d.ts"},
         4, ""},
        {"a byte-order mark, CR LF line ends and unknown tags",
         "\xEF\xBB\xBF#EXTM3U\r\n#EXT-X-INDEPENDENT-SEGMENTS\r\n#EXTINF:1,\r\na.ts\r\n" + end,
         {"1 https://cdn.example/video/720/a.ts"}, 1, ""},
        {"no end: a live stream", head + "#EXTINF:1,\na.ts\n", {}, 0, LiveStreamReason},
        {"a master playlist",
         "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nindex.m3u8?token=1\n",
         {}, 0, "the playlist lists other playlists instead of segments"},
        {"not a playlist", "<html>gone</html>", {}, 0, "the playlist is no HLS playlist"},
        {"sample encryption",
         head + "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k\"\n#EXTINF:1,\na.ts\n" + end, {}, 0,
         "the stream is encrypted in a way that cannot be read (SAMPLE-AES)"},
        {"a key without an address", head + "#EXT-X-KEY:METHOD=AES-128\n#EXTINF:1,\na.ts\n" + end,
         {}, 0, "the stream's key has no address"},
        {"a damaged IV",
         head + "#EXT-X-KEY:METHOD=AES-128,URI=\"k\",IV=0xZZ\n#EXTINF:1,\na.ts\n" + end, {}, 0,
         "the stream's key has a damaged IV"},
        {"a damaged byte range", head + "#EXT-X-BYTERANGE:ten@0\na.ts\n" + end, {}, 0,
         "a segment's byte range is damaged"},
        {"no segments at all", head + end, {}, 0, "the playlist holds no segments"},
    };
    // SCOPED_TRACE names the failing row, since all rows share the same three expectations.
    for (const PlaylistRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SegmentList list = ParseHlsPlaylist(row.text, PlaylistUrl);
        EXPECT_EQ(list.problem, row.problem);
        EXPECT_EQ(Pieces(list), row.pieces);
        EXPECT_EQ(list.segmentCount, row.segments);
    }
}

// The playlist's own durations spare the conversion a probe of the file; one segment without
// a readable duration leaves the sum unknown (-1) rather than short.
TEST(HlsPlaylist, AddsUpTheSegmentsDurations) {
    // The first row sums to 1.5 s + 2 s + 1.9 µs, which gives 3500002 µs, so a fraction of a
    // microsecond is rounded. Two 4.004 s segments give 8008000 µs, and the init section adds
    // nothing.
    const struct {
        const char* name;
        std::string body;
        std::int64_t durationUs;
    } rows[] = {
        {"decimals, whole seconds and titles",
         "#EXTINF:1.5,\na.ts\n#EXTINF:2,first\nb.ts\n#EXTINF:0.0000019,x,y\nc.ts\n", 3500002},
        {"an init section counts nothing",
         "#EXT-X-MAP:URI=\"i.mp4\"\n#EXTINF:4.004,\na.m4s\n#EXTINF:4.004,\nb.m4s\n", 8008000},
        {"a segment without a duration", "#EXTINF:1,\na.ts\nb.ts\n", -1},
        {"a damaged duration", "#EXTINF:1,\na.ts\n#EXTINF:-1,\nb.ts\n", -1},
        {"more seconds than any stream lasts", "#EXTINF:12345678,\na.ts\n", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every body is wrapped in a header and ENDLIST so that only the duration varies, and the
        // list must parse without a problem even when the sum is unknown.
        const SegmentList list =
            ParseHlsPlaylist("#EXTM3U\n" + row.body + "#EXT-X-ENDLIST\n", PlaylistUrl);
        EXPECT_EQ(list.problem, "");
        EXPECT_EQ(SegmentListDurationUs(list), row.durationUs);
    }
}

TEST(HlsPlaylist, TooManySegmentsAreRefusedWithoutReadingThemAll) {
    std::string text = "#EXTM3U\n";
    // With i running to SegmentListLimit inclusive, this yields one segment over the limit.
    for (std::size_t i = 0; i <= SegmentListLimit; ++i) text += "#EXTINF:1,\ns.ts\n";
    text += "#EXT-X-ENDLIST\n";
    const SegmentList list = ParseHlsPlaylist(text, PlaylistUrl);
    EXPECT_EQ(list.problem, "the stream has more than 50000 segments");
    // Over the limit nothing is kept, not a truncated list.
    EXPECT_TRUE(list.pieces.empty());
}

// Fragments are given as {url, path, seconds} or with a byte range added. A path is resolved below
// the base address and a full url is taken as it stands. Unlike an HLS init section, the DASH init
// fragment is numbered 1 and counted, giving 4 segments.
TEST(DashFragments, PathsBelowTheBaseAddressAndRanges) {
    std::vector<StreamFragment> fragments = {
        {"", "init.mp4", 0},
        {"", "chunk-1.m4s", 2.0},
        {"https://other.example/chunk-2.m4s", "", 2.0},
    };
    // The range 100-199 is carried through to the piece unchanged.
    fragments.push_back({"https://cdn.example/whole.mp4", "", 2.0, 100, 199});
    const SegmentList list = DashSegmentList(fragments, "https://cdn.example/dash/a/");
    EXPECT_EQ(list.problem, "");
    EXPECT_EQ(Pieces(list), (std::vector<std::string>{
                                "1 https://cdn.example/dash/a/init.mp4",
                                "2 https://cdn.example/dash/a/chunk-1.m4s",
                                "3 https://other.example/chunk-2.m4s",
                                "4 https://cdn.example/whole.mp4 100-199"}));
    EXPECT_EQ(list.segmentCount, 4);

    // With an empty base, a fragment that has only a path has no address at all.
    EXPECT_EQ(DashSegmentList({{"", "x.m4s", 1}}, "").problem,
              "a segment of the stream has no address");
    EXPECT_EQ(DashSegmentList({}, "https://cdn.example/").problem, "the stream lists no segments");
    // One fragment over the limit fails with the same message as the HLS parser.
    const std::vector<StreamFragment> many(SegmentListLimit + 1, StreamFragment{"", "s", 1});
    EXPECT_EQ(DashSegmentList(many, "https://cdn.example/").problem,
              "the stream has more than 50000 segments");
}

// The base's query is dropped. ".." above the root stops at the root, a scheme-relative reference
// takes the base's scheme, and a base with no path gains "/".
TEST(SegmentList, AddressesResolveAgainstTheManifest) {
    const struct {
        const char* base;
        const char* reference;
        const char* resolved;
    } rows[] = {
        {"https://a.example/x/y/list.m3u8", "s.ts", "https://a.example/x/y/s.ts"},
        {"https://a.example/x/y/list.m3u8?q=1", "../s.ts", "https://a.example/x/s.ts"},
        {"https://a.example/x/list.m3u8", "/abs/s.ts", "https://a.example/abs/s.ts"},
        {"https://a.example/x/list.m3u8", "//b.example/s.ts", "https://b.example/s.ts"},
        {"https://a.example/x/list.m3u8", "http://b.example/s.ts", "http://b.example/s.ts"},
        {"https://a.example/x/list.m3u8", "./s.ts?t=2", "https://a.example/x/s.ts?t=2"},
        {"https://a.example:8443", "s.ts", "https://a.example:8443/s.ts"},
        {"https://a.example/x/list.m3u8", "../../../s.ts", "https://a.example/s.ts"},
        // Another scheme stays what it is; the transfer refuses it like any request.
        {"https://a.example/x/list.m3u8", "file:///etc/passwd", "file:///etc/passwd"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ResolveAddress(row.base, row.reference), row.resolved)
            << row.base << " + " << row.reference;
}

TEST(SegmentList, TheHashTellsAChangedListApart) {
    const std::string text = "#EXTM3U\n#EXTINF:1,\na.ts\n#EXTINF:1,\nb.ts\n#EXT-X-ENDLIST\n";
    const SegmentList list = ParseHlsPlaylist(text, PlaylistUrl);
    // The same text parsed twice must hash alike.
    EXPECT_EQ(SegmentListHash(list), SegmentListHash(ParseHlsPlaylist(text, PlaylistUrl)));
    // The four variants are a renamed segment, a dropped segment, swapped order, and an added key.
    // The last shows the key is part of the hash, not just the addresses.
    const std::string changed[] = {
        "#EXTM3U\n#EXTINF:1,\na.ts\n#EXTINF:1,\nc.ts\n#EXT-X-ENDLIST\n",
        "#EXTM3U\n#EXTINF:1,\na.ts\n#EXT-X-ENDLIST\n",
        "#EXTM3U\n#EXTINF:1,\nb.ts\n#EXTINF:1,\na.ts\n#EXT-X-ENDLIST\n",
        "#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\n#EXTINF:1,\na.ts\n#EXTINF:1,\nb.ts\n"
        "#EXT-X-ENDLIST\n",
    };
    for (const std::string& other : changed)
        EXPECT_NE(SegmentListHash(list), SegmentListHash(ParseHlsPlaylist(other, PlaylistUrl)))
            << other;
}

} // namespace
