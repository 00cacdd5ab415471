/*
 * Table-driven checks of the bounded string helpers. Each row is run through the function under
 * test. The result, the text written and, for writing functions, the guard bytes after the buffer
 * are compared. GuardedBuffer gives a destination of exactly the declared size followed by guard
 * bytes, so any write past that size changes a guard. The rows also fix the edge cases: size zero,
 * a null destination, empty strings, and bytes above 0x7f, which compare as unsigned and are not
 * case-folded.
 */
#include "support/Strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fill byte for every position at or past the declared size; guardIntact expects each of these to
// still hold it after the call.
constexpr char Guard = '#';

// A buffer padded with guard bytes, so a write past the given size shows.
struct GuardedBuffer {
    // Allocates size plus 16 bytes, all Guard, then copies initial with its terminator to the
    // front. Callers must keep initial plus terminator within size bytes. For size zero the copy
    // is skipped, so even byte 0 is a guard.
    explicit GuardedBuffer(int size, const std::string& initial = {})
        : bytes(static_cast<std::size_t>(size) + 16, Guard), size(size) {
        if (size > 0) std::memcpy(bytes.data(), initial.c_str(), initial.size() + 1);
    }
    char* data() { return bytes.data(); }
    // Text from the start of the buffer up to its first NUL byte.
    std::string text() const { return std::string(bytes.data()); }
    // Checks every byte from index size to the end; for size zero that is the whole buffer.
    bool guardIntact() const {
        for (std::size_t i = static_cast<std::size_t>(size); i < bytes.size(); ++i) {
            if (bytes[i] != Guard) return false;
        }
        return true;
    }
    std::vector<char> bytes;
    int size;
};

// At most size-1 characters are written plus a terminator, and the return is the count copied:
// "hello" in 3 bytes gives "he" and 2. The last row expects PathBufferSize minus one to be 261.
TEST(StrCopyN, CopiesAtMostSizeMinusOneCharacters) {
    struct Row {
        const char* name;
        std::string source;
        int size;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"fits", "hello", 10, "hello"},
        {"exactly size minus one", "hello", 6, "hello"},
        {"cut", "hello", 3, "he"},
        {"size one keeps nothing", "hello", 1, ""},
        {"empty source", "", 5, ""},
        {"path buffer keeps 261", std::string(300, 'a'), PathBufferSize, std::string(261, 'a')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts from an empty string, so StrCopyN must write its own terminator within the size
        // bytes.
        GuardedBuffer buffer(row.size, "");
        EXPECT_EQ(StrCopyN(buffer.data(), row.source.c_str(), row.size),
                  static_cast<int>(row.expected.size()));
        EXPECT_EQ(buffer.text(), row.expected);
        // A full copy puts its terminator at index size-1, the last allowed byte; anything written
        // at index size fails here.
        EXPECT_TRUE(buffer.guardIntact());
    }
}

// With no destination the return is still the length that would be copied, capped the same way:
// "hello" with size 3 gives 2.
TEST(StrCopyN, WithoutDestinationCountsWhatWouldBeCopied) {
    EXPECT_EQ(StrCopyN(nullptr, "hello", 10), 5);
    EXPECT_EQ(StrCopyN(nullptr, "hello", 3), 2);
    EXPECT_EQ(StrCopyN(nullptr, std::string(300, 'x').c_str(), PathBufferSize), 261);
}

// Size zero leaves no room even for a terminator, so byte 0 must stay a guard and the return is 0.
TEST(StrCopyN, SizeZeroWritesNothing) {
    GuardedBuffer buffer(0);
    EXPECT_EQ(StrCopyN(buffer.data(), "hello", 0), 0);
    EXPECT_TRUE(buffer.guardIntact());
}

// The combined length is held to size-2, one less than StrCopyN allows: "ab" plus "cdefgh" in 6
// bytes gives "abcd" and 4. A destination already at or past that limit is left alone and its own
// length returned, 5 for "abcde".
TEST(StrCatN, StopsTheTotalAtSizeMinusTwo) {
    struct Row {
        const char* name;
        std::string initial;
        std::string source;
        int size;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"fits", "ab", "cd", 10, "abcd"},
        {"cut at size minus two", "ab", "cdefgh", 6, "abcd"},
        {"already at the limit", "abcd", "x", 6, "abcd"},
        {"already beyond the limit", "abcde", "x", 6, "abcde"},
        {"empty source", "ab", "", 6, "ab"},
        {"empty destination", "", "xyz", 4, "xy"},
        {"path buffer stops at 260", std::string(250, 'a'), std::string(20, 'b'), PathBufferSize,
         std::string(250, 'a') + std::string(10, 'b')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The constructor writes row.initial in before the call, so StrCatN appends to it.
        GuardedBuffer buffer(row.size, row.initial);
        EXPECT_EQ(StrCatN(buffer.data(), row.source.c_str(), row.size),
                  static_cast<int>(row.expected.size()));
        EXPECT_EQ(buffer.text(), row.expected);
        EXPECT_TRUE(buffer.guardIntact());
    }
}

// A null destination gives 0 rather than a would-be length, unlike StrCopyN.
TEST(StrCatN, WithoutDestinationIsZero) {
    EXPECT_EQ(StrCatN(nullptr, "abc", 10), 0);
}

// Rows fix exact byte differences, not just signs. "ab" against "abc" gives -'c', because the
// terminator is compared with 'c'. "\xff" against "a" is positive, so bytes count as unsigned.
// Without case, only ASCII letters fold: '[' and '{' differ by 32 like a letter pair but still
// compare as they are, and so do 0xe4 and 0xc4.
TEST(StrCompare, GivesTheDifferenceOfTheFirstDifferingBytes) {
    struct Row {
        const char* a;
        const char* b;
        int caseSensitive;
        int expected;
    };
    const std::vector<Row> rows = {
        {"abc", "abc", 1, 0},
        {"abc", "abd", 1, 'c' - 'd'},
        {"abd", "abc", 1, 'd' - 'c'},
        {"ab", "abc", 1, -'c'},
        {"abc", "ab", 1, 'c'},
        {"\xff", "a", 1, 0xff - 'a'},
        {"", "", 1, 0},
        {"ABC", "abc", 1, 'A' - 'a'},
        {"ABC", "abc", 0, 0},
        {"abc", "ABD", 0, 'C' - 'D'},
        {"[", "{", 0, '[' - '{'},
        {"\xe4", "\xc4", 0, 0xe4 - 0xc4},
        {"Zz", "zZ", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b + (row.caseSensitive ? "" : " no case"));
        // A nonzero caseSensitive picks StrCompare; zero picks StrCompareNoCase.
        const int result =
            row.caseSensitive ? StrCompare(row.a, row.b) : StrCompareNoCase(row.a, row.b);
        EXPECT_EQ(result, row.expected);
    }
}

// A result of 0 means the buffer starts with the prefix. An empty prefix matches, and a buffer
// shorter than the prefix does not. Afterwards the buffer must hold exactly its original text.
TEST(StrStartsWith, ComparesThePrefixAndRestoresTheBuffer) {
    struct Row {
        std::string buffer;
        const char* prefix;
        int caseSensitive;
        bool starts;
    };
    const std::vector<Row> rows = {
        {"http://www.example.com/watch?v=x", "http://www.example.com/watch?v=", 1, true},
        {"HTTP://x", "http://", 0, true},
        {"HTTP://x", "http://", 1, false},
        {"abc", "abc", 1, true},
        {"ab", "abc", 1, false},
        {"", "a", 1, false},
        {"abc", "", 1, true},
        {"xbc", "abc", 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.buffer + " / " + row.prefix);
        // A fresh writable, NUL-terminated copy per row, so the text can be compared after the
        // call.
        std::vector<char> buffer(row.buffer.begin(), row.buffer.end());
        buffer.push_back('\0');
        const int result = StrStartsWith(buffer.data(), row.prefix, row.caseSensitive);
        // Only zero counts as a match; nonzero values are not compared further.
        EXPECT_EQ(result == 0, row.starts);
        EXPECT_EQ(std::string(buffer.data(), buffer.size() - 1), row.buffer);
    }
}

// The return is the index of the first match, or -1 if there is none. An empty pattern matches at
// 0, even in empty text. "aaab" with "aab" gives 1, so after a partial match fails the search
// resumes one character later, not after the partial match.
TEST(StrFind, FindsTheFirstOccurrence) {
    struct Row {
        const char* text;
        const char* pattern;
        int caseSensitive;
        int expected;
    };
    const std::vector<Row> rows = {
        {"hello", "", 1, 0},
        {"", "", 1, 0},
        {"hello", "lo", 1, 3},
        {"hello", "h", 1, 0},
        {"aab", "ab", 1, 1},
        {"aaab", "aab", 1, 1},
        {"abab", "ab", 1, 0},
        {"hello", "xyz", 1, -1},
        {"ab", "abc", 1, -1},
        {"", "a", 1, -1},
        {"Hello World", "WORLD", 0, 6},
        {"Hello World", "WORLD", 1, -1},
        {"x\xe4y", "\xc4", 0, -1},
        {"a[b", "A{", 0, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.pattern);
        EXPECT_EQ(StrFind(row.text, row.pattern, row.caseSensitive), row.expected);
    }
}

// The result is 1 only when every byte is '0' to '9'. Empty text counts as all digits, while a
// sign, space, decimal point or byte 0xb2 gives 0.
TEST(IsAllDigits, AcceptsOnlyDecimalDigits) {
    struct Row {
        const char* text;
        int expected;
    };
    const std::vector<Row> rows = {
        {"", 1}, {"0123456789", 1}, {"12a", 0}, {" 1", 0}, {"-1", 0}, {"1.5", 0}, {"\xb2", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsAllDigits(row.text), row.expected);
    }
}

// The list ends at an empty string, except that an empty first member is still counted: {"",
// "abc", "", ...} gives index 1 and count 2, and "longer text" after the end is never seen. On a
// tie the earlier index is kept.
TEST(LongestString, FindsTheFirstLongestAndCountsTheMembers) {
    struct Row {
        const char* name;
        std::vector<const char*> list;
        int index;
        int length;
        int count;
    };
    const std::vector<Row> rows = {
        {"middle", {"a", "ccc", "bb", ""}, 1, 3, 3},
        {"one member", {"xx", ""}, 0, 2, 1},
        {"tie keeps the first", {"ab", "cd", ""}, 0, 2, 2},
        {"empty first is still a member", {"", "abc", "", "longer text"}, 1, 3, 2},
        {"later strictly longer", {"a", "bb", "ccc", ""}, 2, 3, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both outputs start at -1 so a call that never writes them fails the checks.
        int length = -1;
        int count = -1;
        EXPECT_EQ(LongestString(row.list.data(), &length, &count), row.index);
        EXPECT_EQ(length, row.length);
        EXPECT_EQ(count, row.count);
    }
}

// Only the six ASCII white-space characters pass. NUL, 0x1c, 0xa0 and 0x85 all fail.
TEST(IsWhiteSpace, KnowsExactlySixCharacters) {
    for (char c : std::string(" \t\n\v\f\r")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_TRUE(IsWhiteSpace(c));
    }
    for (char c : {'\0', 'a', '_', '\x1c', '\xa0', '\x85'}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(IsWhiteSpace(c));
    }
}

// TrimAll also removes inner white space (" a b " gives "ab"). Text that is only white space
// becomes empty in every mode. Each row runs three ways: into a separate buffer, with source and
// destination the same buffer, and through StrTrimInPlace. All three must give the same text.
TEST(StrTrim, EachModeDropsItsWhiteSpace) {
    struct Row {
        int mode;
        const char* source;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {TrimLeading, " \t a b \r\n", "a b \r\n"},
        {TrimTrailing, " \t a b \r\n", " \t a b"},
        {TrimBoth, " \t a b \r\n", "a b"},
        {TrimAll, " \t a b \r\n", "ab"},
        {TrimTrailing, "     ", ""},
        {TrimLeading, "     ", ""},
        {TrimBoth, "\v\f", ""},
        {TrimAll, "", ""},
        {TrimBoth, "abc", "abc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + " [" + row.source + "]");
        // Prefilled so that a call that writes nothing leaves "untouched" and fails the compare.
        char separate[64] = "untouched";
        StrTrim(row.mode, row.source, separate);
        EXPECT_STREQ(separate, row.expected);

        char same[64];
        std::strcpy(same, row.source);
        // Source and destination are the same buffer, so leading-trim results must shift the text
        // left inside it.
        StrTrim(row.mode, same, same);
        EXPECT_STREQ(same, row.expected);

        std::strcpy(same, row.source);
        StrTrimInPlace(row.mode, same);
        EXPECT_STREQ(same, row.expected);
    }
}

// Modes other than the four named ones (0, 5 and -1 here) make both functions do nothing: the
// destination keeps "keep" and the in-place buffer keeps its spaces.
TEST(StrTrim, UnknownModeLeavesTheDestinationAlone) {
    for (int mode : {0, 5, -1}) {
        SCOPED_TRACE(mode);
        char destination[16] = "keep";
        StrTrim(mode, "  x  ", destination);
        EXPECT_STREQ(destination, "keep");
        char buffer[16] = "  x  ";
        StrTrimInPlace(mode, buffer);
        EXPECT_STREQ(buffer, "  x  ");
    }
}

} // namespace
