/*
 * Feeds JSON documents of the kind yt-dlp prints to ParseExtractorJson and checks the
 * ExtractedVideo it fills: the title, each format's codec flags, rates, height and request
 * headers, and the duration. A value of the wrong type or out of range reads as unknown instead of
 * failing the document. Text that is not one whole JSON object is refused. StreamRequestHeaders is
 * checked on its own for which header lines and cookie pairs it passes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/ExtractorJson.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ParseExtractorJson, ReadsTitleAndEveryFormat) {
    // The list has four entries but yields three formats: the string entry is skipped, and the
    // top-level url is not added while formats exist. A codec of "none" sets noVideo or noAudio; a
    // format that names neither codec sets neither flag.
    const std::string json = R"({"id":"x","title":"Caf\u00e9 & Co","formats":[
        {"url":"https://cdn.example/a.m4a","protocol":"https","vcodec":"none","acodec":"mp4a",
         "abr":129.5,"http_headers":{"User-Agent":"UA/1","Referer":"https://page.example/"}},
        {"url":"https://cdn.example/v.mp4","protocol":"https","vcodec":"avc1","acodec":"none",
         "height":720},
        {"url":"https://cdn.example/b.mp4","protocol":"https","height":360,"tbr":800,
         "cookies":"sid=42; Domain=.example; Path=/; Secure; Expires=1700000000"},
        "not an object"
    ],"url":"https://cdn.example/top.mp4"})";
    ExtractedVideo video;
    ASSERT_TRUE(ParseExtractorJson(json, &video));
    EXPECT_EQ(video.title, "Caf\xC3\xA9 & Co");
    ASSERT_EQ(video.formats.size(), 3u);
    EXPECT_TRUE(video.formats[0].noVideo);
    EXPECT_FALSE(video.formats[0].noAudio);
    EXPECT_DOUBLE_EQ(video.formats[0].audioKbps, 129.5);
    // In the order of the names: a JSON object keeps none of its own.
    EXPECT_EQ(video.formats[0].headers, (Lines{"Referer: https://page.example/", "User-Agent: UA/1"}));
    EXPECT_TRUE(video.formats[1].noAudio);
    EXPECT_EQ(video.formats[1].height, 720);
    EXPECT_EQ(video.formats[2].url, "https://cdn.example/b.mp4");
    EXPECT_FALSE(video.formats[2].noVideo);
    EXPECT_FALSE(video.formats[2].noAudio);
    EXPECT_DOUBLE_EQ(video.formats[2].totalKbps, 800);
    // Of the cookie string only the name=value pair survives; Domain, Path, Secure and Expires are
    // dropped.
    EXPECT_EQ(video.formats[2].headers, (Lines{"Cookie: sid=42"}));
}

// A height that is no picture's (negative, a fraction, beyond any screen, or too large for an
// int at all) reads as unknown.
TEST(ParseExtractorJson, AHeightThatIsNoPicturesIsUnknown) {
    for (const char* height : {"-5", "0.5", "2e6", "1e300", "\"720\""}) {
        SCOPED_TRACE(height);
        ExtractedVideo video;
        ASSERT_TRUE(ParseExtractorJson(std::string(R"({"formats":[{"url":"https://cdn.example/v.mp4",
            "protocol":"https","height":)") + height + "}]}", &video));
        ASSERT_EQ(video.formats.size(), 1u);
        EXPECT_EQ(video.formats[0].height, 0);
    }
}

TEST(ParseExtractorJson, ADocumentWithoutFormatsIsItsOwnStream) {
    ExtractedVideo video;
    ASSERT_TRUE(ParseExtractorJson(
        R"({"title":"Direct","url":"http://site.example/f.webm","ext":"webm","protocol":"http",
            "http_headers":{"Referer":"http://site.example/"}})",
        &video));
    ASSERT_EQ(video.formats.size(), 1u);
    EXPECT_EQ(video.formats[0].url, "http://site.example/f.webm");
    EXPECT_EQ(video.formats[0].headers, (Lines{"Referer: http://site.example/"}));

    // The same ExtractedVideo is parsed into again, and its formats end up empty, so the earlier
    // call's stream is not kept.
    ASSERT_TRUE(ParseExtractorJson(R"({"title":"Nothing"})", &video));
    EXPECT_TRUE(video.formats.empty());
    EXPECT_EQ(video.title, "Nothing");
}

TEST(ParseExtractorJson, APageWithOneVideoElementKeepsThePageTitle) {
    ExtractedVideo video;
    ASSERT_TRUE(ParseExtractorJson(
        R"j({"title":"Today Clip (1)","extractor_key":"HTML5MediaEmbed"})j", &video));
    // Only the " (1)" suffix is dropped, and only for the HTML5MediaEmbed extractor: "(2)" stays,
    // and so does "(1)" from Generic.
    EXPECT_EQ(video.title, "Today Clip");
    ASSERT_TRUE(ParseExtractorJson(
        R"j({"title":"Today Clip (2)","extractor_key":"HTML5MediaEmbed"})j", &video));
    EXPECT_EQ(video.title, "Today Clip (2)");
    ASSERT_TRUE(ParseExtractorJson(R"j({"title":"Part (1)","extractor_key":"Generic"})j", &video));
    EXPECT_EQ(video.title, "Part (1)");
}

// The length a stream without one of its own is judged by: only a plausible figure counts.
TEST(ParseExtractorJson, ReadsThePlausibleDurationOnly) {
    const struct {
        const char* duration;
        std::int64_t us;
    } rows[] = {
        {"2", 2000000},   {"12.5", 12500000}, {"0", -1},      {"-3", -1},
        {"\"10\"", -1}, {"1e300", -1},      {"null", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.duration);
        ExtractedVideo video;
        ASSERT_TRUE(ParseExtractorJson(
            std::string(R"({"title":"T","url":"http://a.example/f.mp4","duration":)") +
                row.duration + "}",
            &video));
        // Seconds become microseconds, so 12.5 gives 12500000. Zero, negative, quoted, huge and
        // null durations all give -1.
        EXPECT_EQ(video.durationUs, row.us);
    }
}

TEST(ParseExtractorJson, DamagedDocumentsAreRefused) {
    // The refused inputs are an empty text, cut documents, a top level that is not an object, an
    // object followed by more text, and bytes that are no JSON.
    for (const char* json : {"", "{", "{\"title\":\"cut", "[1,2]", "\"text\"", "null",
                             "{\"title\":\"a\"} trailing", "\xff\xfe"}) {
        SCOPED_TRACE(json);
        ExtractedVideo video;
        EXPECT_FALSE(ParseExtractorJson(json, &video));
    }
}

TEST(StreamRequestHeaders, KeepsWhatIsSafeToSend) {
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"User-Agent", "Mozilla/5.0"},
        {"Accept-Encoding", "gzip"},
        {"range", "bytes=0-"},
        {"Host", "evil.example"},
        {"Referer", "https://p.example/\r\nX-Injected: 1"},
        {"Bad Name", "x"},
        {"Bad:Name", "x"},
        {"", "x"},
        {"Accept", "*/*"},
    };
    // Dropped are Accept-Encoding, Host and the lower-case range, a value holding CR LF, and names
    // that are empty or contain a space or colon. The kept headers stay in their given order, and
    // the cookie pairs follow as one Cookie line without Path and HttpOnly.
    EXPECT_EQ(StreamRequestHeaders(headers, "a=1; Path=/; b=2; HttpOnly"),
              (Lines{"User-Agent: Mozilla/5.0", "Accept: */*", "Cookie: a=1; b=2"}));
    // A Cookie header already given wins, and the cookie string is not added. A cookie string with
    // no pair, or with CR LF in it, gives no line at all.
    EXPECT_EQ(StreamRequestHeaders({{"Cookie", "c=3"}}, "a=1"), (Lines{"Cookie: c=3"}));
    EXPECT_EQ(StreamRequestHeaders({}, "Domain=.x; Path=/"), Lines{});
    EXPECT_EQ(StreamRequestHeaders({}, "a=1\r\nEvil: 1"), Lines{});
}

} // namespace
