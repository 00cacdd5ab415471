/*
 * Checks the output preset table against expected rows: first 24 classic presets with their full
 * encoding figures and texts, then 11 newer presets that carry only a name, a short name and an
 * extension, then an end record. The lookups are checked too: FindPreset by id or by short name in
 * any case, conversions between id and table index, and the file extension written for an id, each
 * with its fallback for unknown input.
 */
#include "presets/Presets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One expected classic row. A -1 in every figure marks a preset that sets none of them, as in the
// audio-only M4A and WAV rows, and nullptr marks a text the preset leaves unset.
struct ExpectedPreset {
    int id;
    const char* name;
    int width, height, frameRate, videoKbps, audioKbps, channels, sampleRate;
    const char* videoCodec;
    const char* audioCodec;
    const char* format;
    const char* extension;
    const char* extraOptions;
};

// nullptr stands for an absent text.
const ExpectedPreset Expected[] = {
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
};

// Newer rows list only what the table holds for them; every other figure is checked to be -1 and
// every other text absent.
struct TodayExpected {
    int id;
    const char* name;
    const char* shortName;
    const char* extension;
};

// Today's presets follow the 24; their options come from TodayPresets, so every classic figure
// is absent and the classic command line holds only the input and the output.
const TodayExpected TodayRows[] = {
    {100, "MP4 (H.264 480p)", "mp4-480", "mp4"},
    {101, "MP4 (H.264 720p)", "mp4-720", "mp4"},
    {102, "MP4 (H.264 1080p)", "mp4-1080", "mp4"},
    {103, "MP4 (H.264 same size as original)", "mp4", "mp4"},
    {110, "WebM (VP9 720p)", "webm-720", "webm"},
    {111, "WebM (VP9 1080p)", "webm-1080", "webm"},
    {120, "MKV (same as downloaded)", "mkv", "mkv"},
    {130, "MP3 (Best Quality 320 Kbs)", "mp3-320", "mp3"},
    {131, "M4A (AAC 256 Kbs)", "m4a-256", "m4a"},
    {132, "Opus Audio", "opus", "opus"},
    {133, "FLAC (lossless)", "flac", "flac"},
};

void ExpectText(const char* field, const char* actual, const char* expected) {
    SCOPED_TRACE(field);
    if (expected == nullptr) {
        // An absent text may also be given as an empty one.
        EXPECT_TRUE(actual == nullptr || actual[0] == '\0') << actual;
    } else {
        // ASSERT leaves only this helper, so a missing text never reaches EXPECT_STREQ as a null
        // pointer.
        ASSERT_NE(actual, nullptr);
        EXPECT_STREQ(actual, expected);
    }
}

TEST(PresetTable, MatchesThePublishedTableRowByRow) {
    // The classic part must hold exactly as many rows as Expected, so ClassicPresetCount is 24.
    ASSERT_EQ(std::size(Expected), static_cast<std::size_t>(ClassicPresetCount));
    for (int pos = 0; pos < ClassicPresetCount; ++pos) {
        const ExpectedPreset& want = Expected[pos];
        // Rows are compared by position, so both the ids and their order must match.
        const OutputPreset& have = PresetTable[pos];
        SCOPED_TRACE(std::string("position ") + std::to_string(pos) + " " + want.name);
        EXPECT_EQ(have.id, want.id);
        ExpectText("name", have.name, want.name);
        EXPECT_EQ(have.width, want.width);
        EXPECT_EQ(have.height, want.height);
        EXPECT_EQ(have.frameRate, want.frameRate);
        EXPECT_EQ(have.videoKbps, want.videoKbps);
        EXPECT_EQ(have.audioKbps, want.audioKbps);
        EXPECT_EQ(have.channels, want.channels);
        EXPECT_EQ(have.sampleRate, want.sampleRate);
        ExpectText("videoCodec", have.videoCodec, want.videoCodec);
        ExpectText("audioCodec", have.audioCodec, want.audioCodec);
        ExpectText("format", have.format, want.format);
        ExpectText("extension", have.extension, want.extension);
        ExpectText("extraOptions", have.extraOptions, want.extraOptions);
    }
}

TEST(PresetTable, TodaysPresetsFollowTheClassicOnes) {
    // 24 classic rows plus 11 newer ones make PresetCount 35.
    ASSERT_EQ(ClassicPresetCount + std::size(TodayRows), static_cast<std::size_t>(PresetCount));
    for (std::size_t row = 0; row < std::size(TodayRows); ++row) {
        const TodayExpected& want = TodayRows[row];
        const int pos = ClassicPresetCount + static_cast<int>(row);
        const OutputPreset& have = PresetTable[pos];
        SCOPED_TRACE(std::string("position ") + std::to_string(pos) + " " + want.name);
        EXPECT_EQ(have.id, want.id);
        ExpectText("name", have.name, want.name);
        EXPECT_STREQ(PresetShortName(pos), want.shortName);
        ExpectText("extension", have.extension, want.extension);
        for (const int figure : std::initializer_list<int>{have.width, have.height, have.frameRate, have.videoKbps,
                                 have.audioKbps, have.channels, have.sampleRate})
            EXPECT_EQ(figure, -1);
        for (const char* text : {have.videoCodec, have.audioCodec, have.format, have.extraOptions})
            ExpectText("classic option", text, nullptr);
    }
}

TEST(PresetLookup, FindByIdOrShortName) {
    struct Row {
        const char* text;
        int index;
    };
    // Both ids and short names find the index; for example, "101" and "mp4-720" give 25, the
    // second newer row at 24 + 1. Short names match in any case ("WAV", "MP4-1080"). Unknown ids,
    // a partial name, the empty text and "123456" give -1.
    const Row rows[] = {
        {"1", 1},         {"avi-320", 1},  {"WAV", 23},   {"101", 25}, {"mp4-720", 25},
        {"MP4-1080", 26}, {"mp4", 27},     {"webm-720", 28}, {"mkv", 30}, {"mp3-320", 31},
        {"flac", 34},     {"133", 34},     {"134", -1},   {"mp4-", -1}, {"", -1},
        {"123456", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FindPreset(row.text), row.index);
    }
    // The short name at the end position is an empty text rather than a null one.
    EXPECT_STREQ(PresetShortName(PresetCount), "");
}

TEST(PresetTable, EndsWithAnEmptyEndRecord) {
    // The record at PresetCount ends the table: id -1, an empty name, every figure 0 and every
    // other text null.
    const OutputPreset& end = PresetTable[PresetCount];
    EXPECT_EQ(end.id, -1);
    ASSERT_NE(end.name, nullptr);
    EXPECT_STREQ(end.name, "");
    EXPECT_EQ(end.width, 0);
    EXPECT_EQ(end.height, 0);
    EXPECT_EQ(end.frameRate, 0);
    EXPECT_EQ(end.videoKbps, 0);
    EXPECT_EQ(end.audioKbps, 0);
    EXPECT_EQ(end.channels, 0);
    EXPECT_EQ(end.sampleRate, 0);
    EXPECT_EQ(end.videoCodec, nullptr);
    EXPECT_EQ(end.audioCodec, nullptr);
    EXPECT_EQ(end.format, nullptr);
    EXPECT_EQ(end.extension, nullptr);
    EXPECT_EQ(end.extraOptions, nullptr);
}

TEST(PresetTable, IdsAreUniqueAndNeverTheEndMarker) {
    for (int a = 0; a < PresetCount; ++a) {
        SCOPED_TRACE(a);
        // -1 is kept for the end record, so no real preset may use it; the inner loop checks each
        // pair of rows once.
        EXPECT_NE(PresetTable[a].id, -1);
        for (int b = a + 1; b < PresetCount; ++b) EXPECT_NE(PresetTable[a].id, PresetTable[b].id);
    }
}

TEST(PresetLookup, IndexById) {
    struct Row {
        int id;
        int index;
    };
    // Known ids map to their index; for example, 10 maps to 3, the first MPEG row. Every unknown
    // id, including -1, falls back to index 0.
    const Row rows[] = {
        {0, 0},   {1, 1},   {2, 2},   {10, 3},   {32, 8},   {42, 11}, {73, 21},   {80, 22},
        {90, 23}, {100, 24}, {120, 30}, {133, 34}, {3, 0},   {9, 0},   {13, 0},    {29, 0},
        {91, 0},  {104, 0}, {-1, 0},  {-2, 0},   {1000, 0}, {32767, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(PresetIndexById(row.id), row.index);
    }
    // Round trip: each preset's id leads back to its own position.
    for (int pos = 0; pos < PresetCount; ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(PresetIndexById(PresetTable[pos].id), pos);
    }
}

TEST(PresetLookup, IdByIndex) {
    struct Row {
        int index;
        int id;
    };
    // Indexes outside 0..34, including PresetCount 35 itself, give id 0, the same as the first
    // row's id.
    const Row rows[] = {
        {0, 0},   {1, 1},    {3, 10},   {8, 32},   {11, 42}, {22, 80},  {23, 90},
        {24, 100}, {34, 133}, {-1, 0}, {-100, 0}, {35, 0},  {36, 0},  {1000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(PresetIdByIndex(row.index), row.id);
    }
}

TEST(PresetLookup, Extension) {
    struct Row {
        int id;
        const char* extension;
    };
    // The extension comes with a leading dot; unknown ids such as 3, -1 and 999 fall back to
    // ".avi", the first preset's.
    const Row rows[] = {
        {1, ".avi"},  {80, ".m4a"}, {42, ".mp4"}, {32, ".flv"}, {12, ".mpg"},  {52, ".mp4"},
        {73, ".mp3"}, {90, ".wav"}, {3, ".avi"},  {-1, ".avi"}, {999, ".avi"}, {101, ".mp4"},
        {110, ".webm"}, {120, ".mkv"}, {131, ".m4a"}, {132, ".opus"}, {133, ".flac"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        char out[PresetExtensionBufferSize];
        // Filling with X first makes sure PresetExtension writes the terminating zero itself;
        // otherwise EXPECT_STREQ would run on into the filler.
        std::memset(out, 'X', sizeof out);
        PresetExtension(row.id, out);
        EXPECT_STREQ(out, row.extension);
    }
}

} // namespace
