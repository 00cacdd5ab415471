/*
 * Tests the choice of one stream for a wanted picture height or sound bit rate, and the test that
 * tells a single HTTP file from playlists and fragments. Stream() builds a StreamFormat from a
 * short word, and Mp4Need adds codec prefixes that can be copied without conversion. Each
 * ChoiceTable row gives the index ChooseStream must return, or -1 when nothing qualifies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/StreamChoice.h"

namespace {

// A stream in one word: "h360" picture and sound 360 lines high, "v720" picture only, "a128"
// sound only at 128 kbit/s, "u" picture and sound of unknown size; a suffix ":hls" or ":dash"
// names another protocol, ":noaddr" leaves the address out, ":avc" gives it H.264 and AAC,
// ":vp9" VP9 and Opus.
StreamFormat Stream(const std::string& word) {
    StreamFormat format;
    // Without a colon, npos makes substr take the whole word and extra stays empty.
    const std::size_t colon = word.find(':');
    const std::string kind = word.substr(0, colon);
    const std::string extra = colon == std::string::npos ? "" : word.substr(colon + 1);
    // The address is built from the kind, so streams of equal kind get equal addresses.
    format.url = extra == "noaddr" ? "" : "https://cdn.example.net/" + kind;
    if (extra == "avc") {
        format.videoCodec = "avc1.64001F";
        format.audioCodec = "mp4a.40.2";
    } else if (extra == "vp9") {
        format.videoCodec = "vp09.00.40.08";
        format.audioCodec = "opus";
    }
    // Any suffix other than hls or dash leaves the protocol as plain https.
    format.protocol = extra == "hls" ? "m3u8_native" : extra == "dash" ? "http_dash_segments" : "https";
    // "u" has no digits and yields 0, which leaves height and kbps at their defaults and so
    // unknown.
    const int number = kind.size() > 1 ? std::stoi(kind.substr(1)) : 0;
    if (kind[0] == 'h') format.height = number;
    if (kind[0] == 'v') {
        format.height = number;
        format.noAudio = true;
    }
    if (kind[0] == 'a') {
        format.audioKbps = number;
        format.noVideo = true;
    }
    return format;
}

// Only the height and the copyable lists are set, so rows using it differ from {720} only by the
// codec preference.
StreamNeed Mp4Need(int height) {
    StreamNeed need;
    need.height = height;
    need.copyableVideo = {"avc1", "h264"};
    need.copyableAudio = {"mp4a", "aac"};
    return need;
}

// expected is an index into streams, or -1. A brace need such as {240} sets only the height, and
// {0, true, 128} asks for sound at 128 kbit/s, as the row names show.
struct ChoiceRow {
    const char* name;
    std::vector<std::string> streams; // worst first
    StreamNeed need;
    int expected;
};

// The rows trace each rule. For 240 lines from 144/360/720 the pick is 360 (index 1). With every
// stream too small the tallest wins wherever it sits. Between equal heights the lower index wins.
// A copyable codec wins only at the height the size rule already picks (the last row with {720}
// picks index 0).
const ChoiceRow ChoiceTable[] = {
    {"smallest at least the frame height", {"h144", "h240", "h360", "h720"}, {240}, 1},
    {"between sizes: the next larger", {"h144", "h360", "h720"}, {240}, 1},
    {"all too small: the largest", {"h144", "h180"}, {480}, 1},
    {"largest when all too small, in any order", {"h180", "h144"}, {480}, 0},
    {"picture-only streams never", {"v240", "h720", "v1080"}, {240}, 1},
    {"sound-only streams never for pictures", {"a128", "h360"}, {240}, 1},
    {"playlists and fragments never", {"h240:hls", "h240:dash", "h1080"}, {240}, 2},
    {"a stream without an address never", {"h240:noaddr", "h480"}, {240}, 1},
    {"nothing usable", {"h240:hls", "v480", "a128"}, {240}, -1},
    {"no streams", {}, {240}, -1},
    {"unknown sizes: the extractor's best", {"u", "u"}, {240}, 1},
    {"known size wins over unknown", {"u", "h360", "u"}, {240}, 1},
    {"equal heights: the lower rank", {"h360", "h360", "h720"}, {240}, 0},
    {"sound: smallest at least the bit rate", {"a48", "a128", "a160", "h360"}, {0, true, 128}, 1},
    {"sound: all too small, the largest", {"a48", "a64", "h360"}, {0, true, 128}, 1},
    {"sound: none alone, the smallest with both", {"h720", "h144", "h360"}, {0, true, 128}, 1},
    {"sound: nothing usable", {"v240", "a128:hls"}, {0, true, 128}, -1},
    {"copyable codecs win at the chosen height", {"h720:vp9", "h720:avc", "h1080:avc"},
     Mp4Need(720), 1},
    {"copyable codecs win also above every other", {"h480", "h1080", "h1080:avc"}, Mp4Need(720), 2},
    {"a taller copyable stream loses", {"h720:vp9", "h1080:avc"}, Mp4Need(720), 0},
    {"a smaller copyable stream loses", {"h480:avc", "h720:vp9"}, Mp4Need(720), 1},
    {"no preference: the lower rank", {"h720:vp9", "h720:avc"}, {720}, 0},
};

TEST(ChooseStream, FollowsTheSizeRule) {
    for (const ChoiceRow& row : ChoiceTable) {
        SCOPED_TRACE(row.name);
        std::vector<StreamFormat> formats;
        for (const std::string& word : row.streams) formats.push_back(Stream(word));
        EXPECT_EQ(ChooseStream(formats, row.need), row.expected);
    }
}

// An empty protocol is accepted only with an http(s) address, and an empty address is always
// refused.
TEST(IsSingleFileHttp, HttpAndHttpsFilesOnly) {
    struct Row {
        const char* url;
        const char* protocol;
        bool expected;
    } rows[] = {
        {"https://a.example/v.mp4", "https", true},
        {"http://a.example/v.mp4", "http", true},
        {"http://a.example/v.mp4", "", true},
        {"https://a.example/v.m3u8", "m3u8", false},
        {"https://a.example/v.mpd", "http_dash_segments", false},
        {"rtmp://a.example/v", "rtmp", false},
        {"ftp://a.example/v.mp4", "", false},
        {"", "https", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        StreamFormat format;
        format.url = row.url;
        format.protocol = row.protocol;
        EXPECT_EQ(IsSingleFileHttp(format), row.expected);
    }
}

} // namespace
