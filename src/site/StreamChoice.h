// Which of the streams an extractor found is fetched: one file with picture and sound over
// http(s), no larger than the conversion can use.
#pragma once

#include <string>
#include <vector>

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
};

// What the conversion needs: a picture at least this high, or sound alone at this bit rate.
struct StreamNeed {
    int height = 0;
    bool audioOnly = false;
    double audioKbps = 0;
    // Codec name beginnings that the conversion can copy ("avc1", "h264"); empty: none.
    std::vector<std::string> copyableVideo{};
    std::vector<std::string> copyableAudio{};
};

// The index in formats (which come worst first, as the extractor ranks them) of the stream to
// fetch, -1 when none is a single file over http(s).
// For pictures: of the streams with picture and sound, the smallest whose height is at least
// need.height, else the largest there is. For sound alone: the same rule over the sound-only
// streams with the bit rate in place of the height; without any sound-only stream, the smallest
// stream with picture and sound. Among equals the extractor's lower rank wins. A picture stream
// whose codecs the conversion can copy wins over the others of the height the rule chose.
int ChooseStream(const std::vector<StreamFormat>& formats, const StreamNeed& need);

// A single file fetched over http or https (not a playlist, not a fragmented stream).
bool IsSingleFileHttp(const StreamFormat& format);
