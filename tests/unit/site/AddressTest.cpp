#include <gtest/gtest.h>

#include <string>

#include "site/Address.h"
#include "site/WatchPage.h"

namespace {

struct AddressRow {
    const char* typed;
    const char* expected; // nullptr: refused
};

// Scheme letters keep the case they were typed in. ftp, file and javascript addresses are refused,
// as are an empty host, a space or control byte inside the address, and a port that is not digits.
const AddressRow AddressTable[] = {
    {"http://www.youtube.com/watch?v=abc", "http://www.youtube.com/watch?v=abc"},
    {"  http://www.youtube.com/watch?v=abc \t\n", "http://www.youtube.com/watch?v=abc"},
    {"https://example.org/video/1", "https://example.org/video/1"},
    {"HTTPS://Example.org/a", "HTTPS://Example.org/a"},
    {"www.example.org/watch?v=1", "https://www.example.org/watch?v=1"},
    {" example.org ", "https://example.org"},
    {"http://localhost:8080/v.mp4", "http://localhost:8080/v.mp4"},
    {"https://user@example.org/x", "https://user@example.org/x"},
    {"http://[::1]:80/x", "http://[::1]:80/x"},
    {"", nullptr},
    {"   ", nullptr},
    {"http://", nullptr},
    {"https:///path", nullptr},
    {"ftp://example.org/v.mp4", nullptr},
    {"file:///etc/passwd", nullptr},
    {"javascript:alert(1)", nullptr},
    {"http://example.org/a b", nullptr},
    {"http://example.org/a\x01", nullptr},
    {"example.org:port/x", nullptr},
};

TEST(NormaliseAddress, TrimsAndCompletesTheScheme) {
    for (const AddressRow& row : AddressTable) {
        SCOPED_TRACE(row.typed);
        // Starting from "x" shows that a refusal writes the empty string instead of leaving the
        // buffer as it was.
        char out[AddressBufferSize] = "x";
        const bool accepted = NormaliseAddress(row.typed, out, sizeof out);
        EXPECT_EQ(accepted, row.expected != nullptr);
        EXPECT_STREQ(out, row.expected != nullptr ? row.expected : "");
    }
}

TEST(NormaliseAddress, RefusesWhatDoesNotFit) {
    const std::string longest = "http://e.org/" + std::string(AddressBufferSize - 14, 'a');
    char out[AddressBufferSize];
    EXPECT_TRUE(NormaliseAddress(longest.c_str(), out, sizeof out));
    EXPECT_FALSE(NormaliseAddress((longest + "a").c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(NormaliseAddress, OldWatchAddressesStillChooseTheOldPath) {
    char out[AddressBufferSize];
    ASSERT_TRUE(NormaliseAddress(" http://youtube.com/watch?v=k ", out, sizeof out));
    EXPECT_TRUE(IsWatchPageUrl(out));
    ASSERT_TRUE(NormaliseAddress("www.youtube.com/watch?v=k", out, sizeof out));
    EXPECT_FALSE(IsWatchPageUrl(out));
}

} // namespace
