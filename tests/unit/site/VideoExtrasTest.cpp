/*
 * Checks how extractor JSON becomes a video's extras, and how a cover picture is picked and
 * recognised. ParseExtractorJson fills an ExtractedVideo. MakeStreamPlan carries its tags,
 * thumbnails and chapters into the plan's extras. ChooseCoverThumbnail picks one thumbnail by
 * size, and CoverKindOf tells a picture format from its leading bytes. The table tests name each
 * row with SCOPED_TRACE so that a failure points at its case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/CoverChoice.h"
#include "site/ExtractorJson.h"
#include "site/StreamPlan.h"

namespace {

TEST(VideoExtras, ReadsTagsThumbnailsAndChaptersIntoThePlan) {
    // The input mixes good and bad entries: an escaped non-ASCII title, a thumbnail with an
    // impossible width and a negative height, one with an empty url, an array element that is no
    // object, and a chapter with neither end nor title.
    const std::string json = R"({"id":"x","title":"\u65e5\u672c \u00c9t\u00e9",
        "uploader":"Up","channel":"Chan","upload_date":"20240229",
        "description":"one\ntwo","webpage_url":"https://site.example/w/x",
        "thumbnails":[{"url":"https://i.example/s.jpg","width":120,"height":90},
                      {"url":"https://i.example/b.jpg","width":1e300,"height":-4},
                      {"url":""}, "no object"],
        "chapters":[{"start_time":0,"end_time":2.5,"title":"Intro"},{"start_time":2.5}],
        "url":"https://cdn.example/v.mp4","protocol":"https"})";
    ExtractedVideo video;
    ASSERT_TRUE(ParseExtractorJson(json, &video));
    // The page address passed here and webpage_url in the JSON are the same string, so the source
    // check below holds whichever of the two the plan keeps.
    const StreamPlan plan = MakeStreamPlan(video, "https://site.example/w/x");
    const VideoExtras& extras = plan.extras;
    EXPECT_EQ(extras.tags.title, "\xE6\x97\xA5\xE6\x9C\xAC \xC3\x89t\xC3\xA9");
    EXPECT_EQ(extras.tags.artist, "Up");
    EXPECT_EQ(extras.tags.date, "20240229");
    EXPECT_EQ(extras.tags.description, "one\ntwo");
    EXPECT_EQ(extras.tags.source, "https://site.example/w/x");
    // Two of the four thumbnails are dropped: the one with an empty url and the plain string. The
    // one with bad sizes stays.
    ASSERT_EQ(extras.thumbnails.size(), 2u);
    EXPECT_EQ(extras.thumbnails[0].width, 120);
    // A size no picture has is no size.
    EXPECT_EQ(extras.thumbnails[1].width, 0);
    EXPECT_EQ(extras.thumbnails[1].height, 0);
    // A chapter with only start_time is kept; its end comes out below zero.
    ASSERT_EQ(extras.chapters.size(), 2u);
    EXPECT_EQ(extras.chapters[0].title, "Intro");
    EXPECT_DOUBLE_EQ(extras.chapters[1].startSeconds, 2.5);
    EXPECT_LT(extras.chapters[1].endSeconds, 0);
}

// With no uploader, channel fills the artist. release_date fills the date when upload_date is
// absent, and a lone thumbnail string becomes a one-element list. The extras are read straight
// from the parsed video, without a plan.
TEST(VideoExtras, TheChannelSpeaksWhenNoUploaderIsNamed) {
    ExtractedVideo video;
    ASSERT_TRUE(ParseExtractorJson(
        R"({"title":"t","channel":"Chan","release_date":"20200101","thumbnail":"https://i/t"})",
        &video));
    EXPECT_EQ(video.extras.tags.artist, "Chan");
    EXPECT_EQ(video.extras.tags.date, "20200101");
    ASSERT_EQ(video.extras.thumbnails.size(), 1u);
    EXPECT_EQ(video.extras.thumbnails[0].url, "https://i/t");
}

// One table row: the thumbnails offered and the url expected to win.
struct CoverRow {
    const char* name;
    std::vector<VideoThumbnail> thumbnails;
    const char* chosen; // nullptr: none
};

// The limit applies to the larger side: 1280 fits and 1400 does not, in either orientation. When
// none fits, the smallest wins. When none has a size, the last wins. An empty list gives null.
TEST(CoverChoice, TheLargestUpToTheLimit) {
    const std::vector<CoverRow> rows = {
        {"largest fitting", {{"a", 120, 90}, {"b", 1280, 720}, {"c", 1920, 1080}, {"d", 640, 480}},
         "b"},
        {"portrait counts its height", {{"a", 720, 1280}, {"b", 800, 1400}}, "a"},
        {"all too large: the smallest", {{"a", 3840, 2160}, {"b", 1920, 1080}}, "b"},
        {"no sizes: the last", {{"a", 0, 0}, {"b", 0, 0}}, "b"},
        {"none", {}, nullptr},
    };
    for (const CoverRow& row : rows) {
        SCOPED_TRACE(row.name);
        const VideoThumbnail* chosen = ChooseCoverThumbnail(row.thumbnails);
        if (row.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->url, row.chosen);
        }
    }
}

// Only the leading bytes decide. A RIFF container counts as WebP only with the WEBP form code. A
// signature cut short, empty input and null input are not pictures.
TEST(CoverChoice, ToldByTheFirstBytes) {
    const struct {
        std::string bytes;
        CoverKind kind;
    } rows[] = {
        {"\xFF\xD8\xFF\xE0", CoverKind::Jpeg},
        {"\x89PNG\r\n\x1A\n....", CoverKind::Png},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), CoverKind::Webp},
        {"GIF89a", CoverKind::Gif},
        {"<!DOCTYPE html>", CoverKind::NotAPicture},
        {std::string("RIFF\x10\0\0\0WAVE", 12), CoverKind::NotAPicture},
        {"\xFF\xD8", CoverKind::NotAPicture},
        {"", CoverKind::NotAPicture},
    };
    // Rows holding NUL bytes are built with an explicit length, so the size passed is the true
    // byte count and not the length up to the first NUL.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(CoverKindOf(reinterpret_cast<const unsigned char*>(row.bytes.data()),
                              row.bytes.size()),
                  row.kind);
    }
    // A null pointer with zero length is treated like empty input.
    EXPECT_EQ(CoverKindOf(nullptr, 0), CoverKind::NotAPicture);
}

} // namespace
