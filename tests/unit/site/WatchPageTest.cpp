/*
 * Tests the watch-page parser and the helpers it is built from: address acceptance, page
 * tokenizing, tag names and attributes, entity decoding, title-to-file-name conversion, query
 * lookup and stream-address building. ParseWatchPage reads a saved page file and writes a title
 * and a stream address into caller buffers of fixed size. It is fed fixture files and pages
 * fetched from a fake site through a proxy. Output buffers are often prefilled with letters, so
 * the checks also show that every written string is terminated.
 */
#include "site/WatchPage.h"

#include "common/FakeSite.h"
#include "common/Sandbox.h"
#include "site/Http.h"
#include "support/FixedTexts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds the stream address the parser is expected to produce from a query. DefaultStream is the
// one most fixtures hold.
std::string StreamOf(const std::string& query) {
    return "http://youtube.com/get_video.php?" + query;
}

const std::string DefaultStream = StreamOf("video_id=abc123&t=OEgsToPDskK");

// Concatenates text the given number of times; zero or fewer gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// VIDFERRY_TEST_DATA_DIR is a macro naming the test data folder; these fixtures sit in its site
// subfolder.
std::string Fixture(const std::string& name) {
    return std::string(VIDFERRY_TEST_DATA_DIR) + "/site/" + name;
}

// Matching is exact and case-sensitive. Only plain http is accepted, with or without the www
// prefix, on the watch path, with a v parameter holding at least one character. Later parameters
// are allowed. Leading spaces, https, other subdomains and other parameter names are refused, and
// a null pointer is refused too.
TEST(IsWatchPageUrl, AcceptsOnlyTheTwoPrefixesWithAKey) {
    const struct {
        const char* address;
        bool accepted;
    } rows[] = {
        {"http://www.youtube.com/watch?v=dQw4w9WgXcQ", true},
        {"http://youtube.com/watch?v=dQw4w9WgXcQ", true},
        {"http://youtube.com/watch?v=x", true},
        {"http://www.youtube.com/watch?v=x&feature=related", true},
        {"http://www.youtube.com/watch?v=", false},
        {"http://youtube.com/watch?v=", false},
        {"HTTP://www.youtube.com/watch?v=abc", false},
        {"http://www.youtube.com/WATCH?v=abc", false},
        {"http://www.YouTube.com/watch?v=abc", false},
        {"https://www.youtube.com/watch?v=abc", false},
        {"http://m.youtube.com/watch?v=abc", false},
        {"http://www.youtube.com/watch?x=abc", false},
        {" http://www.youtube.com/watch?v=abc", false},
        {"http://www.youtube.co", false},
        {"", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsWatchPageUrl(row.address), row.accepted) << '"' << row.address << '"';
    }
    EXPECT_FALSE(IsWatchPageUrl(nullptr));
}

// Each row gives a fixture, the expected result, title and stream. The title is still written when
// the call fails, falling back to video_clip when the page has none usable. The stream is empty on
// failure. Long titles are cut at 259 characters. A title ending in a digit gets an underscore.
TEST(ParseWatchPage, Fixtures) {
    const struct {
        const char* fixture;
        bool result;
        std::string title;
        std::string stream;
    } rows[] = {
        {"meta-encoded-ampersand.html", true, "Tom  Jerry 1_", DefaultStream},
        {"meta-only-references.html", true, "Element Title", DefaultStream},
        {"meta-and-element-empty.html", true, "video_clip", DefaultStream},
        {"title-decimal-reference.html", true, "Apple Berry", DefaultStream},
        {"title-hex-reference.html", true, "x41pple", DefaultStream},
        {"quoted-gt-in-attribute.html", true, "Cats  Dogs", DefaultStream},
        {"title-in-comment.html", true, "Shown", DefaultStream},
        {"title-in-nested-comment.html", true, "Shown", DefaultStream},
        {"long-comment.html", true, "After", DefaultStream},
        {"long-title.html", true, Repeat("Abcdefghij", 30).substr(0, 259), DefaultStream},
        {"long-title-digit-at-cut.html", true, std::string(258, 'a'), DefaultStream},
        {"fullscreen-single-quoted.html", true, "video_clip", DefaultStream},
        {"fullscreen-t-first.html", true, "video_clip", StreamOf("video_id=xyz789&t=TOKEN9")},
        {"upper-case-key.html", true, "video_clip", StreamOf("video_id=Upper1&t=UpTok")},
        {"upper-case-prefix.html", false, "video_clip", ""},
        {"empty-quoted-string.html", false, "video_clip", ""},
        {"empty-first-video-id.html", false, "video_clip", ""},
        {"player2-address.html", true, "video_clip", StreamOf("video_id=pl2&t=pt2")},
        {"player-in-attribute.html", false, "video_clip", ""},
        {"first-address-wins.html", true, "video_clip", StreamOf("video_id=first1&t=tok1")},
        {"no-head-no-meta.html", true, "Title At The End", StreamOf("video_id=nohead&t=nt")},
        {"title-after-head.html", true, "video_clip", StreamOf("video_id=late1&t=lt")},
        {"meta-after-head.html", true, "Early", DefaultStream},
        {"meta-name-any-case.html", true, "Upper Meta", DefaultStream},
        {"meta-other-name.html", true, "Real Title", DefaultStream},
        {"meta-unquoted-value.html", true, "Plain", DefaultStream},
        {"skipped-bytes-in-title.html", true, "Safe Bytes", StreamOf("video_id=bytes1&t=bt")},
        {"trailing-digit.html", true, "Episode 12_", DefaultStream},
        {"long-line-split.html", false, "Long Line", ""},
        {"long-line-after-cut.html", true, "Long Line", StreamOf("video_id=after1&t=at")},
        {"error-page.html", false, "404 Not Found", ""},
        {"no-title-anywhere.html", true, "video_clip", DefaultStream},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        // Filling both buffers first means a missing terminator would show as stray T or S
        // characters in the comparison.
        char title[TitleBufferSize];
        char stream[StreamAddressBufferSize];
        std::memset(title, 'T', sizeof title);
        std::memset(stream, 'S', sizeof stream);
        EXPECT_EQ(ParseWatchPage(Fixture(row.fixture).c_str(), title, stream), row.result);
        EXPECT_EQ(std::string(title), row.title);
        EXPECT_EQ(std::string(stream), row.stream);
    }
}

// The pages of the fake site, fetched for real, lead to streams that the site serves.
TEST(ParseWatchPage, PagesOfTheFakeSite) {
    // The fake site is reached through the proxy set up here. Each page is fetched with the real
    // HTTP code and parsed. On success, the stream it names is fetched as well, and it must start
    // with the FLV signature and hold more than 10000 bytes.
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    Sandbox sandbox;
    const struct {
        const char* key;
        bool result;
        std::string title;
    } rows[] = {
        {"clip", true, "Fake Clip One"},         {"clip-7", true, "Fake Clip One 7_"},
        {"clip2-x", true, "Second Fake Clip x"}, {"player", true, "Player Only Clip"},
        {"notitle", true, "video_clip"},         {"novideo", false, "No Video Here"},
        {"unknown", false, "404 Not Found"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const std::string page = sandbox.path(std::string(row.key) + ".html");
        ASSERT_EQ(HttpGetToFile(FakeSite::watchUrl(row.key).c_str(), page.c_str(), AgentText,
                                nullptr, nullptr),
                  HttpComplete);
        char title[TitleBufferSize];
        char stream[StreamAddressBufferSize];
        EXPECT_EQ(ParseWatchPage(page.c_str(), title, stream), row.result);
        EXPECT_EQ(std::string(title), row.title);
        // A failed parse leaves no stream to fetch, so only its title is checked.
        if (!row.result) continue;
        EXPECT_EQ(std::string(stream), FakeSite::streamUrl(row.key));
        const std::string flv = sandbox.path(std::string(row.key) + ".flv");
        ASSERT_EQ(HttpGetToFile(stream, flv.c_str(), AgentText, nullptr, nullptr), HttpComplete);
        const std::string bytes = Sandbox::read(flv);
        EXPECT_GT(bytes.size(), 10000u);
        EXPECT_EQ(bytes.substr(0, 4), std::string("FLV\x01"));
    }
}

// When the file cannot be opened, the parser returns before writing either buffer, so the earlier
// contents survive.
TEST(ParseWatchPage, FileThatCannotBeOpenedLeavesTheOutputsAlone) {
    char title[TitleBufferSize] = "old title";
    char stream[StreamAddressBufferSize] = "old stream";
    EXPECT_FALSE(ParseWatchPage(Fixture("no-such-page.html").c_str(), title, stream));
    EXPECT_STREQ(title, "old title");
    EXPECT_STREQ(stream, "old stream");
}

// An empty file that opens is handled differently: the title gets the default, the stream is
// emptied, and the call still fails because no address was found.
TEST(ParseWatchPage, EmptyFileGivesTheDefaultTitleOnly) {
    Sandbox sandbox;
    char title[TitleBufferSize];
    char stream[StreamAddressBufferSize];
    EXPECT_FALSE(ParseWatchPage(sandbox.write("empty.html", "").c_str(), title, stream));
    EXPECT_STREQ(title, "video_clip");
    EXPECT_STREQ(stream, "");
}

// The player address is looked for line by line, a line being at most PageLineLength
// characters (CR LF read as LF): wherever the lines fall, the same address or none is found.
TEST(ParseWatchPage, PlayerAddressIsFoundWhereverTheLinesFall) {
    // player is a line carrying a fullscreen player path. found is the address built from its
    // video_id and t values.
    const std::string player = "x = '/watch_fullscreen?video_id=abc&t=tok';";
    const std::string found = "http://youtube.com/get_video.php?video_id=abc&t=tok";
    // filler is exactly one line's limit long, so on its own it fills the first piece.
    const std::string filler(PageLineLength, 'f');
    // In the split row, PageLineLength - 10 filler characters leave room for only 10 of player's
    // characters in the first piece, so the address is cut. In the filling row, filler plus player
    // plus the line feed comes to exactly PageLineLength characters, so the whole line is one
    // piece.
    const struct {
        const char* name;
        std::string page;
        bool expected;
    } rows[] = {
        {"on the last line, without a line feed", "a\nb\n" + player, true},
        {"after CR LF lines", "a\r\nb\r\n" + player + "\r\n", true},
        {"after a lone CR", "a\rb " + player + "\n", true},
        // A line longer than the limit is read in pieces; an address whole in a piece is found.
        {"in the second piece of a long line", filler + " " + player + "\n", true},
        {"cut by the end of the first piece", filler.substr(0, PageLineLength - 10) + player, false},
        {"exactly filling the limit with its line feed",
         filler.substr(0, PageLineLength - player.size() - 1) + player + "\n", true},
        // The line is read as text: a NUL byte before the address ends what is searched.
        {"after a NUL byte on its line", std::string("a\0b ", 4) + player + "\n", false},
        {"on the line after a NUL byte", std::string("a\0b\n", 4) + player + "\n", true},
    };
    Sandbox sandbox;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        char title[TitleBufferSize];
        char stream[StreamAddressBufferSize];
        EXPECT_EQ(ParseWatchPage(sandbox.write("page.html", row.page).c_str(), title, stream),
                  row.expected);
        // On failure the stream must be empty, not what a previous row left behind.
        EXPECT_EQ(std::string(stream), row.expected ? found : "");
    }
}

// The built address starts with a 42-character prefix that ends in video_id=. 198 - 42 leaves 156
// of the 300 id characters, and the &t=tok part is lost completely.
TEST(ParseWatchPage, StreamAddressIsCutAtItsBuffer) {
    Sandbox sandbox;
    const std::string id(300, 'i');
    const std::string page = "x = '/watch_fullscreen?video_id=" + id + "&t=tok';\n";
    char title[TitleBufferSize];
    char stream[StreamAddressBufferSize];
    // The id is kept at 200 characters, the whole address at 198.
    EXPECT_TRUE(ParseWatchPage(sandbox.write("p.html", page).c_str(), title, stream));
    const std::string expected = ("http://youtube.com/get_video.php?video_id=" + id).substr(0, 198);
    EXPECT_EQ(std::string(stream), expected);
}

// Reads every token of a page given as bytes.
std::vector<std::pair<int, std::string>> Tokens(const std::string& bytes,
                                                int size = PageTokenLength + 1) {
    // The default size is PageTokenLength plus one: room for a full token and its terminator.
    PageCursor page(bytes.data(), bytes.size());
    std::vector<std::pair<int, std::string>> tokens;
    std::vector<char> token(static_cast<std::size_t>(size));
    // Tokens are gathered until PageEnd. Each is copied as a C string up to its terminator.
    for (int kind; (kind = NextPageToken(&page, token.data(), size)) != PageEnd;)
        tokens.emplace_back(kind, token.data());
    return tokens;
}

using TokenList = std::vector<std::pair<int, std::string>>;

// A > inside a value does not end a tag only when the quote follows =, with spaces and ; allowed
// in between. A comment runs to the --> that balances any nested <!--. An unclosed tag or comment
// at the end is still returned. NUL and the 0xFE and 0xFF bytes are dropped. CR LF becomes LF,
// while a lone CR stays. The < and > themselves are never part of a token.
TEST(NextPageToken, KindsAndLimits) {
    const struct {
        const char* name;
        std::string page;
        TokenList tokens;
    } rows[] = {
        {"text and tags",
         "a<b>c</b>",
         {{PageText, "a"}, {PageTag, "b"}, {PageText, "c"}, {PageTag, "/b"}}},
        {"gt in a double-quoted value",
         "<a href=\"x>y\">z",
         {{PageTag, "a href=\"x>y\""}, {PageText, "z"}}},
        {"gt in a single-quoted value", "<a b = 'x>y'>", {{PageTag, "a b = 'x>y'"}}},
        {"quote not after =", "<a \"x>y\">", {{PageTag, "a \"x"}, {PageText, "y\">"}}},
        {"space and ; do not count before the quote",
         "<a b=; \"x>y\">",
         {{PageTag, "a b=; \"x>y\""}}},
        {"comment", "<!-- a > b -->c", {{PageComment, "!-- a > b --"}, {PageText, "c"}}},
        {"shortest comment", "<!---->", {{PageComment, "!----"}}},
        {"nested comment",
         "<!-- a <!-- b --> c -->d",
         {{PageComment, "!-- a <!-- b --> c --"}, {PageText, "d"}}},
        {"comment open at the end", "<!-- open", {{PageComment, "!-- open"}}},
        {"tag open at the end", "<a href=", {{PageTag, "a href="}}},
        {"skipped bytes", std::string("a\0b\xfe<\xffi>", 7), {{PageText, "ab"}, {PageTag, "i"}}},
        {"line ends", "a\r\nb\rc", {{PageText, "a\nb\rc"}}},
        {"empty tag", "<>", {{PageTag, ""}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Tokens(row.page), row.tokens);
    }
}

// The lengths show a token limit of 1000. A 2500-character text run comes back as 1000, 1000 and
// 500. An over-long tag keeps 1000 characters and the rest of it is skipped up to its >. The
// comment keeps 1000 characters, its !-- prefix counted: 3 plus 997.
TEST(NextPageToken, LongTokensAreCutAndTextContinues) {
    const std::string run(2500, 'x');
    EXPECT_EQ(Tokens(run), (TokenList{{PageText, std::string(1000, 'x')},
                                      {PageText, std::string(1000, 'x')},
                                      {PageText, std::string(500, 'x')}}));
    EXPECT_EQ(Tokens("<" + run + ">after"),
              (TokenList{{PageTag, std::string(1000, 'x')}, {PageText, "after"}}));
    // A comment longer than the token still ends at its own end marker.
    EXPECT_EQ(Tokens("<!--" + run + "--><b>"),
              (TokenList{{PageComment, "!--" + std::string(997, 'x')}, {PageTag, "b"}}));
}

// TagName copies the first word into name and returns the offset where the attributes start.
// Leading whitespace is skipped. A lone = is a name. A quoted name loses its quotes and ends at
// the closing quote, and an unclosed quote runs to the end. A bare name stops at = as well as at
// whitespace.
TEST(TagName, FirstWordOfTheTag) {
    const struct {
        const char* tag;
        const char* name;
        const char* attributes;
    } rows[] = {
        {"meta name=\"title\"", "meta", " name=\"title\""},
        {"\n\t TITLE", "TITLE", ""},
        {"/head", "/head", ""},
        {"=x y", "=", "x y"},
        {"\"quoted name\" a=1", "quoted name", " a=1"},
        {"'open", "open", ""},
        {"a=b", "a", "=b"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        char name[TagNameLength + 1];
        const int at = TagName(row.tag, name);
        EXPECT_STREQ(name, row.name);
        EXPECT_STREQ(row.tag + at, row.attributes);
    }
    // A 100-character name is cut to 72 characters in the buffer. The returned offset still passes
    // the whole word, so the attributes start at the space.
    const std::string longName(100, 'n');
    char name[TagNameLength + 1];
    const std::string tag = longName + " a=1";
    EXPECT_STREQ(tag.c_str() + TagName(tag.c_str(), name), " a=1");
    EXPECT_EQ(std::string(name), std::string(72, 'n'));
}

// Attribute names match case-insensitively. Values may be double-quoted, single-quoted or bare,
// and a bare value ends at a space or ;. An attribute with no = is found with an empty value, and
// an unclosed quote runs to the end. When nothing matches, the output is still set empty,
// replacing the junk.
TEST(FindTagAttribute, Table) {
    const struct {
        const char* attributes;
        const char* wanted;
        bool found;
        const char* value;
    } rows[] = {
        {" name=\"title\" content=\"A B\"", "CONTENT", true, "A B"},
        {" NAME = 'title'", "name", true, "title"},
        {" content=word;rest", "content", true, "word"},
        {" content=a b", "content", true, "a"},
        {" checked content=x", "checked", true, ""},
        {" checked content=x", "content", true, "x"},
        {" =x name=y", "name", true, "y"},
        {" \"quoted\"=v", "quoted", true, "v"},
        {" name=", "name", true, ""},
        {" other=1", "name", false, ""},
        {"", "name", false, ""},
        {" name=\"unterminated", "name", true, "unterminated"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        char output[AttributeBufferSize] = "junk";
        EXPECT_EQ(FindTagAttribute(row.attributes, row.wanted, output, sizeof output), row.found);
        EXPECT_STREQ(output, row.value);
    }
    // A 4-byte buffer keeps three characters and the terminator, and the call still reports the
    // attribute found.
    char small[4];
    EXPECT_TRUE(FindTagAttribute(" a=abcdef", "a", small, sizeof small));
    EXPECT_STREQ(small, "abc");
}

// Named entities match only in lower case and only with their ;. Decimal references may have
// leading zeros and a space after #. The tab, LF and CR values decode to their byte, as do the
// tested values from 32 through 126 and from 158 through 255. The rows set edges at 126/127 and
// 157/158. Values above 255 become a space. Zero and the other control values tried stay as
// written. Hex references are left alone. The room argument caps the decoded length, as abcdef
// with room 3 shows.
TEST(DecodeEntities, Table) {
    const struct {
        const char* text;
        int room;
        std::string decoded;
    } rows[] = {
        {"a &amp; b", 100, "a & b"},
        {"&quot;&lt;&gt;&nbsp;", 100, "\"<> "},
        {"&#65;&#9;&#10;&#13;&#32;&#126;", 100, "A\t\n\r ~"},
        {"&#158;&#255;", 100, "\x9e\xff"},
        {"&#256;&#99999;", 100, "  "},
        {"&#0;x", 100, "&#0;x"},
        {"&#8;&#11;&#31;&#127;&#157;", 100, "&#8;&#11;&#31;&#127;&#157;"},
        {"&#x41;", 100, "&#x41;"},
        {"&# 65;", 100, "A"},
        {"&#;", 100, "&#;"},
        {"&AMP;", 100, "&AMP;"},
        {"&unknown;", 100, "&unknown;"},
        {"&abcdefghijk;", 100, "&abcdefghijk;"},
        {"&#000000065;", 100, "A"},
        {"&amp", 100, "&amp"},
        {"a & b", 100, "a & b"},
        {"&&amp;", 100, "&&amp;"},
        {"end&", 100, "end&"},
        {"abcdef", 3, "abc"},
        {"ab&amp;", 3, "ab&"},
        {"a&xy", 3, "ay"},
        {"a&xy", 4, "a&xy"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The buffer holds room plus one bytes for the terminator, prefilled so any byte left
        // unwritten would be visible.
        std::vector<char> output(static_cast<std::size_t>(row.room) + 1, 'Z');
        DecodeEntities(output.data(), row.room, row.text);
        EXPECT_EQ(std::string(output.data()), row.decoded);
    }
}

// Punctuation and non-ASCII bytes are dropped. Outer spaces are trimmed while inner runs stay, and
// underscore and hyphen are kept. A name ending in a digit gets an underscore. The limit is 259
// characters. 258 z plus space and xyz cuts to 258 z once the trailing space goes. 259 nines
// become 258 plus the underscore. 256 z plus " 9_" fits in 259 exactly. 257 z plus " 9" would need
// 260 with the underscore, so it comes back as the 257 z.
TEST(TitleToFileName, Table) {
    const struct {
        std::string text;
        std::string name;
    } rows[] = {
        {"Hello, World!", "Hello World"},
        {"  spaced  out  ", "spaced  out"},
        {"Episode 2", "Episode 2_"},
        {"under_score-dash", "under_score-dash"},
        {"\xc3\xa9t\xc3\xa9", "t"},
        {"!!!", ""},
        {"7", "7_"},
        {std::string(300, 'z'), std::string(259, 'z')},
        {std::string(258, 'z') + " " + "xyz", std::string(258, 'z')},
        {std::string(259, '9'), std::string(258, '9') + "_"},
        {std::string(256, 'z') + " 9", std::string(256, 'z') + " 9_"},
        {std::string(257, 'z') + " 9", std::string(257, 'z')},
        {std::string(257, 'z') + " 99", std::string(257, 'z')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        char output[TitleBufferSize];
        TitleToFileName(output, sizeof output, row.text.c_str());
        EXPECT_EQ(std::string(output), row.name);
    }
}

// Keys match case-insensitively. A key without = has an empty value. The value runs to the next &
// and may contain =. The first occurrence wins even when empty, and empty pairs are skipped.
TEST(FindQueryValue, Table) {
    const struct {
        const char* query;
        const char* key;
        bool found;
        const char* value;
    } rows[] = {
        {"video_id=abc&t=tok", "t", true, "tok"},
        {"video_id=abc&t=tok", "VIDEO_ID", true, "abc"},
        {"a=1&flag&b=2", "flag", true, ""},
        {"a=1&flag&b=2", "b", true, "2"},
        {"a=x=y", "a", true, "x=y"},
        {"t=&t=second", "t", true, ""},
        {"a=1", "t", false, ""},
        {"", "t", false, ""},
        {"&&t=3", "t", true, "3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.query) + " / " + row.key);
        char value[QueryValueLength + 1] = "";
        EXPECT_EQ(FindQueryValue(row.query, row.key, value), row.found);
        if (row.found) {
            EXPECT_STREQ(value, row.value);
        }
    }
    const std::string longKey = std::string(198, 'k');
    char value[QueryValueLength + 1];
    EXPECT_TRUE(FindQueryValue((longKey + "extra=v").c_str(), longKey.c_str(), value));
    EXPECT_STREQ(value, "v");
    // A 250-character value is kept at 200 characters.
    EXPECT_TRUE(FindQueryValue(("k=" + std::string(250, 'v')).c_str(), "k", value));
    EXPECT_EQ(std::string(value), std::string(200, 'v'));
}

// Only video_id and t are taken from the player path. They always come out in that order, whatever
// their order in the query, with percent escapes left as they are. A missing or empty video_id, or
// a missing t, means no address is built.
TEST(BuildStreamAddress, Table) {
    const struct {
        const char* player;
        bool built;
        std::string address;
    } rows[] = {
        {"/watch_fullscreen?video_id=a&l=1&t=b&fs=1", true, StreamOf("video_id=a&t=b")},
        {"/player2.swf?t=b&video_id=a", true, StreamOf("video_id=a&t=b")},
        {"/watch_fullscreen?video_id=a%20b&t=c%3D", true, StreamOf("video_id=a%20b&t=c%3D")},
        {"/watch_fullscreen?video_id=a", false, ""},
        {"/watch_fullscreen?t=b", false, ""},
        {"/watch_fullscreen?video_id=&t=b", false, ""},
        {"/watch_fullscreen", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.player);
        // StreamBuildSize is the output size BuildStreamAddress writes into; the comparison
        // happens only when it reports success.
        char output[StreamBuildSize];
        EXPECT_EQ(BuildStreamAddress(row.player, output), row.built);
        if (row.built) {
            EXPECT_EQ(std::string(output), row.address);
        }
    }
}

} // namespace
