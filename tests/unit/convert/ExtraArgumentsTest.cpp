/*
 * Tests AddExtraArguments, which adds tags, a chapter input and a cover input to an encoder
 * argument list in the form the preset's container takes, and reports what it embedded as bit
 * flags. Also tests the tag text cleaners and ChapterMetadataText, which writes chapters as
 * ffmetadata. Extra inputs go after the existing inputs and their options just before the output
 * path, so the input numbers used in -map and -map_chapters depend on how many inputs came first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/ChapterMetadata.h"
#include "convert/ExtraArguments.h"

namespace {

using Arguments = std::vector<std::string>;

// What AddTodayArguments gives for a sound preset: one input, its options, the output last.
const Arguments SoundLine = {"ffmpeg", "-y", "-i", "in.flv", "-map", "0:a:0", "-c:a", "aac",
                             "out.m4a"};

// The fields, as the expected options show, are title, uploader, a YYYYMMDD date, a description
// and an address.
VideoTags FullTags() {
    return {"Título 日本語", "Uploader", "20240229", "First line\nsecond", "https://x.test/w?v=1"};
}

// Each "key=value" becomes the pair "-metadata", "key=value".
Arguments Metadata(std::initializer_list<const char*> pairs) {
    Arguments options;
    for (const char* pair : pairs) options.insert(options.end(), {"-metadata", pair});
    return options;
}

struct ExtrasRow {
    const char* name;
    int presetId;
    OutputExtras extras;
    // Inserted after the input's path, and before the output path.
    Arguments inputs;
    Arguments options;
    std::uint8_t embedded;
};

// Traced cases: 20240229 becomes "2024" for mp3 and m4a but "2024-02-29" for mp4 and mkv. The
// address goes to purl or is appended to the comment after a blank line. "2024-13" and empty
// fields add nothing. A value such as "-y" stays inside "title=-y", so it never becomes an option.
// The chapter file takes "-f ffmetadata" and comes first, making the cover input 2, or input 1
// when there are no chapters.
TEST(ExtraArgumentsTest, WritesEachContainerItsOwnWay) {
    const VideoTags tags = FullTags();
    const char* commentAndSource = "comment=First line\nsecond\n\nhttps://x.test/w?v=1";
    const std::vector<ExtrasRow> rows = {
        {"mp3 today: year, address tag", 130, {tags, "", ""}, {},
         Metadata({"title=Título 日本語", "artist=Uploader", "date=2024",
                   "comment=First line\nsecond", "purl=https://x.test/w?v=1"}),
         EmbeddedTags},
        {"m4a: year, address in the comment", 131, {tags, "", ""}, {},
         Metadata({"title=Título 日本語", "artist=Uploader", "date=2024", commentAndSource}),
         EmbeddedTags},
        {"mp4: whole date", 101, {tags, "", ""}, {},
         Metadata({"title=Título 日本語", "artist=Uploader", "date=2024-02-29", commentAndSource}),
         EmbeddedTags},
        {"mkv: whole date, address tag", 120, {tags, "", ""}, {},
         Metadata({"title=Título 日本語", "artist=Uploader", "date=2024-02-29",
                   "comment=First line\nsecond", "purl=https://x.test/w?v=1"}),
         EmbeddedTags},
        {"classic mpeg holds no tags", 10, {tags, "ch.txt", ""}, {}, {}, 0},
        {"only what is known", 132, {{"T", "", "2024-13", "", ""}, "", ""}, {},
         Metadata({"title=T"}), EmbeddedTags},
        {"values that look like options stay values", 133,
         {{"-y", "-i", "", "--x", ""}, "", ""}, {},
         Metadata({"title=-y", "artist=-i", "comment=--x"}), EmbeddedTags},
        {"chapters and cover after the input", 130, {{}, "ch.txt", "cover.tmp"},
         {"-f", "ffmetadata", "-i", "ch.txt", "-i", "cover.tmp"},
         {"-map_chapters", "1", "-map", "2:v:0", "-c:v:0", "mjpeg", "-disposition:v:0",
          "attached_pic"},
         EmbeddedChapters | EmbeddedCover},
        {"flac: cover as PNG, no chapters", 133, {{}, "ch.txt", "cover.tmp"},
         {"-i", "cover.tmp"},
         {"-map", "1:v:0", "-c:v:0", "png", "-disposition:v:0", "attached_pic"},
         EmbeddedCover},
        {"opus: chapters, no cover", 132, {{}, "ch.txt", "cover.tmp"},
         {"-f", "ffmetadata", "-i", "ch.txt"}, {"-map_chapters", "1"}, EmbeddedChapters},
        {"video keeps no cover", 101, {{}, "", "cover.tmp"}, {}, {}, 0},
        {"square cover", 131, {{}, "", "c.tmp", true},
         {"-i", "c.tmp"},
         {"-map", "1:v:0", "-c:v:0", "mjpeg", "-disposition:v:0", "attached_pic",
          "-filter:v:0", "crop=min(iw\\,ih):min(iw\\,ih)"},
         EmbeddedCover},
    };
    // The expected list is built as the program, "-y", "-i" and the input, then the row's inputs,
    // then SoundLine's own options without its output, then the row's options, then the output.
    // embedded starts at 0xff to prove it is overwritten.
    for (const ExtrasRow& row : rows) {
        SCOPED_TRACE(row.name);
        Arguments expected = {"ffmpeg", "-y", "-i", "in.flv"};
        expected.insert(expected.end(), row.inputs.begin(), row.inputs.end());
        expected.insert(expected.end(), SoundLine.begin() + 4, SoundLine.end() - 1);
        expected.insert(expected.end(), row.options.begin(), row.options.end());
        expected.push_back("out.m4a");
        std::uint8_t embedded = 0xff;
        EXPECT_EQ(AddExtraArguments(SoundLine, row.presetId, row.extras, &embedded), expected);
        EXPECT_EQ(embedded, row.embedded);
    }
}

// With two inputs already present, the chapter file becomes input 2 and is inserted after "a.flv",
// before the existing -map options.
TEST(ExtraArgumentsTest, ExtraInputsFollowASecondInput) {
    const Arguments pair = {"ffmpeg", "-y", "-i", "v.flv", "-i", "a.flv", "-map", "0:v:0?",
                            "-map", "1:a:0", "out.mkv"};
    OutputExtras extras;
    extras.chaptersPath = "ch.txt";
    const Arguments expected = {"ffmpeg", "-y",    "-i",     "v.flv",  "-i",
                                "a.flv",  "-f",    "ffmetadata", "-i", "ch.txt",
                                "-map",   "0:v:0?", "-map", "1:a:0",  "-map_chapters",
                                "2",      "out.mkv"};
    EXPECT_EQ(AddExtraArguments(pair, 120, extras), expected);
}

struct CleanRow {
    const char* name;
    std::string text;
    std::string line;
    std::string description;
};

// CleanTagLine turns CR, LF, tab and other controls into spaces and trims the ends. CleanTagText
// turns CR LF and CR into LF, drops controls other than tab and keeps the outer spaces. The length
// 12 is passed because the text contains a NUL.
TEST(ExtraArgumentsTest, CleansControlCharactersAndCutsOnCharacters) {
    const std::vector<CleanRow> rows = {
        {"script kept", "Ünïcödé 中文 עברית", "Ünïcödé 中文 עברית", "Ünïcödé 中文 עברית"},
        {"line breaks", " a\r\nb\rc\n ", "a  b c", " a\nb\nc\n "},
        {"controls", std::string("a\0b\x1b[31mc\x7f\td", 12), "a b [31mc  d", "ab[31mc\td"},
    };
    for (const CleanRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CleanTagLine(row.text), row.line);
        EXPECT_EQ(CleanTagText(row.text), row.description);
    }
    // 100 KB of two-byte characters: cut below the limit, never inside a character.
    std::string huge;
    while (huge.size() < 100 * 1024) huge += "é";
    // The leading "x" puts every two-byte "é" at an odd offset, so a cut made purely by bytes
    // could split one. The result must end on the second byte of an "é" and lie at most one byte
    // under the limit.
    const std::string cut = CleanTagText("x" + huge);
    EXPECT_LE(cut.size(), TagDescriptionLimit);
    EXPECT_GT(cut.size(), TagDescriptionLimit - 2);
    EXPECT_EQ(cut.back(), "é"[1]);
    EXPECT_EQ(CleanTagLine(huge).size(), TagLineLimit);
}

// part is in milliseconds, while chapter times and duration are in seconds. The default part
// covers the whole video.
struct ChapterRow {
    const char* name;
    std::vector<VideoChapter> chapters;
    double duration;
    std::string text;
    bool reordered;
    int dropped;
    TimeRange part = {};
};

// Traced cases: an end of -1 takes the next start (A becomes 0–2000), an end past the duration is
// capped (B becomes 2000–4000), and a start past the duration is dropped (C). Negative, huge or
// zero-length times are dropped, and nothing left means an empty text with no header. The
// characters = ; # and backslash are escaped, a newline becomes a space, and an empty title writes
// no title line. For part 1000–6500, A is clipped to 0–1000, C to 4000–5500, and D, outside the
// part, is left out without counting as dropped.
TEST(ChapterMetadataTest, CleansTheListAndEscapes) {
    const std::string head = ";FFMETADATA1\n";
    const auto chapter = [](int start, int end, const char* title) {
        return "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + std::to_string(start) +
               "\nEND=" + std::to_string(end) + "\n" +
               (title[0] != '\0' ? std::string("title=") + title + "\n" : std::string());
    };
    const std::vector<ChapterRow> rows = {
        {"in order", {{0, 1.5, "A"}, {1.5, 3, "B"}}, 3,
         head + chapter(0, 1500, "A") + chapter(1500, 3000, "B"), false, 0},
        {"out of order", {{1.5, 3, "B"}, {0, 1.5, "A"}}, 3,
         head + chapter(0, 1500, "A") + chapter(1500, 3000, "B"), true, 0},
        {"past the end", {{0, -1, "A"}, {2, 9, "B"}, {5, 9, "C"}}, 4,
         head + chapter(0, 2000, "A") + chapter(2000, 4000, "B"), false, 1},
        {"reserved characters, no title", {{0, 1, "a=b;c#d\\e\nf"}, {1, 2, ""}}, 0,
         head + chapter(0, 1000, "a\\=b\\;c\\#d\\\\e f") + chapter(1000, 2000, ""), false, 0},
        {"broken times", {{-1, 2, "A"}, {1e300, 2, "B"}, {1, 1, "C"}, {1, 1, "D"}}, 0, "", false,
         4},
        {"none", {}, 10, "", false, 0},
        // A part's output starts at its own 0: chapters are cut to it and timed from there.
        {"a part", {{0, 2, "A"}, {2, 5, "B"}, {5, 8, "C"}, {8, -1, "D"}}, 10,
         head + chapter(0, 1000, "A") + chapter(1000, 4000, "B") + chapter(4000, 5500, "C"),
         false, 0, {1000, 6500}},
        {"a part to the end", {{0, 2, "A"}, {2, -1, "B"}}, 10, head + chapter(0, 5000, "B"),
         false, 0, {5000, -1}},
    };
    for (const ChapterRow& row : rows) {
        SCOPED_TRACE(row.name);
        ChapterCleaning cleaning;
        EXPECT_EQ(ChapterMetadataText(row.chapters, row.duration, &cleaning, row.part), row.text);
        EXPECT_EQ(cleaning.reordered, row.reordered);
        EXPECT_EQ(cleaning.dropped, row.dropped);
    }
}

} // namespace
