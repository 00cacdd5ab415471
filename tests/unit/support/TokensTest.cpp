/*
 * Drives the three cursor-based tokenizers through a source by repeated calls that share one
 * position variable. After each call, the returned kind or result, the output text and the new
 * position are checked against a table row. Each call gets a fresh output buffer filled with '?',
 * so stale text or a missing terminator shows up. Once the source is used up, further calls keep
 * returning the end result with the position unchanged.
 */
#include "support/Tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Consecutive characters from the run set merge into one TokenRun, while each character from the
// single set is a token of its own.
constexpr const char* AttributeRunSet = " \t\r\n\v\f;";
constexpr const char* AttributeSingleSet = "=";

// One expected NextToken step. quote is NUL for unquoted tokens. closed is 0 only for a quote that
// reaches the end of the source unterminated.
struct TokenStep {
    int kind;
    std::string text;
    int position;
    char quote;
    int closed;
};

// position starts at 0 and is carried from call to call. quote and closed start as '?' and -1, so
// NextToken must set both on every call, not only for quoted tokens.
void ExpectTokens(const char* source, const char* runSet, const char* singleSet, int size,
                  const std::vector<TokenStep>& steps) {
    int position = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("token " + std::to_string(i) + " of [" + source + "]");
        std::vector<char> token(static_cast<std::size_t>(size), '?');
        char quote = '?';
        int closed = -1;
        const int kind =
            NextToken(token.data(), size, &quote, &closed, source, &position, runSet, singleSet);
        EXPECT_EQ(kind, steps[i].kind);
        EXPECT_EQ(std::string(token.data()), steps[i].text);
        EXPECT_EQ(position, steps[i].position);
        EXPECT_EQ(quote, steps[i].quote);
        EXPECT_EQ(closed, steps[i].closed);
    }
}

// Each position is the index just past the token: "name" ends at 4. A quoted token's text drops
// the quotes, and its position passes the closing one (15). " ;" is one run because ';' is in the
// run set. At the end, TokenEnd repeats at 18.
TEST(NextToken, SplitsAnAttributeTextIntoItsKinds) {
    ExpectTokens("name = \"va lue\" ;x", AttributeRunSet, AttributeSingleSet, 64,
                 {
                     {TokenWord, "name", 4, '\0', 1},
                     {TokenRun, " ", 5, '\0', 1},
                     {TokenSingle, "=", 6, '\0', 1},
                     {TokenRun, " ", 7, '\0', 1},
                     {TokenQuoted, "va lue", 15, '"', 1},
                     {TokenRun, " ;", 17, '\0', 1},
                     {TokenWord, "x", 18, '\0', 1},
                     {TokenEnd, "", 18, '\0', 1},
                     {TokenEnd, "", 18, '\0', 1},
                 });
}

// The unterminated quote yields its text to the end of the source with closed 0. The next call is
// TokenEnd, with closed back to 1.
TEST(NextToken, UnterminatedQuoteEndsAtTheSource) {
    ExpectTokens("a='abc def", AttributeRunSet, AttributeSingleSet, 64,
                 {
                     {TokenWord, "a", 1, '\0', 1},
                     {TokenSingle, "=", 2, '\0', 1},
                     {TokenQuoted, "abc def", 10, '\'', 0},
                     {TokenEnd, "", 10, '\0', 1},
                 });
}

// '' is an empty TokenQuoted ending at 2. A word stops at a single-set character, so "k=v=="
// alternates, and the doubled '=' gives two TokenSingle tokens.
TEST(NextToken, EmptyQuotesAndAWordRunningIntoASingle) {
    ExpectTokens("''k=v==", AttributeRunSet, AttributeSingleSet, 64,
                 {
                     {TokenQuoted, "", 2, '\'', 1},
                     {TokenWord, "k", 3, '\0', 1},
                     {TokenSingle, "=", 4, '\0', 1},
                     {TokenWord, "v", 5, '\0', 1},
                     {TokenSingle, "=", 6, '\0', 1},
                     {TokenSingle, "=", 7, '\0', 1},
                     {TokenEnd, "", 7, '\0', 1},
                 });
}

// ';' is in both sets and is treated as a single, so ";;" gives two tokens, not one run.
TEST(NextToken, SingleSetWinsOverRunSet) {
    ExpectTokens(";;x", ";", ";", 64,
                 {
                     {TokenSingle, ";", 1, '\0', 1},
                     {TokenSingle, ";", 2, '\0', 1},
                     {TokenWord, "x", 3, '\0', 1},
                 });
}

// Size 4 holds three characters plus a terminator. Characters past that are consumed but dropped:
// "abcdef" gives "abc" and moves to 6, and the quoted text gives "quo" and moves to 22.
TEST(NextToken, CharactersBeyondTheRoomAreSkipped) {
    ExpectTokens("abcdef   \"quoted text\"", " ", "", 4,
                 {
                     {TokenWord, "abc", 6, '\0', 1},
                     {TokenRun, "   ", 9, '\0', 1},
                     {TokenQuoted, "quo", 22, '"', 1},
                     {TokenEnd, "", 22, '\0', 1},
                 });
}

// result is the field's first character, or 0 when no field is left.
struct FieldStep {
    int result;
    std::string text;
    int position;
};

void ExpectFields(const char* source, const char* delimiters, int size,
                  const std::vector<FieldStep>& steps) {
    int position = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("field " + std::to_string(i) + " of [" + source + "]");
        std::vector<char> field(static_cast<std::size_t>(size), '?');
        EXPECT_EQ(NextField(field.data(), size, source, &position, delimiters), steps[i].result);
        EXPECT_EQ(std::string(field.data()), steps[i].text);
        EXPECT_EQ(position, steps[i].position);
    }
}

// Consecutive delimiters produce no empty field. The position after a field lies past the
// delimiter that ended it, 2 for "a".
TEST(NextField, SkipsEmptyFields) {
    ExpectFields("a,,b", " ,", 100, {{'a', "a", 2}, {'b', "b", 4}, {0, "", 4}});
}

// Leading, doubled and trailing dots are all skipped; the final call returns 0 at 11.
TEST(NextField, ReadsAVersionText) {
    ExpectFields(".1.22..333.", ".", 50,
                 {{'1', "1", 3}, {'2', "22", 6}, {'3', "333", 11}, {0, "", 11}});
}

// Leading white space is skipped even though ',' is the only delimiter, while inner and trailing
// spaces stay in "ab c ".
TEST(NextField, KeepsInnerAndTrailingWhiteSpace) {
    ExpectFields("  ab c ,d", ",", 100, {{'a', "ab c ", 8}, {'d', "d", 9}, {0, "", 9}});
}

// Only white space after the last delimiter gives 0 with position 5, not an empty field.
TEST(NextField, WhiteSpaceAfterTheLastFieldGivesNothing) {
    ExpectFields("a,  \t", ",", 100, {{'a', "a", 2}, {0, "", 5}, {0, "", 5}});
}

// Unlike NextToken, an over-long field is not dropped. Size 5 gives "abcd" at 4, and the next call
// returns "ef" and moves past the comma to 7.
TEST(NextField, AnOverLongFieldContinuesInTheNextCall) {
    ExpectFields("abcdef,g", ",", 5, {{'a', "abcd", 4}, {'e', "ef", 7}, {'g', "g", 8}});
}

// 0xe9 rather than a negative value, so the first byte is read as unsigned.
TEST(NextField, ResultIsTheFirstCharacterAsUnsigned) {
    ExpectFields("\xe9t\xe9", " ", 10, {{0xe9, "\xe9t\xe9", 3}});
}

struct ValueStep {
    int kind;
    std::string text;
    int position;
};

// Delimiters for a call-like script line: parentheses, semicolon, comma and space.
constexpr const char* PlayerDelimiters = "();, ";

void ExpectValues(const char* source, const char* delimiters, int size,
                  const std::vector<ValueStep>& steps) {
    int position = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("value " + std::to_string(i) + " of [" + source + "]");
        std::vector<char> value(static_cast<std::size_t>(size), '?');
        EXPECT_EQ(NextValue(value.data(), size, source, &position, delimiters), steps[i].kind);
        EXPECT_EQ(std::string(value.data()), steps[i].text);
        EXPECT_EQ(position, steps[i].position);
    }
}

// Delimiters before a value are skipped. "12px" begins with a digit and is ValueNumber despite its
// letters, and quoted values lose their quotes. After the closing ')' only ValueNone at 24
// remains.
TEST(NextValue, ReadsTheValuesOfAScriptLine) {
    ExpectValues("f(\"abc\", 12px, word;'x')", PlayerDelimiters, 64,
                 {
                     {ValueWord, "f", 2},
                     {ValueQuoted, "abc", 7},
                     {ValueNumber, "12px", 14},
                     {ValueWord, "word", 20},
                     {ValueQuoted, "x", 23},
                     {ValueNone, "", 24},
                     {ValueNone, "", 24},
                 });
}

// An empty quoted value returns ValueNone yet moves past both quotes (3, then 7), so ValueNone
// alone does not mean the source is used up.
TEST(NextValue, EmptyQuotedValueIsNoneButMovesPastBothQuotes) {
    ExpectValues("('', \"\"x)", PlayerDelimiters, 64,
                 {
                     {ValueNone, "", 3},
                     {ValueNone, "", 7},
                     {ValueWord, "x", 9},
                 });
}

// Inside quotes, delimiters are kept as text; the unterminated double quote reads to the end at
// 15.
TEST(NextValue, QuotedValueMayHoldDelimitersAndMayBeUnterminated) {
    ExpectValues("'a, b(c)' \"open", PlayerDelimiters, 64,
                 {
                     {ValueQuoted, "a, b(c)", 9},
                     {ValueQuoted, "open", 15},
                     {ValueNone, "", 15},
                 });
}

// Size 4 fits three characters per call, so "123456" comes back as "123" and "456", both
// ValueNumber, the second stopping at the comma at 6.
TEST(NextValue, AnOverLongValueContinuesInTheNextCall) {
    ExpectValues("123456,x", ",", 4,
                 {
                     {ValueNumber, "123", 3},
                     {ValueNumber, "456", 6},
                     {ValueWord, "x", 8},
                 });
}

} // namespace
