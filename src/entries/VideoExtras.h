// What comes with a video besides its picture and sound: its tags, thumbnails and chapters, as
// the extractor (or the old page grammar) tells them. Plain values, read by the site, written by
// the conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Texts as they came (UTF-8); the conversion cleans and cuts them before they reach the encoder.
struct VideoTags {
    std::string title;
    std::string artist;
    // "YYYYMMDD" as the extractor gives it; empty when unknown.
    std::string date;
    std::string description;
    // The page's own address.
    std::string source;

    bool empty() const {
        return title.empty() && artist.empty() && date.empty() && description.empty() &&
               source.empty();
    }
};

struct VideoThumbnail {
    std::string url;
    // 0 when the extractor does not say.
    int width = 0;
    int height = 0;
};

struct VideoChapter {
    double startSeconds = 0;
    // Below 0 when the extractor gives no end.
    double endSeconds = -1;
    std::string title;
};

struct VideoExtras {
    VideoTags tags;
    std::vector<VideoThumbnail> thumbnails;
    std::vector<VideoChapter> chapters;
};

// What went into an output besides picture and sound.
enum EmbeddedExtra : std::uint8_t {
    EmbeddedTags = 1,
    EmbeddedCover = 2,
    EmbeddedChapters = 4,
};
