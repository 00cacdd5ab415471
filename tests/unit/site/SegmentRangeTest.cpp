// Only the segments a part needs: which pieces of an HLS playlist or a DASH fragment list cover
// a time range (with one more on each side and the init sections in force), and where the first
// of them starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/DashFragments.h"
#include "site/HlsPlaylist.h"
#include "site/SegmentRange.h"

namespace {

const std::string PlaylistUrl = "https://cdn.example/v/index.m3u8";

// Ten two-second segments s0..s9; the init section changes before s6.
std::string TenSegments() {
    std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MAP:URI=\"init1.mp4\"\n";
    for (int i = 0; i < 10; ++i) {
        if (i == 6) text += "#EXT-X-MAP:URI=\"init2.mp4\"\n";
        text += "#EXTINF:2.000,Part " + std::to_string(i) + "\ns" + std::to_string(i) + ".m4s\n";
    }
    return text + "#EXT-X-ENDLIST\n";
}

// The pieces' file names, in order.
std::vector<std::string> Names(const SegmentList& list) {
    std::vector<std::string> names;
    for (const SegmentPiece& piece : list.pieces)
        names.push_back(piece.url.substr(piece.url.rfind('/') + 1));
    return names;
}

using NameList = std::vector<std::string>;

TEST(SegmentRange, KeepsTheSegmentsThatCoverThePartAndOneOnEachSide) {
    const SegmentList list = ParseHlsPlaylist(TenSegments(), PlaylistUrl);
    ASSERT_EQ(list.problem, "");
    EXPECT_EQ(SegmentListDurationUs(list), 20000000);
    struct Case {
        const char* what;
        TimeRange range;
        NameList names;
        std::int64_t startUs;
    };
    const Case cases[] = {
        {"whole",
         {},
         {"init1.mp4", "s0.m4s", "s1.m4s", "s2.m4s", "s3.m4s", "s4.m4s", "s5.m4s", "init2.mp4",
          "s6.m4s", "s7.m4s", "s8.m4s", "s9.m4s"},
         0},
        {"inside", {5000, 7000}, {"init1.mp4", "s1.m4s", "s2.m4s", "s3.m4s", "s4.m4s"}, 2000000},
        {"at the start", {0, 1000}, {"init1.mp4", "s0.m4s", "s1.m4s"}, 0},
        {"on segment bounds", {4000, 6000}, {"init1.mp4", "s1.m4s", "s2.m4s", "s3.m4s"}, 2000000},
        {"to the end", {18000, -1}, {"init2.mp4", "s8.m4s", "s9.m4s"}, 16000000},
        {"across the init's change",
         {11000, 13000},
         {"init1.mp4", "s4.m4s", "s5.m4s", "init2.mp4", "s6.m4s", "s7.m4s"},
         8000000},
        {"from the start", {0, 3000}, {"init1.mp4", "s0.m4s", "s1.m4s", "s2.m4s"}, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const CoveringPieces covering = PiecesCovering(list, row.range);
        EXPECT_EQ(Names(covering.list), row.names);
        EXPECT_EQ(covering.startUs, row.startUs);
        // The numbers and the count stay those of the segments kept.
        int media = 0;
        for (const SegmentPiece& piece : covering.list.pieces) media += piece.number > 0 ? 1 : 0;
        EXPECT_EQ(covering.list.segmentCount, media);
    }
}

TEST(SegmentRange, LengthsFromTheManifestOrNoChoice) {
    // EXTINF: decimals, a title, a missing or damaged length.
    const std::string head = "#EXTM3U\n";
    const std::string end = "#EXT-X-ENDLIST\n";
    const SegmentList decimals =
        ParseHlsPlaylist(head + "#EXTINF:1.5,\na.ts\n#EXTINF:2.25,A title, with a comma\nb.ts\n" +
                             "#EXTINF:3,\nc.ts\n" + end,
                         PlaylistUrl);
    EXPECT_EQ(SegmentListDurationUs(decimals), 6750000);
    EXPECT_EQ(Names(PiecesCovering(decimals, {4000, 5000}).list), (NameList{"b.ts", "c.ts"}));
    EXPECT_EQ(PiecesCovering(decimals, {4000, 5000}).startUs, 1500000);
    for (const char* damaged :
         {"#EXTINF:abc,\n", "#EXTINF:-1,\n", "#EXTINF:1e3,\n", "#EXTINF:99999999,\n", ""}) {
        SCOPED_TRACE(damaged);
        const SegmentList list = ParseHlsPlaylist(
            head + "#EXTINF:2,\na.ts\n" + damaged + "b.ts\n#EXTINF:2,\nc.ts\n" + end, PlaylistUrl);
        ASSERT_EQ(list.problem, "");
        // A segment of unknown length: the part cannot be placed, so everything is fetched.
        EXPECT_EQ(SegmentListDurationUs(list), -1);
        const CoveringPieces covering = PiecesCovering(list, {4500, 5000});
        EXPECT_EQ(Names(covering.list), (NameList{"a.ts", "b.ts", "c.ts"}));
        EXPECT_EQ(covering.startUs, 0);
    }
}

TEST(SegmentRange, DashListsItsInitFirstWithoutALength) {
    const std::vector<StreamFragment> fragments = {
        {"", "init.mp4", 0}, {"", "c1.m4s", 2.0}, {"", "c2.m4s", 2.0}, {"", "c3.m4s", 2.0}};
    const SegmentList list = DashSegmentList(fragments, "https://cdn.example/dash/");
    EXPECT_EQ(SegmentListDurationUs(list), 6000000);
    const CoveringPieces covering = PiecesCovering(list, {4500, 5000});
    EXPECT_EQ(Names(covering.list), (NameList{"init.mp4", "c2.m4s", "c3.m4s"}));
    EXPECT_EQ(covering.startUs, 2000000);
    // A part after the end keeps nothing (the transfer refuses it before asking).
    EXPECT_TRUE(PiecesCovering(list, {7000, 8000}).list.pieces.empty());
}

} // namespace
