/*
 * Tests TodayTitleToFileName, which turns a title into a file-name stem. A "/" becomes a
 * look-alike slash, a leading dot becomes a look-alike dot, line breaks and tabs become spaces,
 * and blanks at both ends are trimmed. The stem is cut to at most TitleNameMaxBytes without
 * splitting a UTF-8 character. The stems are then used to create real files through
 * MakeUniqueOutputName, and the UTF-8 cutting helpers are tested directly.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/Sandbox.h"
#include "convert/OutputName.h"
#include "convert/TitleName.h"
#include "support/Utf8Text.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Titles as today's sites give them, and the file-name stems they become.
struct TitleRow {
    const char* name;
    std::string title;
    std::string stem;
};

// The cut rows show the byte limit: 255 ASCII letters, 127 two-byte letters (254 bytes), 85
// three-byte letters (255 bytes) and 63 four-byte emoji (252 bytes). In the last row the 255-byte
// cut ends in the blank, which is then trimmed, leaving 254 letters. Only the first dot of "../"
// is replaced.
const TitleRow TitleRows[] = {
    {"accents", "Café crème — Ñandú à l'opéra", "Café crème — Ñandú à l'opéra"},
    {"japanese", "東京の夜景 4K【公式】", "東京の夜景 4K【公式】"},
    {"chinese and korean", "春节快乐 / 새해 복 많이 받으세요", "春节快乐 ⧸ 새해 복 많이 받으세요"},
    {"emoji", "Rock 🎸🔥 Night (Live) [2024]", "Rock 🎸🔥 Night (Live) [2024]"},
    {"quotes and apostrophes", "Zoë's \"Best\" Take: 100% <Live>?",
     "Zoë's \"Best\" Take: 100% <Live>?"},
    {"slash", "AC/DC - Back in Black", "AC⧸DC - Back in Black"},
    {"climbing out", "../../etc/passwd", "․.⧸..⧸etc⧸passwd"},
    {"hidden", ".hidden", "․hidden"},
    {"a dot inside stays", "v1.2 release notes.", "v1.2 release notes."},
    {"ends in a digit", "Part 2", "Part 2"},
    {"blanks at the ends", "   spaced out   ", "spaced out"},
    {"line breaks and tabs", "first line\nsecond\tcolumn\r", "first line second column"},
    {"nothing but slashes", "//", "⧸⧸"},
    {"nothing", "", ""},
    {"only blanks", "  \t ", ""},
    {"300 bytes of ASCII", Repeat("a", 300), Repeat("a", 255)},
    {"300 bytes of two-byte letters", Repeat("é", 150), Repeat("é", 127)},
    {"300 bytes of Japanese", Repeat("日", 100), Repeat("日", 85)},
    {"300 bytes of emoji", Repeat("🎸", 75), Repeat("🎸", 63)},
    {"cut before a blank", Repeat("a", 254) + " tail", Repeat("a", 254)},
};

TEST(TodayTitleToFileName, KeepsEveryCharacterAFileNameCanHold) {
    for (const TitleRow& row : TitleRows) {
        SCOPED_TRACE(row.name);
        const std::string stem = TodayTitleToFileName(row.title);
        EXPECT_EQ(stem, row.stem);
        EXPECT_LE(stem.size(), TitleNameMaxBytes);
        EXPECT_EQ(stem.find('/'), std::string::npos);
        // rfind('.', 0) returns 0 only when the stem starts with a dot, so this check forbids a
        // leading dot.
        EXPECT_NE(stem.rfind('.', 0), 0u);
    }
}

// Every stem becomes a real file in a real folder, named as chosen: the file system takes the
// characters, and the chosen name never splits one.
TEST(TodayTitleToFileName, StemsNameRealFiles) {
    Sandbox box;
    for (const TitleRow& row : TitleRows) {
        // An empty stem gives no name to create, so those rows are skipped.
        if (row.stem.empty()) continue;
        SCOPED_TRACE(row.name);
        // A folder of its own: stems cut to the same name must not number each other.
        const std::string folder = box.path(row.name);
        std::filesystem::create_directory(folder);
        char path[OutputPathBufferSize];
        ASSERT_EQ(MakeUniqueOutputName(path, folder.c_str(), row.stem.c_str(), 100, nullptr),
                  OutputNameChosen);
        // O_EXCL makes the open fail if the name already exists, so the chosen name must be both
        // valid and free.
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << path;
        ::close(fd);
        const std::string name = std::filesystem::path(path).filename().string();
        // The part before the last dot must be a prefix of the stem and a length that
        // Utf8CutLength leaves as it is, so any shortening stopped on a character boundary.
        const std::string kept = name.substr(0, name.rfind('.'));
        EXPECT_EQ(row.stem.compare(0, kept.size(), kept), 0) << name;
        EXPECT_EQ(Utf8CutLength(row.stem.data(), row.stem.size(), kept.size()), kept.size());
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folder) / name));
    }
}

// Utf8CutLength gives the largest length within the limit that does not end inside a multi-byte
// character. For "🎸🎸" with a limit of 6, the cut falls inside the second emoji, so the result is
// 4. Bytes that start no character are cut where the limit falls.
TEST(Utf8CutLength, NeverEndsInsideACharacter) {
    const struct {
        const char* name;
        std::string text;
        std::size_t limit;
        std::size_t cut;
    } rows[] = {
        {"fits", "abc", 5, 3},
        {"ascii", "abcdef", 4, 4},
        {"inside a two-byte letter", "aé", 2, 1},
        {"after a two-byte letter", "aéb", 3, 3},
        {"inside a four-byte emoji", "🎸🎸", 6, 4},
        {"nothing left", "🎸", 3, 0},
        {"stray continuation bytes are cut where the limit falls", "\x80\x80\x80\x80\x80\x80", 5,
         5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8CutLength(row.text.data(), row.text.size(), row.limit), row.cut);
    }
    char small[5];
    // "日本" is six bytes; a five-byte buffer holds four plus the terminator, which would split the
    // second letter, so only the first is copied. A null source gives an empty string.
    Utf8CopyN(small, "日本", sizeof small);
    EXPECT_STREQ(small, "日");
    Utf8CopyN(small, nullptr, sizeof small);
    EXPECT_STREQ(small, "");
}

} // namespace
