// The streams an extractor describes, and what we ask it to choose among them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One piece of a segmented stream: its own address, or a path below the stream's base address.
struct StreamFragment {
    std::string url;
    std::string path;
    double seconds = 0; // 0: unknown
    // Only these bytes of the address (first to last, both counted); -1: all of it.
    std::int64_t rangeFirst = -1;
    std::int64_t rangeLast = -1;
};

// One stream as the extractor describes it; a missing number is 0, a missing codec unknown.
struct StreamFormat {
    std::string url;
    std::string protocol;   // "http", "https", "m3u8_native", ... (empty: unknown)
    int height = 0;         // picture height in lines
    double audioKbps = 0;   // sound bit rate
    double totalKbps = 0;   // whole bit rate
    bool noVideo = false;   // the extractor says: no picture
    bool noAudio = false;   // the extractor says: no sound
    std::string videoCodec; // the extractor's codec names ("avc1.64001F", "mp4a.40.2"); empty:
    std::string audioCodec; // unknown
    std::vector<std::string> headers; // "Name: value" request headers the stream needs
    std::string formatId;   // the extractor's name for the format ("137", "hls-720p")
    std::string ext;        // the file's extension as the extractor names it ("mp4", "m4a")
    std::int64_t fileSize = -1;   // bytes, -1 when unknown
    std::int64_t chunkBytes = 0;  // fetch in ranges of this size (0: in one request)
    // Segmented streams (HLS, DASH): the manifest, and the pieces as the extractor lists them.
    std::string manifestUrl;
    std::string fragmentBaseUrl;
    std::vector<StreamFragment> fragments;
};

// What the conversion can use; yt-dlp ranks the streams by it and chooses.
struct StreamNeed {
    // The frame's height in lines; 0: as large as there is.
    int height = 0;
    bool audioOnly = false;
    // Sound bit rate in kbit/s; 0: as good as there is.
    int audioKbps = 0;
    // yt-dlp's names of the codecs the conversion copies ("h264", "aac"); empty: none.
    std::string copyableVideo{};
    std::string copyableAudio{};
};

// yt-dlp's format selector: sound alone for a sound preset (a picture stream only where the page
// has nothing else), else the best picture with the best sound, or the best single file.
std::string FormatSelector(const StreamNeed& need);
// yt-dlp's format sort for the need: the picture up to the frame's height (the largest that does
// not exceed it, else the smallest above), codecs the conversion can copy, the best sound up to
// its rate, then the smaller file; for sound alone the least picture where there must be one.
// yt-dlp's own order decides the rest.
std::string FormatSort(const StreamNeed& need);
