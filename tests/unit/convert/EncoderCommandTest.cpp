/*
 * Checks the classic preset command builder in its two forms: BuildEncoderCommand, which writes
 * one quoted command line into a fixed buffer, and BuildEncoderArguments, which returns the same
 * command as separate words. The helpers build what each form should give from the fixed encoder
 * and file paths and a table of per-preset option text. The tests cover every preset, ids that
 * match no preset, paths holding blanks, quotes and shell characters, empty paths, and input too
 * long for the buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/EncoderCommand.h"
#include "presets/Presets.h"

namespace {

// The input and output paths both hold a blank, so every expected command also checks that each
// path is quoted as a whole.
constexpr char Encoder[] = "/opt/vidferry/ffmpeg";
constexpr char Input[] = "/tmp/vf temp/flvA1B2.tmp";
constexpr char Output[] = "/home/me/Download/My Clip.ext";

struct CommandRow {
    int id;
    const char* options; // between the input path and the output path
};

// Each preset's options, in the order the command gives them, every piece ending in one space.
// clang-format off
const CommandRow CommandTable[] = {
    {0, "-vcodec msmpeg4v2 -acodec mp2 -s 160x120 -r 15000/1001 -b 100kb -ab 64kb -ac 2 -ar 22050 "},
    {1, "-vcodec msmpeg4v2 -acodec mp2 -s 320x240 -r 20000/1001 -b 800kb -ab 96kb -ac 2 -ar 44100 "},
    {2, "-vcodec msmpeg4v2 -acodec mp2 -s 320x240 -r 30000/1001 -b 1200kb -ab 128kb -ac 2 -ar 44100 "},
    {10, "-vcodec mpeg1video -acodec mp2 -s 160x120 -r 20000/1001 -b 100kb -ab 64kb -ac 2 -ar 22050 "},
    {11, "-vcodec mpeg1video -acodec mp2 -s 320x240 -r 20000/1001 -b 800kb -ab 96kb -ac 2 -ar 44100 "},
    {12, "-vcodec mpeg1video -acodec mp2 -s 320x240 -r 30000/1001 -b 1200kb -ab 128kb -ac 2 -ar 44100 "},
    {30, "-s 160x120 -r 15000/1001 -b 100kb -ab 64kb -ac 2 -ar 22050 "},
    {31, "-s 320x240 -r 20000/1001 -b 800kb -ab 96kb -ac 2 -ar 44100 "},
    {32, "-s 320x240 -r 30000/1001 -b 1200kb -ab 128kb -ac 2 -ar 44100 "},
    {40, "-vcodec mpeg4 -acodec libfaac -s 176x144 -r 20000/1001 -b 350kb -ab 64kb -ac 2 -ar 22050 "},
    {41, "-vcodec mpeg4 -acodec libfaac -s 320x240 -r 20000/1001 -b 800kb -ab 96kb -ac 2 -ar 32000 "},
    {42, "-vcodec mpeg4 -acodec libfaac -s 320x240 -r 24000/1001 -b 1200kb -ab 128kb -ac 2 -ar 48000 "},
    {50, "-vcodec mpeg4 -acodec libfaac -f psp -s 176x96 -r 15000/1001 -b 200kb -ab 64kb -ac 2 -ar 24000 "},
    {51, "-vcodec mpeg4 -acodec libfaac -f psp -s 368x192 -r 30000/1001 -b 800kb -ab 96kb -ac 2 -ar 24000 "},
    {52, "-vcodec mpeg4 -acodec libfaac -f psp -s 368x208 -r 30000/1001 -b 1200kb -ab 128kb -ac 2 -ar 24000 "},
    {60, "-vcodec mpeg4 -acodec libfaac -s 128x96 -r 10000/1001 -b 119kb -ab 64kb -ac 1 -ar 22050 "},
    {61, "-vcodec mpeg4 -acodec libfaac -s 176x144 -r 12000/1001 -b 146kb -ab 96kb -ac 2 -ar 32000 "},
    {62, "-vcodec mpeg4 -acodec libfaac -s 176x144 -r 15000/1001 -b 256kb -ab 128kb -ac 2 -ar 48000 "},
    {70, "-vn -acodec libmp3lame -s 176x144 -r 20000/1001 -b 400kb -ab 32kb -ac 2 -ar 22050 "},
    {71, "-vn -acodec libmp3lame -s 320x240 -r 20000/1001 -b 800kb -ab 64kb -ac 2 -ar 44100 "},
    {72, "-vn -acodec libmp3lame -s 320x240 -r 20000/1001 -b 800kb -ab 128kb -ac 2 -ar 44100 "},
    {73, "-vn -acodec libmp3lame -s 320x240 -r 24000/1001 -b 1200kb -ab 256kb -ac 2 -ar 48000 "},
    {80, "-vn -acodec libfaac -ab 112k -ac 2 "},
    {90, "-vn "},
};
// clang-format on

std::string ExpectedCommand(const char* options, const char* encoder = Encoder,
                            const char* input = Input, const char* output = Output) {
    // The options always end in a blank, so they join straight onto the output's opening quote;
    // for example, options "-vn " give "/opt/vidferry/ffmpeg" in quotes, then -y -i, the quoted
    // input, -vn and the quoted output.
    return std::string("\"") + encoder + "\" -y -i \"" + input + "\" " + options + "\"" + output +
           "\"";
}

// Splits at every blank and drops empty words, so the trailing blank of each table row adds no
// empty argument; "-vn " gives just {"-vn"}.
std::vector<std::string> SplitOnBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // Keeps a last word that no blank follows.
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string Command(int id, const char* encoder = Encoder, const char* input = Input,
                    const char* output = Output) {
    char buffer[EncoderCommandBufferSize];
    // The buffer starts as 'x' bytes, so any part the builder fails to overwrite shows up as x's
    // in the returned string.
    std::memset(buffer, 'x', sizeof buffer);
    BuildEncoderCommand(buffer, encoder, input, output, id);
    // The string stops at the first terminator, so this relies on the builder ending its text
    // inside the buffer.
    return buffer;
}

TEST(EncoderCommand, EveryPresetGivesItsCommandLine) {
    // The table must hold one row per classic preset; stopping here keeps the loop from indexing
    // PresetTable past its end.
    ASSERT_EQ(std::size(CommandTable), static_cast<std::size_t>(ClassicPresetCount));
    for (std::size_t row = 0; row < std::size(CommandTable); ++row) {
        const CommandRow& expected = CommandTable[row];
        SCOPED_TRACE("preset id " + std::to_string(expected.id));
        // The rows must follow PresetTable's order, row for row.
        EXPECT_EQ(PresetTable[row].id, expected.id);
        EXPECT_EQ(Command(expected.id), ExpectedCommand(expected.options));
    }
}

TEST(EncoderCommand, EveryPresetGivesItsArgumentVector) {
    for (const CommandRow& row : CommandTable) {
        SCOPED_TRACE("preset id " + std::to_string(row.id));
        std::vector<std::string> expected = {Encoder, "-y", "-i", Input};
        for (const std::string& word : SplitOnBlanks(row.options)) expected.push_back(word);
        expected.push_back(Output);
        EXPECT_EQ(BuildEncoderArguments(Encoder, Input, Output, row.id), expected);
    }
}

TEST(EncoderCommand, UnknownIdGivesTheFirstPresetsCommand) {
    // 3 falls in the gap between the ids 2 and 10, and -1, 99 and 32767 lie outside every id.
    for (int id : {3, -1, 99, 32767}) {
        SCOPED_TRACE("id " + std::to_string(id));
        EXPECT_EQ(Command(id), ExpectedCommand(CommandTable[0].options));
        EXPECT_EQ(BuildEncoderArguments(Encoder, Input, Output, id),
                  BuildEncoderArguments(Encoder, Input, Output, 0));
    }
}

// The text form only adds double quotes around each path and leaves its contents as they are; the
// vector form holds each path as one whole element.
TEST(EncoderCommand, PathsAreQuotedAsTheyAreInTheTextAndWholeInTheVector) {
    const char* encoder = "/opt/my tools/ffmpeg";
    // The input starts a word with a dash and holds double quotes, a command substitution,
    // backticks and non-ASCII bytes.
    const char* input = "/tmp/-a \"quoted\" $(touch pwned) `x` \xC3\xA9t\xC3\xA9.flv";
    const char* output = "-out; rm -rf ~ 'x'.wav";
    EXPECT_EQ(Command(90, encoder, input, output), ExpectedCommand("-vn ", encoder, input, output));
    const std::vector<std::string> expected = {encoder, "-y", "-i", input, "-vn", output};
    EXPECT_EQ(BuildEncoderArguments(encoder, input, output, 90), expected);
}

TEST(EncoderCommand, EmptyPathsStayEmptyArguments) {
    // An empty path becomes an empty pair of quotes in the text and an empty element in the
    // vector. Neither form drops it.
    EXPECT_EQ(Command(90, "e", "", ""), "\"e\" -y -i \"\" -vn \"\"");
    const std::vector<std::string> expected = {"e", "-y", "-i", "", "-vn", ""};
    EXPECT_EQ(BuildEncoderArguments("e", "", "", 90), expected);
}

TEST(EncoderCommand, OverlongPathsAreCutAtTheBuffer) {
    const std::string longPath(3000, 'p');
    // The 16 bytes past the builder's part, filled with '#', show whether anything was written
    // beyond EncoderCommandBufferSize.
    char buffer[EncoderCommandBufferSize + 16];
    std::memset(buffer, '#', sizeof buffer);
    BuildEncoderCommand(buffer, Encoder, longPath.c_str(), Output, 1);
    // The text is cut to one byte less than the buffer, which leaves room for the terminator.
    EXPECT_EQ(std::strlen(buffer), static_cast<std::size_t>(EncoderCommandBufferSize - 1));
    EXPECT_EQ(buffer[EncoderCommandBufferSize], '#');
    // The first 30 characters are the quoted 20-character encoder path followed by the text from "
    // -y -i " up to the input's opening quote: 1 + 20 + 9.
    EXPECT_EQ(std::string(buffer, 30),
              ExpectedCommand("", Encoder, longPath.c_str()).substr(0, 30));
}

} // namespace
