// Watch-page addresses, and what a saved watch page yields: a title fit for a file name and
// the address of the video's FLV stream.
#pragma once

#include <cstddef>

// Room of ParseWatchPage's outputs.
inline constexpr int TitleBufferSize = 260;
inline constexpr int StreamAddressBufferSize = 2002;

// Limits of the page scanners.
inline constexpr int PageTokenLength = 1000;
inline constexpr int TagNameLength = 72;
inline constexpr int AttributeBufferSize = 1024;
inline constexpr int ElementTitleRoom = 1024;
inline constexpr int MetaTitleRoom = 256;
inline constexpr int ReferenceNameLength = 10;
inline constexpr int PageLineLength = 2047;
inline constexpr int LineValueSize = 1024;
inline constexpr int QueryKeyLength = 198;
inline constexpr int QueryValueLength = 200;
inline constexpr int StreamBuildSize = 200;

enum PageTokenKind { PageEnd = 0, PageTag = 1, PageText = 2, PageComment = 3 };

// A read position in a page held in memory, and where the page ends.
struct PageCursor {
    const unsigned char* at = nullptr;
    const unsigned char* end = nullptr;

    PageCursor() = default;
    PageCursor(const void* bytes, std::size_t size)
        : at(static_cast<const unsigned char*>(bytes)), end(at + size) {}
};

// True when address starts with "http://www.<SiteHost>/watch?v=" or "http://<SiteHost>/watch?v="
// (letter case counts) and at least one character follows.
bool IsWatchPageUrl(const char* address);

// Reads the saved page at pagePath: title (TitleBufferSize bytes) and stream address
// (StreamAddressBufferSize bytes). True when both came out non-empty; false, with both outputs
// untouched, when the file cannot be opened.
bool ParseWatchPage(const char* pagePath, char* title, char* streamAddress);

// The helpers of the two scans.

// Reads the next token of the page into token (size bytes, at most size - 1 characters kept)
// and returns its PageTokenKind. Bytes 0, 254 and 255 are skipped; CR LF reads as LF.
// A comment that outgrows the token still ends at its closing "-->".
int NextPageToken(PageCursor* page, char* token, int size);
// The tag's name (at most TagNameLength characters, name needs TagNameLength + 1 bytes);
// returns the index in tag where its attribute text starts.
int TagName(const char* tag, char* name);
// Finds attribute name in the attribute text and copies its value (StrCopyN at room).
bool FindTagAttribute(const char* attributes, const char* name, char* output, int room);
// Copies text into output (room characters plus the terminator), decoding the character
// references "&quot;", "&amp;", "&lt;", "&gt;", "&nbsp;" and decimal "&#NNN;".
void DecodeEntities(char* output, int room, const char* text);
// Keeps letters, digits, space, "-" and "_", trims, and appends "_" after a final digit.
// The result is cut to fit size bytes and still never ends in a digit or a space.
void TitleToFileName(char* output, int size, const char* text);
// The value of key in a query "k=v&k2=v2" (value needs QueryValueLength + 1 bytes); the first
// pair whose key matches (any case) decides, even with an empty value.
bool FindQueryValue(const char* query, const char* key, char* value);
// The stream address from a player address with a query holding non-empty "video_id" and
// "t" (output needs StreamBuildSize bytes).
bool BuildStreamAddress(const char* playerAddress, char* output);
