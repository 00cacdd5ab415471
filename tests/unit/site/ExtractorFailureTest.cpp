// yt-dlp's error lines in plain words, and the version texts of the JavaScript runtimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/ExtractorFailure.h"
#include "site/JsRuntime.h"

namespace {

// Each row maps one line of extractor output to the reason shown. Several site messages share one
// reason, and the update, cookies and runtime texts are built once and reused. The calls after the
// loop pass a second argument made of a browser name and a flag. With the flag set, a missing
// format reads as the runtime text; with a browser named, the cookies advice names that browser.
TEST(ExtractorFailure, ErrorLinesBecomeShortReasonsAndWhatToDo) {
    const std::string update =
        "the site changed: update the extractor (Help > Update the Extractor)";
    const std::string cookies =
        "choose the browser you are signed in with under Options > Cookies from";
    const std::string runtime = "the site needs a JavaScript runtime beside the extractor: install "
                                "deno 2 or newer (npm install -g deno) or node 20 or newer";
    struct Case {
        const char* line;
        std::string reason;
    };
    // update.substr(18) drops "the site changed: ", which is exactly 18 characters. A KeyError
    // line, though it has no "ERROR:" prefix, therefore reads as "the extractor could not read the
    // page: update the extractor (Help > Update the Extractor)".
    const Case cases[] = {
        {"ERROR: Unsupported URL: http://videos.example/page/novideo",
         "the address is no video page that the extractor knows"},
        {"ERROR: [youtube] abc: Video unavailable", "the video is unavailable or private"},
        {"ERROR: [youtube] abc: Private video. Sign in if you've been granted access to this video",
         "the video is unavailable or private"},
        {"ERROR: [vimeo] 123: This video has been removed", "the video is unavailable or private"},
        {"ERROR: [youtube] abc: Sign in to confirm your age. This video may be inappropriate for "
         "some users.",
         "the site wants a signed-in user or an age check: " + cookies},
        {"ERROR: [instagram] x: Requested content is not available, rate-limit reached or login "
         "required. Use --cookies",
         "the site wants a signed-in user or an age check: " + cookies},
        {"ERROR: [youtube] abc: Sign in to confirm you\u2019re not a bot. Use "
         "--cookies-from-browser "
         "or --cookies for the authentication.",
         "the site asks whether you are a bot: " + cookies},
        {"ERROR: [youtube] abc: Unable to download API page: HTTP Error 429: Too Many Requests",
         "the site refuses too many requests: wait an hour and try again"},
        {"ERROR: [youtube] abc: The uploader has not made this video available in your country",
         "the video is not offered in your country"},
        {"ERROR: [bbc] x: This video is not available from your location due to geo restriction",
         "the video is not offered in your country"},
        {"ERROR: [youtube] abc: Requested format is not available. Use --list-formats for a list "
         "of available formats",
         "the format asked for is not available: try another preset"},
        {"ERROR: [generic] Unable to extract title; please report this issue on "
         "https://github.com/yt-dlp/yt-dlp/issues?q= , filling out the appropriate issue template. "
         "Confirm you are on the latest version using  yt-dlp -U",
         update},
        {"KeyError: 'videoDetails'", "the extractor could not read the page: " + update.substr(18)},
        {"ERROR: [youtube] abc: n challenge solving failed: Some formats may be missing", runtime},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(PlainExtractorReason(row.line), row.reason);
    }
    // A format missing because no runtime could solve the site's challenge says so.
    EXPECT_EQ(
        PlainExtractorReason("ERROR: [youtube] abc: Requested format is not available", {"", true}),
        runtime);
    // The browser whose cookies were used is named.
    EXPECT_EQ(PlainExtractorReason("ERROR: [youtube] abc: Sign in to confirm you're not a bot",
                                   {"Firefox", false}),
              "the site asks whether you are a bot: sign in with Firefox, whose cookies were used, "
              "or choose another browser under Options > Cookies from");
}

// Only the two warnings that speak of a missing runtime count. An unrelated warning does not, and
// neither does a debug line that lists a runtime that was found.
TEST(ExtractorFailure, WarningsThatTellOfAMissingJsRuntime) {
    EXPECT_TRUE(MentionsMissingJsRuntime(
        "WARNING: [youtube] No supported JavaScript runtime could be found. YouTube extraction "
        "without a JS runtime has been deprecated"));
    EXPECT_TRUE(MentionsMissingJsRuntime(
        "WARNING: [youtube] abc: Install a JS runtime, see --js-runtimes"));
    EXPECT_FALSE(MentionsMissingJsRuntime("WARNING: [generic] Falling back on generic information "
                                          "extractor"));
    EXPECT_FALSE(MentionsMissingJsRuntime("[debug] JS runtimes: deno-2.1.4"));
}

// Each text is parsed into its version numbers, then judged against the minimum of its runtime
// kind. deno 2.1.4, node 20 and bun 1.1 pass, where deno 1.46.3, node 18.19.0 and bun 1.0.30 fail.
TEST(JsRuntime, VersionsAndTheOldestAccepted) {
    // The enumerators are used as indexes into JsRuntimeKinds, so their order must follow that
    // table's.
    enum Kind { Deno, Node, Bun, QuickJs };
    struct Case {
        const char* text;
        std::vector<int> version;
        Kind kind;
        bool accepted;
    };
    // Parsing takes the first run of digit groups, so "x86_64" later in the deno line is not read.
    // The QuickJS date parts lose their leading zeros, "1." gives just {1}, and a text without
    // digits gives an empty version, which the Node minimum refuses.
    const Case cases[] = {
        {"deno 2.1.4 (stable, release, x86_64-unknown-linux-gnu)", {2, 1, 4}, Deno, true},
        {"deno 1.46.3 (stable, release)", {1, 46, 3}, Deno, false},
        {"v18.19.0", {18, 19, 0}, Node, false},
        {"v20.0.0", {20, 0, 0}, Node, true},
        {"v22.11", {22, 11}, Node, true},
        {"1.0.30", {1, 0, 30}, Bun, false},
        {"1.1", {1, 1}, Bun, true},
        {"QuickJS version 2024-01-13", {2024, 1, 13}, QuickJs, true},
        {"QuickJS version 2023-12-08", {2023, 12, 8}, QuickJs, false},
        {"QuickJS version 2023-12-09", {2023, 12, 9}, QuickJs, true},
        {"no digits here", {}, Node, false},
        {"1.", {1}, Deno, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const std::vector<int> version = ParseRuntimeVersion(row.text);
        EXPECT_EQ(version, row.version);
        // QuickJS dates compare part by part like versions: 2023-12-09 is accepted, and
        // 2023-12-08, one day earlier, is not.
        EXPECT_EQ(RuntimeVersionAccepted(version, JsRuntimeKinds[row.kind].minimum), row.accepted);
    }
}

} // namespace
