/*
 * Checks TranslateEncoderArguments, which rewrites an argument vector in the old option style into
 * the form the installed FFmpeg takes. The first test gives one hand-made vector per rule. The
 * second builds every preset's vector with BuildEncoderArguments, translates it, and compares the
 * result word for word with the options listed for that preset. Across the rows, the input is the
 * word after "-i", the output is the last word and the first word is the encoder. Options are
 * rewritten only when they lie between these paths, and a path is never read as an option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/EncoderCommand.h"
#include "convert/EncoderDialect.h"

namespace {

using Arguments = std::vector<std::string>;

// One case: a name for the failure trace, the vector given and the vector the translation must
// return.
struct DialectRow {
    const char* name;
    Arguments given;
    Arguments expected;
};

// As these rows show, "-b" and "-ab" with a whole number of kb or Mb become "-b:v" and "-b:a" in k
// (2Mb becomes 2000k). Values already in k, in kB, with no number or with a fraction stay as they
// are. The rate of an MPEG-1 or MPEG-2 video is moved only when it is not already a legal rate,
// and it is moved wherever "-r" stands relative to the codec: 19.98 and 14.99 go to 24000/1001, 26
// to 25, 28 to 30000/1001 and 120 to 60. "50/2", "ntsc" and "30/0" stay. A relative path starting
// with a dash or holding a colon gets "./" in front. Absolute and empty paths pass unchanged.
const DialectRow DialectTable[] = {
    {"video bit rate in kb",
     {"e", "-y", "-i", "/in", "-b", "800kb", "/out"},
     {"e", "-y", "-i", "/in", "-b:v", "800k", "/out"}},
    {"audio bit rate in kb",
     {"e", "-y", "-i", "/in", "-ab", "96kb", "/out"},
     {"e", "-y", "-i", "/in", "-b:a", "96k", "/out"}},
    {"bit rate in Mb",
     {"e", "-y", "-i", "/in", "-b", "2Mb", "-ab", "1Mb", "/out"},
     {"e", "-y", "-i", "/in", "-b:v", "2000k", "-b:a", "1000k", "/out"}},
    {"kilobits already",
     {"e", "-y", "-i", "/in", "-ab", "112k", "/out"},
     {"e", "-y", "-i", "/in", "-ab", "112k", "/out"}},
    {"kilobytes are not kilobits",
     {"e", "-y", "-i", "/in", "-b", "800kB", "/out"},
     {"e", "-y", "-i", "/in", "-b", "800kB", "/out"}},
    {"unit without a number",
     {"e", "-y", "-i", "/in", "-b", "kb", "-ab", "1.5Mb", "/out"},
     {"e", "-y", "-i", "/in", "-b", "kb", "-ab", "1.5Mb", "/out"}},
    {"libfaac",
     {"e", "-y", "-i", "/in", "-acodec", "libfaac", "/out"},
     {"e", "-y", "-i", "/in", "-acodec", "aac", "/out"}},
    {"libfaac only as the audio codec",
     {"e", "-y", "-i", "/in", "-vcodec", "libfaac", "/out"},
     {"e", "-y", "-i", "/in", "-vcodec", "libfaac", "/out"}},
    {"other audio codecs",
     {"e", "-y", "-i", "/in", "-acodec", "libmp3lame", "/out"},
     {"e", "-y", "-i", "/in", "-acodec", "libmp3lame", "/out"}},
    {"MPEG-1 19.98 fps",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "20000/1001", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "24000/1001", "/o"}},
    {"MPEG-1 14.99 fps",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "15000/1001", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "24000/1001", "/o"}},
    {"MPEG-1 legal 29.97 fps",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "30000/1001", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "30000/1001", "/o"}},
    {"MPEG-1 legal 25 fps",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "25", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "25", "/o"}},
    {"MPEG-1 legal rate written differently",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "50/2", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "50/2", "/o"}},
    {"MPEG-1 26 fps",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "26", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "25", "/o"}},
    {"MPEG-1 28 fps",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "28", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "30000/1001", "/o"}},
    {"MPEG-1 120 fps",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "120", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "60", "/o"}},
    {"MPEG-2 rate before the codec",
     {"e", "-y", "-i", "/in", "-r", "12000/1001", "-vcodec", "mpeg2video", "/o"},
     {"e", "-y", "-i", "/in", "-r", "24000/1001", "-vcodec", "mpeg2video", "/o"}},
    {"MPEG-1 rate that is no number",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "ntsc", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "ntsc", "/o"}},
    {"MPEG-1 rate over zero",
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "30/0", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "mpeg1video", "-r", "30/0", "/o"}},
    {"other video codecs keep their rate",
     {"e", "-y", "-i", "/in", "-vcodec", "msmpeg4v2", "-r", "20000/1001", "/o"},
     {"e", "-y", "-i", "/in", "-vcodec", "msmpeg4v2", "-r", "20000/1001", "/o"}},
    {"no video codec keeps the rate",
     {"e", "-y", "-i", "/in", "-r", "20000/1001", "/o"},
     {"e", "-y", "-i", "/in", "-r", "20000/1001", "/o"}},
    {"relative output starting with a dash",
     {"e", "-y", "-i", "/in", "-vn", "-out.wav"},
     {"e", "-y", "-i", "/in", "-vn", "./-out.wav"}},
    {"output named like the standard output",
     {"e", "-y", "-i", "/in", "-vn", "-"},
     {"e", "-y", "-i", "/in", "-vn", "./-"}},
    {"relative paths that look like protocols",
     {"e", "-y", "-i", "http:x.flv", "-vn", "pipe:1"},
     {"e", "-y", "-i", "./http:x.flv", "-vn", "./pipe:1"}},
    {"absolute paths pass unchanged",
     {"e", "-y", "-i", "/a/-in: x.flv", "-vn", "/b/-o $(x).wav"},
     {"e", "-y", "-i", "/a/-in: x.flv", "-vn", "/b/-o $(x).wav"}},
    {"paths are never read as options",
     {"e", "-y", "-i", "-b", "800kb", "-acodec", "libfaac"},
     {"e", "-y", "-i", "./-b", "800kb", "-acodec", "./libfaac"}},
    {"empty paths stay empty", {"e", "-y", "-i", "", "-vn", ""}, {"e", "-y", "-i", "", "-vn", ""}},
    {"the encoder path is left alone",
     {"ffmpeg", "-y", "-i", "/in", "/out"},
     {"ffmpeg", "-y", "-i", "/in", "/out"}},
    {"no arguments", {}, {}},
};

// Each row's vector is translated on its own, so a failure names its rule through the trace.
TEST(EncoderDialect, RewritesEachRule) {
    for (const DialectRow& row : DialectTable) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TranslateEncoderArguments(row.given), row.expected);
    }
}

struct PresetRow {
    int id;
    // The words are separated by single blanks, with no trailing blank, because Words keeps empty
    // words.
    const char* options; // as the installed encoder receives them
};

// Every preset's command as it reaches today's FFmpeg.
// clang-format off
const PresetRow PresetTable[] = {
    {0, "-vcodec msmpeg4v2 -acodec mp2 -s 160x120 -r 15000/1001 -b:v 100k -b:a 64k -ac 2 -ar 22050"},
    {1, "-vcodec msmpeg4v2 -acodec mp2 -s 320x240 -r 20000/1001 -b:v 800k -b:a 96k -ac 2 -ar 44100"},
    {2, "-vcodec msmpeg4v2 -acodec mp2 -s 320x240 -r 30000/1001 -b:v 1200k -b:a 128k -ac 2 -ar 44100"},
    {10, "-vcodec mpeg1video -acodec mp2 -s 160x120 -r 24000/1001 -b:v 100k -b:a 64k -ac 2 -ar 22050"},
    {11, "-vcodec mpeg1video -acodec mp2 -s 320x240 -r 24000/1001 -b:v 800k -b:a 96k -ac 2 -ar 44100"},
    {12, "-vcodec mpeg1video -acodec mp2 -s 320x240 -r 30000/1001 -b:v 1200k -b:a 128k -ac 2 -ar 44100"},
    {30, "-s 160x120 -r 15000/1001 -b:v 100k -b:a 64k -ac 2 -ar 22050"},
    {31, "-s 320x240 -r 20000/1001 -b:v 800k -b:a 96k -ac 2 -ar 44100"},
    {32, "-s 320x240 -r 30000/1001 -b:v 1200k -b:a 128k -ac 2 -ar 44100"},
    {40, "-vcodec mpeg4 -acodec aac -s 176x144 -r 20000/1001 -b:v 350k -b:a 64k -ac 2 -ar 22050"},
    {41, "-vcodec mpeg4 -acodec aac -s 320x240 -r 20000/1001 -b:v 800k -b:a 96k -ac 2 -ar 32000"},
    {42, "-vcodec mpeg4 -acodec aac -s 320x240 -r 24000/1001 -b:v 1200k -b:a 128k -ac 2 -ar 48000"},
    {50, "-vcodec mpeg4 -acodec aac -f psp -s 176x96 -r 15000/1001 -b:v 200k -b:a 64k -ac 2 -ar 24000"},
    {51, "-vcodec mpeg4 -acodec aac -f psp -s 368x192 -r 30000/1001 -b:v 800k -b:a 96k -ac 2 -ar 24000"},
    {52, "-vcodec mpeg4 -acodec aac -f psp -s 368x208 -r 30000/1001 -b:v 1200k -b:a 128k -ac 2 -ar 24000"},
    {60, "-vcodec mpeg4 -acodec aac -s 128x96 -r 10000/1001 -b:v 119k -b:a 64k -ac 1 -ar 22050"},
    {61, "-vcodec mpeg4 -acodec aac -s 176x144 -r 12000/1001 -b:v 146k -b:a 96k -ac 2 -ar 32000"},
    {62, "-vcodec mpeg4 -acodec aac -s 176x144 -r 15000/1001 -b:v 256k -b:a 128k -ac 2 -ar 48000"},
    {70, "-vn -acodec libmp3lame -s 176x144 -r 20000/1001 -b:v 400k -b:a 32k -ac 2 -ar 22050"},
    {71, "-vn -acodec libmp3lame -s 320x240 -r 20000/1001 -b:v 800k -b:a 64k -ac 2 -ar 44100"},
    {72, "-vn -acodec libmp3lame -s 320x240 -r 20000/1001 -b:v 800k -b:a 128k -ac 2 -ar 44100"},
    {73, "-vn -acodec libmp3lame -s 320x240 -r 24000/1001 -b:v 1200k -b:a 256k -ac 2 -ar 48000"},
    {80, "-vn -acodec aac -ab 112k -ac 2"},
    {90, "-vn"},
};
// clang-format on

Arguments Words(const std::string& text) {
    // Unlike a split that skips blanks, this keeps every field between blanks, so a doubled or
    // trailing blank would show up as an empty argument and fail the comparison.
    Arguments words;
    std::size_t start = 0;
    // Using <= lets the text after the last blank become a word; then start moves one past the end
    // and the loop stops. An empty text gives one empty word.
    while (start <= text.size()) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string::npos ? text.size() : blank;
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Running the builder and the translation together shows the full change per preset: kb becomes k
// under -b:v and -b:a, libfaac becomes aac and the MPEG-1 presets 10 and 11 move from 19.98 to
// 24000/1001. Preset 80 keeps "-ab 112k" because it is already in k.
TEST(EncoderDialect, EveryPresetReachesTheInstalledEncoderTranslated) {
    for (const PresetRow& row : PresetTable) {
        SCOPED_TRACE("preset id " + std::to_string(row.id));
        Arguments expected = {"/usr/bin/ffmpeg", "-y", "-i", "/tmp/in.flv"};
        for (const std::string& word : Words(row.options)) expected.push_back(word);
        expected.push_back("/out/clip");
        EXPECT_EQ(TranslateEncoderArguments(
                      BuildEncoderArguments("/usr/bin/ffmpeg", "/tmp/in.flv", "/out/clip", row.id)),
                  expected);
    }
}

} // namespace
