// The sums file's line for the copy, and the hash of a file. (The signature check runs the real
// gpgv against keys of the test's own in tests/cli/ExtractorUpdateTest.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "common/Sandbox.h"
#include "site/ReleaseCheck.h"

namespace {

// Two distinct 64-digit lowercase hex strings, so rows with several lines show which line was
// chosen.
const std::string HashA(64, 'a');
const std::string HashB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(ReleaseCheck, SumsLineForExactlyTheNamedFile) {
    struct Case {
        const char* what;
        std::string sums;
        std::string hash;
    };
    // Each row gives sums text and the hash expected for "yt-dlp", with "" meaning no line
    // matched; a match needs exactly 64 hex digits, a blank, then a blank or "*", then exactly the
    // name. A trailing "\r" or a missing last newline still match, upper-case digits come back
    // lowercased, and the first matching line wins.
    const Case cases[] = {
        {"text mode", HashA + "  yt-dlp\n", HashA},
        {"binary mode", HashA + " *yt-dlp\n", HashA},
        {"among others",
         HashB + "  yt-dlp.exe\n" + HashA + "  yt-dlp\n" + HashB + "  yt-dlp.tar.gz\n", HashA},
        {"no line end", HashB + "  yt-dlp_linux\n" + HashA + "  yt-dlp", HashA},
        {"carriage returns", HashA + "  yt-dlp\r\n", HashA},
        {"upper case digits", "ABCDEF" + HashA.substr(6) + "  yt-dlp\n",
         "abcdef" + HashA.substr(6)},
        {"only other files", HashA + "  yt-dlp.exe\n" + HashA + "  yt-dlp_macos\n", ""},
        {"a longer name", HashA + "  yt-dlp2\n", ""},
        {"a path", HashA + "  dist/yt-dlp\n", ""},
        {"short hash", HashA.substr(1) + "  yt-dlp\n", ""},
        {"long hash", HashA + "a  yt-dlp\n", ""},
        {"not hex", std::string(64, 'g') + "  yt-dlp\n", ""},
        {"no blank", HashA + "yt-dlp\n", ""},
        {"html", "<html><body>yt-dlp</body></html>\n", ""},
        {"empty", "", ""},
        {"first good line wins", HashA + "  yt-dlp\n" + HashB + "  yt-dlp\n", HashA},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(SumsLineFor(row.sums, "yt-dlp"), row.hash);
    }
}

// The expected values are the standard SHA-256 digests of "abc" and of empty input; a missing file
// and a directory both give "".
TEST(ReleaseCheck, FileSha256) {
    Sandbox box;
    EXPECT_EQ(FileSha256(box.write("abc", "abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(FileSha256(box.write("empty", "")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(FileSha256(box.path("missing")), "");
    EXPECT_EQ(FileSha256(box.root().string()), "");
}

} // namespace
