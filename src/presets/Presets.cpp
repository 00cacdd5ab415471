/*
 * Holds the output preset table and its lookups: by id, by table index, by command-line short name
 * and for the file extension. PresetShortNames runs parallel to PresetTable, so a name's index is
 * also its row's index. Lookups by id walk to the end record whose id is -1, while index checks
 * use PresetCount. An unknown id or index falls back to the first row. FindPreset answers -1 and
 * PresetShortName the empty name instead.
 */
#include "presets/Presets.h"

#include <algorithm>
#include <cstring>
#include <strings.h>


// Rows 0 to 23 are the classic presets and rows 24 to 34 today's; an id is not its index, for
// example index 25 holds id 101. Rows with -1 in every figure column give no figure, and the last
// row is the end record where the id lookups stop.
const OutputPreset PresetTable[PresetCount + 1] = {
    {0, "AVI (Compact 160x120 100 Kbs)", 160, 120, 15, 100, 64, 2, 22050, "msmpeg4v2", "mp2",
     nullptr, "avi", nullptr},
    {1, "AVI (Standard 320x240 800 Kbs)", 320, 240, 20, 800, 96, 2, 44100, "msmpeg4v2", "mp2",
     nullptr, "avi", nullptr},
    {2, "AVI (Optimal 320x240 1200 Kbs)", 320, 240, 30, 1200, 128, 2, 44100, "msmpeg4v2", "mp2",
     nullptr, "avi", nullptr},
    {10, "MPEG (Compact 160x120 100 Kbs)", 160, 120, 20, 100, 64, 2, 22050, "mpeg1video", "mp2",
     nullptr, "mpg", nullptr},
    {11, "MPEG (Standard 320x240 800 Kbs)", 320, 240, 20, 800, 96, 2, 44100, "mpeg1video", "mp2",
     nullptr, "mpg", nullptr},
    {12, "MPEG (Optimal 320x240 1200 Kbs)", 320, 240, 30, 1200, 128, 2, 44100, "mpeg1video", "mp2",
     nullptr, "mpg", nullptr},
    {30, "FLV (Compact 160x120 100 Kbs)", 160, 120, 15, 100, 64, 2, 22050, nullptr, nullptr,
     nullptr, "flv", nullptr},
    {31, "FLV (Standard 320x240 800 Kbs)", 320, 240, 20, 800, 96, 2, 44100, nullptr, nullptr,
     nullptr, "flv", nullptr},
    {32, "FLV (Optimal 320x240 1200 Kbs)", 320, 240, 30, 1200, 128, 2, 44100, nullptr, nullptr,
     nullptr, "flv", nullptr},
    {40, "iPOD (Compact 176x144 350 Kbs)", 176, 144, 20, 350, 64, 2, 22050, "mpeg4", "libfaac",
     nullptr, "mp4", nullptr},
    {41, "iPOD (Standard 320x240 800 Kbs)", 320, 240, 20, 800, 96, 2, 32000, "mpeg4", "libfaac",
     nullptr, "mp4", nullptr},
    {42, "iPOD (High Quality 320x240 1200 Kbs)", 320, 240, 24, 1200, 128, 2, 48000, "mpeg4",
     "libfaac", nullptr, "mp4", nullptr},
    {50, "PSP (Compact 176x96 200 Kbs)", 176, 96, 15, 200, 64, 2, 24000, "mpeg4", "libfaac", "psp",
     "mp4", nullptr},
    {51, "PSP (Standard 368x192 800 Kbs)", 368, 192, 30, 800, 96, 2, 24000, "mpeg4", "libfaac",
     "psp", "mp4", nullptr},
    {52, "PSP (High Quality 368x208 1200 Kbs)", 368, 208, 30, 1200, 128, 2, 24000, "mpeg4",
     "libfaac", "psp", "mp4", nullptr},
    {60, "Mobile MP4 (Compact 128x96 119 Kbs)", 128, 96, 10, 119, 64, 1, 22050, "mpeg4", "libfaac",
     nullptr, "mp4", nullptr},
    {61, "Mobile MP4 (Standard 176x144 146 Kbs)", 176, 144, 12, 146, 96, 2, 32000, "mpeg4",
     "libfaac", nullptr, "mp4", nullptr},
    {62, "Mobile MP4 (Optimal 176x144 256 Kbs)", 176, 144, 15, 256, 128, 2, 48000, "mpeg4",
     "libfaac", nullptr, "mp4", nullptr},
    {70, "MP3 (AM Quality 32 Kbs)", 176, 144, 20, 400, 32, 2, 22050, nullptr, "libmp3lame", nullptr,
     "mp3", "-vn"},
    {71, "MP3 (FM Quality 64 Kbs)", 320, 240, 20, 800, 64, 2, 44100, nullptr, "libmp3lame", nullptr,
     "mp3", "-vn"},
    {72, "MP3 (CD Quality 128 Kbs)", 320, 240, 20, 800, 128, 2, 44100, nullptr, "libmp3lame",
     nullptr, "mp3", "-vn"},
    {73, "MP3 (High Quality 256 Kbs)", 320, 240, 24, 1200, 256, 2, 48000, nullptr, "libmp3lame",
     nullptr, "mp3", "-vn"},
    {80, "M4A Audio", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "m4a",
     "-vn -acodec libfaac -ab 112k -ac 2"},
    {90, "WAV (same as original)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "wav",
     "-vn"},
    // Today's presets: no figure here, so the classic command line is only the input and the
    // output; TodayArguments adds their options, and TodayPresets.cpp holds what they ask for.
    {100, "MP4 (H.264 480p)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "mp4", nullptr},
    {101, "MP4 (H.264 720p)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "mp4", nullptr},
    {102, "MP4 (H.264 1080p)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "mp4",
     nullptr},
    {103, "MP4 (H.264 same size as original)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr,
     nullptr, "mp4", nullptr},
    {110, "WebM (VP9 720p)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "webm",
     nullptr},
    {111, "WebM (VP9 1080p)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "webm",
     nullptr},
    {120, "MKV (same as downloaded)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "mkv",
     nullptr},
    {130, "MP3 (Best Quality 320 Kbs)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr,
     "mp3", nullptr},
    {131, "M4A (AAC 256 Kbs)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "m4a",
     nullptr},
    {132, "Opus Audio", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "opus", nullptr},
    {133, "FLAC (lossless)", -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, "flac",
     nullptr},
    {-1, "", 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

// In table order: the family, then the picture's width, "-hq" for a family's best; sound presets
// by their bit rate. Today's: the family, then the picture's height; none for the source's own.
constexpr const char* PresetShortNames[PresetCount] = {
    "avi-160",    "avi-320",    "avi-320-hq",    "mpeg-160", "mpeg-320", "mpeg-320-hq",
    "flv-160",    "flv-320",    "flv-320-hq",    "ipod-176", "ipod-320", "ipod-320-hq",
    "psp-176",    "psp-368",    "psp-368-hq",    "mobile-128", "mobile-176", "mobile-176-hq",
    "mp3-32",     "mp3-64",     "mp3-128",       "mp3-256",  "m4a",      "wav",
    "mp4-480",    "mp4-720",    "mp4-1080",      "mp4",      "webm-720", "webm-1080",
    "mkv",        "mp3-320",    "m4a-256",       "opus",     "flac",
};

// The whole of text as a decimal number of at most five digits, else -1.
int WholeNumber(const char* text) {
    int value = 0;
    int digits = 0;
    for (const char* c = text; *c != '\0'; ++c, ++digits) {
        // digits counts the digits already read, so it reaches 5 only when a sixth digit arrives:
        // "0042" gives 42 and "123456" gives -1.
        if (*c < '0' || *c > '9' || digits == 5) return -1;
        value = value * 10 + (*c - '0');
    }
    // An empty text reads no digit and gives -1, not 0.
    return digits > 0 ? value : -1;
}

} // namespace

const char* PresetShortName(int index) {
    // The bound is PresetCount, the length of PresetShortNames, so the end record's index 35 also
    // gives the empty name.
    return index >= 0 && index < PresetCount ? PresetShortNames[index] : "";
}

int FindPreset(const char* text) {
    // A text made only of digits is taken as an id and never compared with the short names; any
    // other text is taken only as a short name.
    const int id = WholeNumber(text);
    for (int index = 0; index < PresetCount; ++index) {
        // strcasecmp lets both "MP4-720" and "mp4-720" find index 25, as "101" does by its id. "3"
        // finds nothing because no row has id 3, and "mp4" matches only index 27.
        if (id >= 0 ? PresetTable[index].id == id
                    : ::strcasecmp(PresetShortNames[index], text) == 0)
            return index;
    }
    return -1;
}

int PresetIndexById(int id) {
    // The walk goes to the end record rather than to PresetCount, so looking up -1 stops there and
    // falls back too. Id 101 gives index 25; id 3 gives 0.
    for (int index = 0; PresetTable[index].id != -1; ++index) {
        if (PresetTable[index].id == id) return index;
    }
    // Ids that this table does not hold (gaps, other versions) fall back to the first preset.
    return 0;
}

int PresetIdByIndex(int index) {
    // An index outside 0 to PresetCount-1 answers the first row's id, which is 0.
    if (index < 0 || index >= PresetCount) return PresetTable[0].id;
    return PresetTable[index].id;
}

void PresetExtension(int id, char* out) {
    // An unknown id reads the first row, so its extension is "avi".
    const char* extension = PresetTable[PresetIndexById(id)].extension;
    // The room is the buffer less the dot and the terminator, so at most four characters are
    // copied. "webm" fills all six bytes as ".webm", and a longer extension would be cut.
    const std::size_t length =
        std::min<std::size_t>(std::strlen(extension), PresetExtensionBufferSize - 2);
    out[0] = '.';
    std::memcpy(out + 1, extension, length);
    out[length + 1] = '\0';
}
