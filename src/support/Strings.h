// Bounded copies, comparisons, search and trimming on zero-terminated 8-bit buffers.
#pragma once

inline constexpr int PathBufferSize = 262;
inline constexpr int ProgramPathBufferSize = 264;

int StrCopyN(char* destination, const char* source, int size);
int StrCatN(char* destination, const char* source, int size);
int StrCompare(const char* a, const char* b);
int StrCompareNoCase(const char* a, const char* b);
int StrStartsWith(char* buffer, const char* prefix, int caseSensitive);
int StrFind(const char* text, const char* pattern, int caseSensitive);
int IsAllDigits(const char* text);
int LongestString(const char* const* list, int* maxLength, int* count);

enum TrimMode { TrimLeading = 1, TrimTrailing = 2, TrimBoth = 3, TrimAll = 4 };

// Inline: the page scanners ask it of every character.
inline bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
void StrTrim(int mode, const char* source, char* destination);
void StrTrimInPlace(int mode, char* buffer);
