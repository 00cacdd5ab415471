/*
 * Checks the two line cutters used for child output, OutputLines and LastErrorLine, by feeding
 * text in pieces through add(), closing with finish() and comparing what came out. The table rows
 * split input at awkward places, such as inside a line or between a CR and its LF, so each rule is
 * shown to hold wherever a piece boundary falls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildOutput.h"
#include "support/ChildProcess.h"

namespace {

struct LinesRow {
    const char* name;
    std::vector<std::string> pieces;
    std::size_t maxLineBytes;
    std::vector<std::string> expected;
    bool tooLong;
};

// The limit counts bytes without the line end, so "12345" passes with limit 5. Cutting stops at
// the first overlong line: in "ok\n123456\nlater\n" only "ok" is handed over and "later" never is.
// A CR is dropped even when its LF comes in the next piece.
const LinesRow LinesTable[] = {
    {"one line", {"abc\n"}, 100, {"abc"}, false},
    {"cut across pieces", {"ab", "c\nde", "f\n"}, 100, {"abc", "def"}, false},
    {"empty lines count", {"\n\na\n"}, 100, {"", "", "a"}, false},
    {"CR before LF dropped", {"a\r\nb\r", "\n"}, 100, {"a", "b"}, false},
    {"CR inside a line stays", {"a\rb\n"}, 100, {"a\rb"}, false},
    {"last line without end", {"a\nlast"}, 100, {"a", "last"}, false},
    {"exactly the limit", {"12345\n"}, 5, {"12345"}, false},
    {"over the limit in one piece", {"ok\n123456\nlater\n"}, 5, {"ok"}, true},
    {"over the limit across pieces", {"123", "456"}, 5, {}, true},
    {"over the limit before its end", {"12", "3456\n"}, 5, {}, true},
};

TEST(OutputLines, CutsAtLineEnds) {
    for (const LinesRow& row : LinesTable) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> lines;
        OutputLines cutter(
            [&](std::string_view line) {
                lines.emplace_back(line);
                return true;
            },
            row.maxLineBytes);
        for (const std::string& piece : row.pieces) cutter.add(piece);
        // Needed for a last line that has no line end, such as "last" in its row.
        cutter.finish();
        EXPECT_EQ(lines, row.expected);
        EXPECT_EQ(cutter.tooLong(), row.tooLong);
        EXPECT_FALSE(cutter.refused());
    }
}

TEST(OutputLines, StopsAtTheFirstRefusal) {
    std::vector<std::string> lines;
    OutputLines cutter(
        [&](std::string_view line) {
            lines.emplace_back(line);
            // Refusing "enough" stops all delivery: "b", and "c" from a later add(), never reach
            // the callback.
            return line != "enough";
        },
        100);
    cutter.add("a\nenough\nb\n");
    cutter.add("c\n");
    cutter.finish();
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "enough"}));
    EXPECT_TRUE(cutter.refused());
}

struct ErrorRow {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
};

// Here a CR ends a line, so "ERROR: x\r50%\r" keeps "50%". Empty or blank-only lines never replace
// the kept line, and trailing blanks are trimmed.
const ErrorRow ErrorTable[] = {
    {"nothing", {}, ""},
    {"last of several", {"first\nERROR: bad\n"}, "ERROR: bad"},
    {"empty lines after it", {"ERROR: bad\n\n  \n"}, "ERROR: bad"},
    {"without a line end", {"a\nlast words"}, "last words"},
    {"carriage returns end lines", {"ERROR: x\r50%\r"}, "50%"},
    {"across pieces", {"ERR", "OR: y", "\n"}, "ERROR: y"},
    {"trailing blanks dropped", {"reason  \t\n"}, "reason"},
};

TEST(LastErrorLine, KeepsTheLastLineWithText) {
    for (const ErrorRow& row : ErrorTable) {
        SCOPED_TRACE(row.name);
        LastErrorLine keeper;
        for (const std::string& piece : row.pieces) keeper.add(piece);
        keeper.finish();
        EXPECT_EQ(keeper.last(), row.expected);
    }
}

TEST(LastErrorLine, KeepsOnlyTheStartOfALongLine) {
    LastErrorLine keeper;
    // A line of ChildErrorLineLimit + 4 bytes keeps its first ChildErrorLineLimit bytes instead of
    // being dropped.
    keeper.add(std::string(ChildErrorLineLimit, 'a') + "tail\n");
    keeper.finish();
    EXPECT_EQ(keeper.last(), std::string(ChildErrorLineLimit, 'a'));
}

} // namespace
