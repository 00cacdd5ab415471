/*
 * Reads a saved watch page from the disk and takes a file-name-safe title and a stream address
 * from it. ParseWatchPage maps the file once and runs two scans over the same bytes, each with its
 * own cursor. ScanTitle walks the tags with NextPageToken, TagName and FindTagAttribute up to the
 * end of the head, then turns the text it found into a name with DecodeEntities and
 * TitleToFileName. ScanStream jumps to lines that hold a player address and builds the stream
 * address from its query with BuildStreamAddress and FindQueryValue. IsWatchPageUrl is a separate
 * check of an address.
 */
#include "site/WatchPage.h"

#include "support/FixedTexts.h"
#include "support/Memory.h"
#include "support/Strings.h"
#include "support/Tokens.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/FileDescriptor.h"

namespace {

// The saved page, mapped into memory for the two scans: read once from the disk, copied never.
class MappedPage {
public:
    // Three cases leave opened() false: open fails, fstat fails, or the path is not a regular
    // file. A file of size zero is opened but never mapped, so start() gives an empty cursor and
    // both scans find nothing.
    explicit MappedPage(const char* path) {
        const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return;
        opened_ = true;
        size_ = static_cast<std::size_t>(status.st_size);
        if (size_ == 0) return;
        // The mapping outlives the descriptor, which FileDescriptor closes when the constructor
        // returns.
        void* bytes = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.get(), 0);
        // A failed mapping resets both fields, so the file reads as not opened and the destructor
        // has nothing to unmap.
        if (bytes == MAP_FAILED) {
            opened_ = false;
            size_ = 0;
            return;
        }
        bytes_ = bytes;
        // Both scans read it front to back.
        ::madvise(bytes_, size_, MADV_SEQUENTIAL);
    }
    ~MappedPage() {
        if (bytes_ != nullptr) ::munmap(bytes_, size_);
    }
    MappedPage(const MappedPage&) = delete;
    MappedPage& operator=(const MappedPage&) = delete;

    bool opened() const { return opened_; }
    PageCursor start() const { return PageCursor(bytes_, size_); }

private:
    bool opened_ = false;
    void* bytes_ = nullptr;
    std::size_t size_ = 0;
};

// Each CR LF pair is read as a single '\n', while a lone CR is returned as it is. The bytes are
// unsigned, so a byte is never mistaken for EOF.
inline int ReadTextChar(PageCursor* page) {
    if (page->at == page->end) return EOF;
    const int c = *page->at++;
    if (c != '\r') return c;
    if (page->at != page->end && *page->at == '\n') {
        ++page->at;
        return '\n';
    }
    return c;
}

// Bytes 0, 254 and 255 are skipped wherever they appear, so callers never see them.
inline int ReadPageChar(PageCursor* page) {
    for (;;) {
        const int c = ReadTextChar(page);
        if (c != 0 && c != 254 && c != 255) return c;
    }
}

bool IsNameEnd(char c) {
    return c == '\n' || c == '\r' || c == '\t' || c == ' ' || c == '=';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only ASCII letters, digits, space, '-' and '_' are kept.
bool KeepInFileName(char c) {
    return IsLetter(c) || IsDigit(c) || c == ' ' || c == '-' || c == '_';
}

OwnedString NewBuffer(int size) {
    return OwnedString(static_cast<char*>(CheckedAlloc(static_cast<std::size_t>(size))));
}

// The character a reference name (between "&" and ";") stands for, or -1 when it is none.
int ReferenceCharacter(const char* name) {
    if (std::strcmp(name, "quot") == 0) return '"';
    if (std::strcmp(name, "amp") == 0) return '&';
    if (std::strcmp(name, "lt") == 0) return '<';
    if (std::strcmp(name, "gt") == 0) return '>';
    if (std::strcmp(name, "nbsp") == 0) return ' ';
    // A numeric reference such as "#65" is trimmed and must then be all digits, so "#65" gives 'A'
    // and "#6x" gives -1.
    if (name[0] != '#') return -1;
    char digits[ReferenceNameLength + 1];
    StrCopyN(digits, name + 1, sizeof digits);
    StrTrimInPlace(TrimAll, digits);
    if (!IsAllDigits(digits)) return -1;
    const long code = std::strtol(digits, nullptr, 10);
    // Any code from 256 up becomes a space.
    if (code >= 256) return ' ';
    // Codes outside these ranges give -1; "#7" for example, after which DecodeEntities keeps the
    // reference as text.
    if (code == 9 || code == 10 || code == 13 || (code >= 32 && code <= 126) ||
        (code >= 158 && code <= 255))
        return static_cast<int>(code);
    return -1;
}

// A title that is empty, or that holds any byte outside printable ASCII, is refused.
bool IsUsableTitle(const char* title) {
    if (title[0] == '\0') return false;
    for (const char* c = title; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 32 || byte > 126) return false;
    }
    return true;
}

// The meta title first, the TITLE element second, "video_clip" last.
void ScanTitle(PageCursor* page, char* title) {
    OwnedString token = NewBuffer(PageTokenLength + 1);
    OwnedString elementTitle = NewBuffer(ElementTitleRoom + 1);
    OwnedString attribute = NewBuffer(AttributeBufferSize);
    OwnedString metaTitle = NewBuffer(MetaTitleRoom + 1);
    char name[TagNameLength + 1];
    elementTitle.get()[0] = '\0';
    title[0] = '\0';
    bool titleTextNext = false;

    for (;;) {
        // Text that is not the TITLE element's is never looked at: on to the next tag at once.
        if (!titleTextNext && page->at != page->end && *page->at != '<') {
            const void* tag = std::memchr(page->at, '<', static_cast<std::size_t>(page->end - page->at));
            page->at = tag != nullptr ? static_cast<const unsigned char*>(tag) : page->end;
        }
        const int kind = NextPageToken(page, token.get(), PageTokenLength + 1);
        if (kind == PageEnd) break;
        if (kind == PageText) {
            // Only the first text token after a TITLE tag is kept, at most PageTokenLength
            // characters of it. A later TITLE tag overwrites the earlier text.
            if (titleTextNext) DecodeEntities(elementTitle.get(), ElementTitleRoom, token.get());
            titleTextNext = false;
            continue;
        }
        // Comments are passed over.
        if (kind != PageTag) continue;
        const char* attributes = token.get() + TagName(token.get(), name);
        if (StrCompareNoCase(name, "TITLE") == 0) {
            titleTextNext = true;
        } else if (StrCompareNoCase(name, "META") == 0) {
            // A META tag with name "title" and a CONTENT value ends the scan at once, and its
            // value wins over the TITLE element.
            if (FindTagAttribute(attributes, "NAME", attribute.get(), AttributeBufferSize) &&
                StrCompareNoCase(attribute.get(), "title") == 0 &&
                FindTagAttribute(attributes, "CONTENT", attribute.get(), AttributeBufferSize)) {
                DecodeEntities(metaTitle.get(), MetaTitleRoom, attribute.get());
                TitleToFileName(title, TitleBufferSize, metaTitle.get());
                break;
            }
        } else if (StrCompareNoCase(name, "/head") == 0) {
            break;
        }
    }
    // title must hold TitleBufferSize bytes. The TITLE element's text is used when the meta value
    // left nothing usable, and the fixed name when neither did.
    if (!IsUsableTitle(title)) TitleToFileName(title, TitleBufferSize, elementTitle.get());
    if (!IsUsableTitle(title)) TitleToFileName(title, TitleBufferSize, "video_clip");
}

// One line of at most PageLineLength characters, its line feed included; false at the end.
bool ReadPageLine(PageCursor* page, char* line) {
    // line needs PageLineLength + 1 bytes. CR LF is folded as in ReadTextChar, and false comes
    // back only when no character was read at all.
    int length = 0;
    while (length < PageLineLength) {
        const int c = ReadTextChar(page);
        if (c == EOF) break;
        line[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[length] = '\0';
    return length > 0;
}

// Moves page to the start of the line that holds the next player address, or to the end when
// none follows. No piece of the lines passed over can hold one, however they are cut, and the
// start of a line is where ReadPageLine starts a piece.
void SkipToNextPlayerLine(PageCursor* page) {
    static constexpr const char* Players[] = {"/watch_fullscreen?", "/player2.swf?"};
    const unsigned char* found = page->end;
    // Both end in '?', which pages hold far less often than other characters.
    for (const unsigned char* at = page->at; at != page->end && found == page->end; ++at) {
        at = static_cast<const unsigned char*>(
            std::memchr(at, '?', static_cast<std::size_t>(page->end - at)));
        if (at == nullptr) break;
        for (const char* player : Players) {
            // before is the path's length without its '?', which is the byte already found at at.
            const std::size_t before = std::strlen(player) - 1;
            // The match must lie wholly at or after page->at, so that no byte before the cursor is
            // read.
            if (static_cast<std::size_t>(at - page->at) >= before &&
                std::memcmp(at - before, player, before) == 0) {
                found = at - before;
                break;
            }
        }
    }
    if (found == page->end) {
        page->at = page->end;
        return;
    }
    // Moves back to just after the last line feed before the match; when there is none, page stays
    // where it is.
    const void* feed = ::memrchr(page->at, '\n', static_cast<std::size_t>(found - page->at));
    if (feed != nullptr) page->at = static_cast<const unsigned char*>(feed) + 1;
}

void ScanStream(PageCursor* page, char* streamAddress) {
    // Both buffers are heap-allocated and released by OwnedString on every return.
    OwnedString line = NewBuffer(PageLineLength + 3);
    OwnedString value = NewBuffer(LineValueSize + 2);
    char built[StreamBuildSize];
    streamAddress[0] = '\0';
    for (;;) {
        // Most lines hold no player address: they are passed over where they lie.
        SkipToNextPlayerLine(page);
        if (!ReadPageLine(page, line.get())) break;
        // A value is a piece of its line: a line without a player address has nothing to find.
        if (std::strstr(line.get(), "/watch_fullscreen?") == nullptr &&
            std::strstr(line.get(), "/player2.swf?") == nullptr)
            continue;
        int position = 0;
        int kind;
        while ((kind = NextValue(value.get(), LineValueSize, line.get(), &position, "();, ")) !=
               ValueNone) {
            // Only quoted values can be player addresses.
            if (kind != ValueQuoted) continue;
            for (const char* player : {"/watch_fullscreen?", "/player2.swf?"}) {
                if (StrFind(value.get(), player, 1) != 0) continue;
                // A player address without a non-empty video_id and t gives no stream address, and
                // the scan goes on.
                if (!BuildStreamAddress(value.get(), built)) continue;
                // The first player address that yields a stream address decides.
                StrCopyN(streamAddress, built, sizeof built);
                return;
            }
        }
    }
}

} // namespace

bool IsWatchPageUrl(const char* address) {
    // A null or empty address is refused before any copy is made.
    if (address == nullptr || address[0] == '\0') return false;
    const std::string prefixes[] = {std::string("http://www.") + SiteHost + "/watch?v=",
                                    std::string("http://") + SiteHost + "/watch?v="};
    OwnedString copy(CheckedStrDup(address));
    const std::size_t length = std::strlen(address);
    for (const std::string& prefix : prefixes) {
        // Something must follow "v=": the bare prefix alone is refused.
        if (StrStartsWith(copy.get(), prefix.c_str(), 1) == 0 && length > prefix.size())
            return true;
    }
    return false;
}

bool ParseWatchPage(const char* pagePath, char* title, char* streamAddress) {
    const MappedPage page(pagePath);
    if (!page.opened()) return false;
    // Each scan starts at byte 0 with its own cursor, so the order of the two scans does not
    // matter.
    PageCursor titleScan = page.start();
    ScanTitle(&titleScan, title);
    PageCursor streamScan = page.start();
    ScanStream(&streamScan, streamAddress);
    // ScanTitle ends with a fixed fallback name, so the stream address usually decides the result.
    return title[0] != '\0' && streamAddress[0] != '\0';
}

// token needs size bytes and holds at most size - 1 characters. A text token runs up to the next
// '<' or until it is full; text that goes on past that comes back as further text tokens.
int NextPageToken(PageCursor* page, char* token, int size) {
    const int room = size - 1;
    int length = 0;
    token[0] = '\0';
    int c = ReadPageChar(page);
    if (c == EOF) return PageEnd;

    if (c != '<') {
        token[length++] = static_cast<char>(c);
        while (length < room) {
            c = ReadPageChar(page);
            if (c == EOF) break;
            if (c == '<') {
                // Read as one byte: the tag starts there.
                --page->at;
                break;
            }
            token[length++] = static_cast<char>(c);
        }
        token[length] = '\0';
        return PageText;
    }

    int depth = 0; // comment nesting; 0 outside a comment
    int quote = 0;
    // The character that decides whether a quote opens: the last one read outside comments, not
    // counting white space or ';'.
    int lastSignificant = 0;
    // The last three characters read in this token, the latest in back[2]. Kept apart from the
    // stored text so that a comment's end is found after the token has filled up.
    int back[3] = {0, 0, 0};
    long read = 0;
    int kind = PageTag;
    for (;;) {
        // In a tag, neither the '<' nor the closing '>' is stored. A full token still reads on to
        // the tag's end, so the cursor always ends up after the tag.
        c = ReadPageChar(page);
        if (c == EOF) {
            kind = depth > 0 ? PageComment : PageTag;
            break;
        }
        if (depth > 0) {
            // "-->" is matched as '>' following two '-', using the history rather than the stored
            // text.
            if (c == '>' && back[1] == '-' && back[2] == '-') {
                if (--depth == 0) {
                    kind = PageComment;
                    break;
                }
            } else if (c == '-' && back[0] == '<' && back[1] == '!' && back[2] == '-') {
                ++depth;
            }
        } else if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '>') {
            kind = PageTag;
            break;
        } else if ((c == '"' || c == '\'') && lastSignificant == '=') {
            quote = c;
        }
        if (depth == 0 && !IsWhiteSpace(static_cast<char>(c)) && c != ';') lastSignificant = c;
        if (length < room) token[length++] = static_cast<char>(c);
        back[0] = back[1];
        back[1] = back[2];
        back[2] = c;
        ++read;
        // A comment starts only when exactly the first three characters after '<' are "!--".
        if (depth == 0 && read == 3 && length == 3 && std::strncmp(token, "!--", 3) == 0) {
            depth = 1;
        }
    }
    token[length] = '\0';
    return kind;
}

// Leading white space is skipped. A lone '=' is a name by itself, a quoted name runs to its
// matching quote, and any other name runs up to white space or '='. The name is cut to
// TagNameLength, but the returned offset passes the whole name, so for "META name=title" it
// returns 4 with "META" in name.
int TagName(const char* tag, char* name) {
    int at = 0;
    int length = 0;
    while (tag[at] == '\n' || tag[at] == '\r' || tag[at] == '\t' || tag[at] == ' ') ++at;
    const char first = tag[at];
    if (first == '=') {
        name[length++] = first;
        ++at;
    } else if (first == '"' || first == '\'') {
        ++at;
        while (tag[at] != '\0' && tag[at] != first) {
            if (length < TagNameLength) name[length++] = tag[at];
            ++at;
        }
        if (tag[at] == first) ++at;
    } else {
        while (tag[at] != '\0' && !IsNameEnd(tag[at])) {
            if (length < TagNameLength) name[length++] = tag[at];
            ++at;
        }
    }
    name[length] = '\0';
    return at;
}

bool FindTagAttribute(const char* attributes, const char* name, char* output, int room) {
    static constexpr char RunSet[] = "\f\v\n\r\t ;";
    OwnedString token = NewBuffer(AttributeBufferSize);
    OwnedString next = NewBuffer(AttributeBufferSize);
    OwnedString value = NewBuffer(AttributeBufferSize);
    char quote;
    int closed;
    int position = 0;
    // Runs between the tokens are passed over.
    const auto read = [&](char* into, const char* singleSet) {
        int kind;
        do {
            kind = NextToken(into, AttributeBufferSize, &quote, &closed, attributes, &position,
                             RunSet, singleSet);
        } while (kind == TokenRun);
        return kind;
    };
    for (;;) {
        const int kind = read(token.get(), "=");
        if (kind == TokenEnd) {
            if (room > 0) output[0] = '\0';
            return false;
        }
        if (kind != TokenWord && kind != TokenQuoted) continue;
        value.get()[0] = '\0';
        const int afterName = position;
        // A name followed by "=" takes the next token as its value. Otherwise the position goes
        // back, so the token just read becomes the next candidate name, and the name is matched
        // with an empty value.
        if (read(next.get(), "=") == TokenSingle) {
            read(value.get(), "");
        } else {
            position = afterName;
        }
        // Names are compared without case, and the first match wins.
        if (StrCompareNoCase(token.get(), name) == 0) {
            StrCopyN(output, value.get(), room);
            return true;
        }
    }
}

// output needs room + 1 bytes. For example, "Tom &amp; Jerry" becomes "Tom & Jerry", and "AT&T"
// stays as it is.
void DecodeEntities(char* output, int room, const char* text) {
    int length = 0;
    const auto put = [&](char c) {
        if (length < room) output[length++] = c;
    };
    std::size_t at = 0;
    while (text[at] != '\0') {
        const char c = text[at];
        if (c != '&') {
            put(c);
            ++at;
            continue;
        }
        const char after = text[at + 1];
        if (after == '\0') {
            put(c);
            break;
        }
        if (IsLetter(after) || after == '#') {
            char name[ReferenceNameLength + 1];
            int nameLength = 0;
            std::size_t end = at + 1;
            // A name longer than ReferenceNameLength finds no ';' right after it, so it is not
            // decoded.
            while (text[end] != '\0' && text[end] != ';' && nameLength < ReferenceNameLength)
                name[nameLength++] = text[end++];
            name[nameLength] = '\0';
            if (text[end] == ';') {
                const int decoded = ReferenceCharacter(name);
                if (decoded >= 0) {
                    put(static_cast<char>(decoded));
                    at = end + 1;
                    continue;
                }
            }
        }
        // Not a reference: "&" and the character after it pass unchanged.
        if (room - length > 2) {
            output[length++] = c;
            output[length++] = after;
        }
        at += 2;
    }
    output[length] = '\0';
}

// Only kept characters remain, spaces are trimmed at both ends, and the result is cut to size - 1.
// A result ending in a digit gets a '_' added, so "Part 2!" becomes "Part 2_".
void TitleToFileName(char* output, int size, const char* text) {
    if (size <= 0) return;
    const int limit = size - 1;
    std::string name;
    for (const char* c = text; *c != '\0'; ++c) {
        if (KeepInFileName(*c)) name.push_back(*c);
    }
    const auto trimTrailing = [&name] {
        while (!name.empty() && name.back() == ' ') name.pop_back();
    };
    std::size_t start = 0;
    while (start < name.size() && name[start] == ' ') ++start;
    name.erase(0, start);
    trimTrailing();
    if (name.size() > static_cast<std::size_t>(limit)) {
        name.resize(static_cast<std::size_t>(limit));
        trimTrailing();
    }
    if (!name.empty() && IsDigit(name.back())) {
        // No room for the "_": give up the last character instead.
        if (name.size() == static_cast<std::size_t>(limit)) {
            name.pop_back();
            trimTrailing();
        }
        if (!name.empty() && IsDigit(name.back())) name.push_back('_');
    }
    std::memcpy(output, name.data(), name.size());
    output[name.size()] = '\0';
}

// The query is split at '&', and a key runs up to '='. Keys and values are cut to their limits, a
// pair without '=' has an empty value, and keys match without case. The first match wins. For
// "video_id=abc&t=XYZ" and key "t", value is "XYZ".
bool FindQueryValue(const char* query, const char* key, char* value) {
    char pairKey[QueryKeyLength + 1];
    char pairValue[QueryValueLength + 1];
    std::size_t at = 0;
    for (;;) {
        int keyLength = 0;
        while (query[at] != '\0' && query[at] != '=' && query[at] != '&') {
            if (keyLength < QueryKeyLength) pairKey[keyLength++] = query[at];
            ++at;
        }
        pairKey[keyLength] = '\0';
        int valueLength = 0;
        if (query[at] == '=') {
            ++at;
            while (query[at] != '\0' && query[at] != '&') {
                if (valueLength < QueryValueLength) pairValue[valueLength++] = query[at];
                ++at;
            }
        }
        pairValue[valueLength] = '\0';
        if (StrCompareNoCase(pairKey, key) == 0) {
            std::memcpy(value, pairValue, static_cast<std::size_t>(valueLength) + 1);
            return true;
        }
        if (query[at] != '&') return false;
        ++at;
    }
}

// output needs StreamBuildSize bytes. The query is whatever follows the first '?', so an address
// without one finds no values. It returns true only when both video_id and t are non-empty;
// otherwise output holds a partial address.
bool BuildStreamAddress(const char* playerAddress, char* output) {
    StrCopyN(output, "http://", StreamBuildSize);
    StrCatN(output, SiteHost, StreamBuildSize);
    StrCatN(output, "/get_video.php?", StreamBuildSize);
    const char* mark = std::strchr(playerAddress, '?');
    const char* query = mark != nullptr ? mark + 1 : "";
    char value[QueryValueLength + 1];
    bool haveId = false;
    bool haveToken = false;
    if (FindQueryValue(query, "video_id", value) && value[0] != '\0') {
        StrCatN(output, "video_id=", StreamBuildSize);
        StrCatN(output, value, StreamBuildSize);
        StrCatN(output, "&", StreamBuildSize);
        haveId = true;
    }
    if (FindQueryValue(query, "t", value) && value[0] != '\0') {
        StrCatN(output, "t=", StreamBuildSize);
        StrCatN(output, value, StreamBuildSize);
        haveToken = true;
    }
    return haveId && haveToken;
}
