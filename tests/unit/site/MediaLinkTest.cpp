/*
 * Checks that HasMediaExtension and MediaLinkTitle agree, for each address in one table, on
 * whether the last path segment ends in a media extension and what title it gives, and that
 * IsMediaContentType accepts the audio and video types tried and rejects the rest.
 */
#include <gtest/gtest.h>

#include "site/MediaLink.h"

namespace {

struct LinkRow {
    const char* address;
    bool media;
    const char* title;
};

// Query and fragment are ignored, "%20" decodes to a blank, extension case does not matter
// ("WebM"), only the last extension is cut ("archive.tar"), and a host suffix or a bare ".mp4"
// never counts as media.
const LinkRow LinkTable[] = {
    {"https://cdn.example.org/films/clip.mp4", true, "clip"},
    {"http://example.org/a/Holiday%20Film.WebM?x=1#t=3", true, "Holiday Film"},
    {"https://example.org/song.mp3", true, "song"},
    {"https://example.org/archive.tar.flac", true, "archive.tar"},
    {"https://example.org/watch?v=clip.mp4", false, "watch"},
    {"https://example.org/page.html", false, "page"},
    {"https://example.org/", false, ""},
    {"https://example.org", false, ""},
    {"https://example.mp4/", false, ""},
    {"https://example.org/.mp4", false, ".mp4"},
    {"https://example.org/mp4", false, "mp4"},
};

TEST(MediaLink, ExtensionAndTitle) {
    for (const LinkRow& row : LinkTable) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(HasMediaExtension(row.address), row.media);
        EXPECT_EQ(MediaLinkTitle(row.address), row.title);
    }
}

// Leading blanks, upper case and parameters after ";" are accepted; "videos" without a slash,
// empty text and null all give false.
TEST(MediaLink, ContentTypes) {
    EXPECT_TRUE(IsMediaContentType("video/mp4"));
    EXPECT_TRUE(IsMediaContentType("Audio/MPEG; charset=binary"));
    EXPECT_TRUE(IsMediaContentType(" video/webm"));
    EXPECT_FALSE(IsMediaContentType("text/html; charset=utf-8"));
    EXPECT_FALSE(IsMediaContentType("application/octet-stream"));
    EXPECT_FALSE(IsMediaContentType("videos"));
    EXPECT_FALSE(IsMediaContentType(""));
    EXPECT_FALSE(IsMediaContentType(nullptr));
}

} // namespace
