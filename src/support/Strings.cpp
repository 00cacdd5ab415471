/*
 * Bounded copies and appends, byte-wise comparisons with optional ASCII case folding, substring
 * search, whitespace trimming and a few string tests, all on NUL-terminated char arrays. The
 * comparisons share CompareBytes, which walks both strings as unsigned bytes and returns the
 * difference of the first unequal pair, so its sign orders them as strcmp does. StrCopyN and
 * StrCatN stop at their size limit and end what they write with a terminator.
 */
#include "support/Strings.h"

#include "support/Memory.h"

#include <cstring>
#include <limits>

namespace {

// Only ASCII a-z fold, to upper case; bytes of 128 and up compare as they are. Because letters
// fold upward, "a" sorts before "_" when case is ignored and after it when case counts.
unsigned char FoldCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

// Compares at most limit characters.
int CompareBytes(const char* a, const char* b, bool foldCase,
                 std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    auto* left = reinterpret_cast<const unsigned char*>(a);
    auto* right = reinterpret_cast<const unsigned char*>(b);
    for (std::size_t at = 0; at < limit; ++at) {
        const unsigned char l = foldCase ? FoldCase(left[at]) : left[at];
        const unsigned char r = foldCase ? FoldCase(right[at]) : right[at];
        // Stops at the first differing byte or at a terminator both share: without case, "abc"
        // against "ABD" gives 'C' - 'D' = -1. A limit of 0 gives 0.
        if (l != r || l == 0) return int{l} - int{r};
    }
    return 0;
}

} // namespace

// Copies at most size - 1 characters and returns the number copied: "hello" with size 4 becomes
// "hel" and gives 3. A null destination writes nothing but returns the same count, or the full
// length when size is 0 or less, so a caller can measure. A null source copies as empty.
int StrCopyN(char* destination, const char* source, int size) {
    if (source == nullptr) source = "";
    if (size <= 0) {
        // No room even for the terminator: nothing may be written.
        return destination == nullptr ? static_cast<int>(std::strlen(source)) : 0;
    }
    const int limit = size - 1;
    int copied = 0;
    while (copied < limit && source[copied] != '\0') {
        if (destination != nullptr) destination[copied] = source[copied];
        ++copied;
    }
    if (destination != nullptr) destination[copied] = '\0';
    return copied;
}

// Appends until the result holds size - 2 characters, one fewer than StrCopyN allows: with size 8,
// "abc" plus "defgh" gives "abcdef" and returns 6. A destination already at that length or longer
// is left as it is, and its length is returned.
int StrCatN(char* destination, const char* source, int size) {
    if (destination == nullptr) return 0;
    if (source == nullptr) source = "";
    const int limit = size - 2;
    int length = static_cast<int>(std::strlen(destination));
    if (length >= limit) return length;
    while (length < limit && *source != '\0') destination[length++] = *source++;
    destination[length] = '\0';
    return length;
}

int StrCompare(const char* a, const char* b) {
    return CompareBytes(a, b, false);
}

int StrCompareNoCase(const char* a, const char* b) {
    return CompareBytes(a, b, true);
}

// Gives 0 when buffer begins with prefix, as a comparison result and not a truth value; an empty
// prefix always gives 0. A caseSensitive of 0 folds case.
int StrStartsWith(char* buffer, const char* prefix, int caseSensitive) {
    // A buffer shorter than the prefix differs before the limit, as in a whole comparison; the
    // buffer is only read, so another reader of it never sees it cut.
    return CompareBytes(buffer, prefix, caseSensitive == 0, std::strlen(prefix));
}

// After each mismatch, moves the start one character on and returns the first index where the
// whole pattern matches, or -1: "aab" in "aaab" fails at 0 and is found at 1. An empty pattern
// gives 0.
int StrFind(const char* text, const char* pattern, int caseSensitive) {
    auto same = [caseSensitive](char a, char b) {
        const auto l = static_cast<unsigned char>(a);
        const auto r = static_cast<unsigned char>(b);
        return caseSensitive ? l == r : FoldCase(l) == FoldCase(r);
    };
    int start = 0;
    int matched = 0;
    while (pattern[matched] != '\0' && text[start + matched] != '\0') {
        if (same(text[start + matched], pattern[matched])) {
            ++matched;
        } else {
            ++start;
            matched = 0;
        }
    }
    return pattern[matched] == '\0' ? start : -1;
}

// An empty text counts as all digits.
int IsAllDigits(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return 0;
    }
    return 1;
}

// Returns the index of the longest entry, the earliest among equal lengths: {"ab", "xyz", "pq",
// ""} gives 1, with 3 in *maxLength and 3 in *count. The list must hold an empty string after its
// first entry.
int LongestString(const char* const* list, int* maxLength, int* count) {
    // The first entry is a member even when empty; the list ends at the next empty string.
    int best = 0;
    int bestLength = static_cast<int>(std::strlen(list[0]));
    int members = 1;
    for (int index = 1; list[index][0] != '\0'; ++index) {
        ++members;
        const int length = static_cast<int>(std::strlen(list[index]));
        if (length > bestLength) {
            best = index;
            bestLength = length;
        }
    }
    if (maxLength != nullptr) *maxLength = bestLength;
    if (count != nullptr) *count = members;
    return best;
}

// A mode outside TrimLeading..TrimAll leaves destination unwritten. TrimAll drops every
// white-space character wherever it stands.
void StrTrim(int mode, const char* source, char* destination) {
    if (mode < TrimLeading || mode > TrimAll) return;
    // Characters only move towards the start, so source and destination may be one buffer.
    if (mode == TrimAll) {
        int out = 0;
        for (int in = 0; source[in] != '\0'; ++in) {
            if (!IsWhiteSpace(source[in])) destination[out++] = source[in];
        }
        destination[out] = '\0';
        return;
    }
    int in = 0;
    if (mode == TrimLeading || mode == TrimBoth) {
        while (source[in] != '\0' && IsWhiteSpace(source[in])) ++in;
    }
    int out = 0;
    int keep = 0;
    // keep marks the position just after the last non-white-space character, so each mode in range
    // other than TrimLeading cuts trailing white space: "  ab c  " with TrimBoth becomes "ab c".
    for (; source[in] != '\0'; ++in) {
        const char c = source[in];
        destination[out++] = c;
        if (!IsWhiteSpace(c)) keep = out;
    }
    destination[mode == TrimLeading ? out : keep] = '\0';
}

// Trims a duplicate of buffer back into buffer; the result is never longer than the text, so it
// fits.
void StrTrimInPlace(int mode, char* buffer) {
    const OwnedString copy(CheckedStrDup(buffer));
    StrTrim(mode, copy.get(), buffer);
}
