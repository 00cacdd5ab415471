/*
 * Tests ParseStreamProbe, which turns a probe answer into an InputStreams list. The answer has one
 * line per stream, with key=value fields separated by |. The tests also cover first() lookups and
 * StreamProbeArguments. Each table row holds the answer text and the expected streams in order.
 * Every field of every stream is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/InputStreams.h"

namespace {

struct StreamRow {
    const char* name;
    const char* answer;
    std::vector<InputStream> expected;
};

// A frame rate is a fraction, so 30000/1001 is about 29.97, while 0/0 and 25/0 give 0. A 64:45
// aspect ratio clears squarePixels, but N/A and 0:1 leave it true. Values that are N/A or negative
// stay 0. Field order, unknown keys, fields without "=", carriage returns and blank lines are all
// tolerated.
const StreamRow StreamTable[] = {
    {"picture and sound",
     "codec_name=h264|codec_type=video|width=1280|height=720|sample_aspect_ratio=1:1|"
     "avg_frame_rate=30000/1001|bit_rate=2500000\n"
     "codec_name=aac|codec_type=audio|sample_aspect_ratio=N/A|avg_frame_rate=0/0|"
     "bit_rate=128000\n",
     {{"video", "h264", 1280, 720, true, 30000.0 / 1001, 2500000},
      {"audio", "aac", 0, 0, true, 0, 128000}}},
    {"wide pixels",
     "codec_type=video|codec_name=mpeg2video|width=720|height=576|"
     "sample_aspect_ratio=64:45\n",
     {{"video", "mpeg2video", 720, 576, false, 0, 0}}},
    {"unknown pixel shape is square",
     "codec_type=video|sample_aspect_ratio=0:1\n",
     {{"video", "", 0, 0, true, 0, 0}}},
    {"not a number stays unknown",
     "codec_type=audio|codec_name=opus|bit_rate=N/A|width=-5|avg_frame_rate=25/0\n",
     {{"audio", "opus", 0, 0, true, 0, 0}}},
    {"carriage returns and blank lines",
     "codec_type=audio|codec_name=mp3\r\n\r\n",
     {{"audio", "mp3", 0, 0, true, 0, 0}}},
    {"unknown keys and fields without a value are left alone",
     "codec_type=audio|profile=LC|garbage|codec_name=aac",
     {{"audio", "aac", 0, 0, true, 0, 0}}},
    {"no stream", "", {}},
};

TEST(ParseStreamProbe, ReadsEveryFieldOfEveryStream) {
    for (const StreamRow& row : StreamTable) {
        SCOPED_TRACE(row.name);
        const InputStreams streams = ParseStreamProbe(row.answer);
        // known must be true for every row, including the empty answer that lists no stream.
        EXPECT_TRUE(streams.known);
        ASSERT_EQ(streams.streams.size(), row.expected.size());
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            const InputStream& have = streams.streams[i];
            const InputStream& want = row.expected[i];
            EXPECT_EQ(have.type, want.type);
            EXPECT_EQ(have.codec, want.codec);
            EXPECT_EQ(have.width, want.width);
            EXPECT_EQ(have.height, want.height);
            EXPECT_EQ(have.squarePixels, want.squarePixels);
            // A double comparison allows for rounding in the divided rate.
            EXPECT_DOUBLE_EQ(have.frameRate, want.frameRate);
            EXPECT_EQ(have.bitRate, want.bitRate);
        }
    }
}

TEST(ParseStreamProbe, FirstFindsTheFirstStreamOfAType) {
    const InputStreams streams =
        ParseStreamProbe("codec_type=audio|codec_name=mp3\ncodec_type=video|codec_name=png\n"
                         "codec_type=video|codec_name=h264\n");
    ASSERT_NE(streams.first("video"), nullptr);
    // first returns the earliest stream of the type in answer order, so png wins over h264. It
    // returns nullptr when no stream has that type.
    EXPECT_EQ(streams.first("video")->codec, "png");
    EXPECT_EQ(streams.first("audio")->codec, "mp3");
    EXPECT_EQ(streams.first("subtitle"), nullptr);
}

TEST(StreamProbeArguments, AskForOneCompactLinePerStreamOfASafePath) {
    // As with the duration probe, a relative name starting with "-" gets a "./" prefix and comes
    // last, right after "-i".
    const std::vector<std::string> arguments = StreamProbeArguments("ffprobe", "-in.mp4");
    ASSERT_GE(arguments.size(), 3u);
    EXPECT_EQ(arguments.front(), "ffprobe");
    EXPECT_EQ(arguments.back(), "./-in.mp4");
    EXPECT_EQ(arguments[arguments.size() - 2], "-i");
}

} // namespace
