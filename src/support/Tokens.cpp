/*
 * Splits a zero-terminated text into pieces, starting from an index the caller keeps and passes
 * back. There are three kinds of piece: typed tokens from a run set and a single-character set,
 * delimiter-separated fields, and values tagged as quoted, number or word. Each function writes
 * its piece through TokenWriter, which truncates to the buffer and keeps it terminated. Each then
 * moves *position past what it consumed, so repeated calls walk the text to its terminator.
 */
#include "support/Tokens.h"

#include "support/Strings.h"

#include <cstring>

namespace {

bool InSet(char c, const char* set) {
    // strchr would also find the terminator, which belongs to no set.
    return c != '\0' && set != nullptr && std::strchr(set, c) != nullptr;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Stores characters up to the room and silently drops the rest; the text stays terminated.
class TokenWriter {
public:
    // room_ keeps one byte for the terminator: size 4 stores at most 3 characters, so "abcd"
    // becomes "abc". A size of 0 or less writes nothing and is full at once.
    TokenWriter(char* destination, int size)
        : destination_(destination), room_(size > 0 ? size - 1 : 0) {
        if (size > 0) destination_[0] = '\0';
    }
    bool full() const { return length_ >= room_; }
    void put(char c) {
        if (full()) return;
        destination_[length_++] = c;
        destination_[length_] = '\0';
    }
    bool empty() const { return length_ == 0; }

private:
    char* destination_;
    int room_;
    int length_ = 0;
};

// Whitespace is skipped even when it is no delimiter, so fields and values never start with a
// blank. Runs of delimiters collapse: ",,x" yields "x" and no empty fields.
int SkipSpaceAndDelimiters(const char* source, int position, const char* delimiters) {
    while (source[position] != '\0' &&
           (IsWhiteSpace(source[position]) || InSet(source[position], delimiters))) {
        ++position;
    }
    return position;
}

} // namespace

// Unlike the other two, it skips nothing first, and it always moves past the whole token even when
// the buffer cuts it short. With runSet " " and singleSet ",", "ab, c" gives the word ab, the
// single ',', the run ' ', then the word c.
int NextToken(char* destination, int size, char* quote, int* closed, const char* source,
              int* position, const char* runSet, const char* singleSet) {
    TokenWriter token(destination, size);
    *closed = 1;
    *quote = '\0';
    int at = *position;
    const char first = source[at];
    if (first == '\0') return TokenEnd;

    // The single set is checked first, so a character in both sets becomes a single token.
    if (InSet(first, singleSet)) {
        token.put(first);
        *position = at + 1;
        return TokenSingle;
    }
    if (InSet(first, runSet)) {
        while (InSet(source[at], runSet)) token.put(source[at++]);
        *position = at;
        return TokenRun;
    }
    // A quote without its closing partner takes the rest of the text and reports closed as 0.
    if (IsQuote(first)) {
        *quote = first;
        ++at;
        while (source[at] != '\0' && source[at] != first) token.put(source[at++]);
        if (source[at] == first) {
            ++at;
        } else {
            *closed = 0;
        }
        *position = at;
        return TokenQuoted;
    }
    // Whitespace ends a word only when it is in the run set, and quotes inside a word stay part of
    // it.
    while (source[at] != '\0' && !InSet(source[at], runSet) && !InSet(source[at], singleSet)) {
        token.put(source[at++]);
    }
    *position = at;
    return TokenWord;
}

// Returns the field's first character as unsigned, or 0 when the field is empty or the text has
// ended. With delimiters ",", "a ,b" gives "a " (its trailing blank kept), then "b".
int NextField(char* destination, int size, const char* source, int* position,
              const char* delimiters) {
    TokenWriter field(destination, size);
    int at = *position;
    if (source[at] == '\0') return 0;

    at = SkipSpaceAndDelimiters(source, at, delimiters);
    while (source[at] != '\0' && !InSet(source[at], delimiters) && !field.full()) {
        field.put(source[at++]);
    }
    // An over-long field is left where copying stopped, so the next call returns the rest.
    if (InSet(source[at], delimiters) && !field.full()) ++at;
    *position = at;
    // With size 0 nothing was written, so the buffer is not read.
    return size > 0 ? static_cast<unsigned char>(destination[0]) : 0;
}

// The kind is judged by the first character after the skip. A quote makes it quoted, and a digit
// makes it a number even for "3abc"; anything else is a word.
int NextValue(char* destination, int size, const char* source, int* position,
              const char* delimiters) {
    TokenWriter value(destination, size);
    int at = *position;
    if (source[at] == '\0') return ValueNone;

    at = SkipSpaceAndDelimiters(source, at, delimiters);
    int kind = ValueWord;
    const char first = source[at];
    if (IsQuote(first)) {
        kind = ValueQuoted;
        ++at;
        while (source[at] != '\0' && source[at] != first && !value.full()) {
            value.put(source[at++]);
        }
        // A delimiter after the closing quote is left for the next call, which skips it.
        if (source[at] == first) ++at;
    } else {
        if (first >= '0' && first <= '9') kind = ValueNumber;
        while (source[at] != '\0' && !InSet(source[at], delimiters) && !value.full()) {
            value.put(source[at++]);
        }
        if (InSet(source[at], delimiters) && !value.full()) ++at;
    }
    *position = at;
    // An empty value, even a pair of quotes with nothing between, reports ValueNone although
    // *position has moved.
    return value.empty() ? ValueNone : kind;
}
