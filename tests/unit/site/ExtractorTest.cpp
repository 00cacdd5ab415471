/*
 * Tests the extractor runner: the yt-dlp arguments and format sort built from a StreamNeed, and
 * the outcomes RunExtractor reports for the StandIn() script on the fake site's pages. It also
 * covers cancelling a hanging run, reading the version, and the order in which ChooseExtractor
 * picks a program. Tests that need the installed yt-dlp skip when FindProgram finds none, and
 * RealExtractorTest runs it through the fake site as proxy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/FakeSite.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "site/Extractor.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// 240 and 96 appear in the sort as res:240 and abr:96. With false as the second field, the
// selector asks for picture plus sound, bv*+ba/b.
const StreamNeed Standard{240, false, 96};

// The fake site's host of today's kind (HTML5 pages, media files) and the stand-in extractor.
std::string TodayUrl(const std::string& path) {
    return "http://videos.example" + path;
}
std::string StandIn() {
    return std::string(VIDFERRY_FAKESITE_DIR) + "/fake-extractor.py";
}

TEST(Extractor, AskedForOneDocumentWithTheAddressAfterTheOptions) {
    // The address comes last, after "--", so an address that begins with a dash is not read as an
    // option.
    const std::vector<std::string> expected = {
        "/x/yt-dlp", "--dump-single-json", "--flat-playlist", "--playlist-end", "1001", "-f",
        "bv*+ba/b",  "-S", "res:240,abr:96,+size", "--", "-leading-dash"};
    EXPECT_EQ(ExtractorArguments("/x/yt-dlp", "-leading-dash", Standard), expected);
    // The same streams again, by their ids.
    EXPECT_EQ(ExtractorArguments("/x/yt-dlp", "a", Standard, "137+140")[6], "137+140");
    // What the settings and the machine add comes before the address.
    const std::vector<std::string> withExtras =
        ExtractorArguments("/x/yt-dlp", "a", Standard, {}, {"firefox", "deno:/usr/bin/deno"});
    // The extras become --cookies-from-browser and --js-runtimes and sit just before "--" and the
    // address. Format ids given in place of the selector take position 6, the value of -f.
    ASSERT_GE(withExtras.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(withExtras.end() - 6, withExtras.end()),
              (std::vector<std::string>{"--cookies-from-browser", "firefox", "--js-runtimes",
                                        "deno:/usr/bin/deno", "--", "a"}));
}

struct SortRow {
    StreamNeed need;
    const char* selector;
    const char* sort;
};

// A height or rate of 0 leaves res or abr without a number, and codecs, when given, go between res
// and abr. Sound alone switches the selector to ba/b and moves the rate to the front of the sort.
TEST(Extractor, TheSortComesFromThePreset) {
    const SortRow rows[] = {
        {{720, false, 160, "h264", "aac"}, "bv*+ba/b", "res:720,vcodec:h264,acodec:aac,abr:160,+size"},
        {{1080, false, 128, "vp9", "opus"}, "bv*+ba/b", "res:1080,vcodec:vp9,acodec:opus,abr:128,+size"},
        {{0, false, 0}, "bv*+ba/b", "res,abr,+size"},
        {{0, true, 320}, "ba/b", "abr:320,+res,+size"},
        {{0, true, 0}, "ba/b", "abr,+res,+size"},
    };
    for (const SortRow& row : rows) {
        SCOPED_TRACE(row.sort);
        EXPECT_EQ(FormatSelector(row.need), row.selector);
        EXPECT_EQ(FormatSort(row.need), row.sort);
    }
}

struct StandInRow {
    const char* address;
    ExtractorOutcome outcome;
    const char* reason;
};

// Each address makes the script answer in one way: a sound answer, a damaged document, an ERROR
// line passed on as the reason, a stream planned as segments, or a stream address that is not
// http(s).
const StandInRow StandInTable[] = {
    {"http://videos.example/good", ExtractorOutcome::Found, ""},
    {"http://videos.example/damaged", ExtractorOutcome::Failed,
     "the extractor's answer is damaged"},
    {"http://videos.example/fail", ExtractorOutcome::Failed,
     "ERROR: Unsupported URL: http://videos.example/fail"},
    // Its only stream is an HLS playlist: planned for the segment transfer.
    {"http://videos.example/nostream", ExtractorOutcome::Found, ""},
    {"http://videos.example/ftpstream", ExtractorOutcome::NoStream,
     "the stream's address is not http(s)"},
};

TEST(Extractor, StandInOutcomes) {
    for (const StandInRow& row : StandInTable) {
        SCOPED_TRACE(row.address);
        const ExtractorAnswer answer =
            RunExtractor(StandIn(), row.address, Standard, nullptr, nullptr);
        EXPECT_EQ(answer.outcome, row.outcome);
        EXPECT_EQ(answer.reason, row.reason);
    }
    // The good page gets a OneFile plan whose stream carries the Referer and User-Agent the script
    // names, with the headers in name order.
    EXPECT_EQ(RunExtractor(StandIn(), "http://videos.example/nostream", Standard, nullptr, nullptr)
                  .plan.kind,
              PlanKind::Segmented);
    const ExtractorAnswer good =
        RunExtractor(StandIn(), "http://videos.example/good", Standard, nullptr, nullptr);
    EXPECT_EQ(good.title, "Stand-in Video");
    ASSERT_EQ(good.plan.kind, PlanKind::OneFile);
    EXPECT_EQ(good.plan.streams[0].url, "http://videos.example/standin/stream.mp4");
    EXPECT_EQ(good.plan.streams[0].headers,
              (std::vector<std::string>{"Referer: http://videos.example/good",
                                        "User-Agent: StandIn/1.0"}));
}

struct RankedRow {
    StreamNeed need;
    std::vector<std::string> formatIds;
};

// The real yt-dlp ranks a video's streams (144 to 1080 lines, sound at 64 and 160 kbit/s) by the
// sort we give it, and we fetch what it chose.
TEST(Extractor, YtDlpsRankingDecides) {
    if (FindProgram(ExtractorFileName).empty()) GTEST_SKIP() << "yt-dlp is not installed";
    // With frame 480, the largest line not above it among the page's streams is 360. With 0,
    // nothing bounds the height and 1080 is taken. With sound alone at 128, the best rate not
    // above it is 64.
    const RankedRow rows[] = {
        // Up to the frame: the largest that does not exceed it; the best sound up to the rate.
        {{480, false, 160, "h264", "aac"}, {"v360", "a160"}},
        {{0, false, 0}, {"v1080", "a160"}},
        // Sound alone: no picture is fetched.
        {{0, true, 128}, {"a64"}},
    };
    for (const RankedRow& row : rows) {
        SCOPED_TRACE(FormatSort(row.need));
        const ExtractorAnswer answer =
            RunExtractor(StandIn(), TodayUrl("/ranked"), row.need, nullptr, nullptr);
        ASSERT_EQ(answer.outcome, ExtractorOutcome::Found) << answer.reason;
        std::vector<std::string> ids;
        for (const PlannedStream& stream : answer.plan.streams) ids.push_back(stream.formatId);
        EXPECT_EQ(ids, row.formatIds);
        // Two chosen ids mean separate picture and sound streams, a Pair plan; one id is a single
        // OneFile stream.
        EXPECT_EQ(answer.plan.kind, row.formatIds.size() == 2 ? PlanKind::Pair : PlanKind::OneFile);
    }
}

TEST(Extractor, MissingProgramIsNotStarted) {
    Sandbox box;
    // The path lies in an empty sandbox, so no program exists there and NotStarted is reported
    // instead of Failed.
    const ExtractorAnswer answer =
        RunExtractor(box.path("yt-dlp"), "http://videos.example/good", Standard, nullptr, nullptr);
    EXPECT_EQ(answer.outcome, ExtractorOutcome::NotStarted);
}

TEST(Extractor, CancelEndsAHangingExtractor) {
    std::atomic<std::uint8_t> cancel{0};
    std::atomic<int> pid{0};
    ExtractorAnswer answer;
    std::thread worker([&] {
        answer = RunExtractor(StandIn(), "http://videos.example/hang", Standard, &cancel, &pid);
    });
    // RunExtractor publishes the child's pid through the second atomic. Waiting for it shows that
    // the script is running before cancel is set.
    const bool running = WaitFor([&] { return pid.load() > 0; }, std::chrono::seconds(30));
    cancel.store(1);
    worker.join();
    // This is asserted only after join, because leaving the test while worker is still joinable
    // would end the program through std::terminate.
    ASSERT_TRUE(running);
    EXPECT_EQ(answer.outcome, ExtractorOutcome::Cancelled);
    // The pid is set back to 0 once the cancelled child is gone.
    EXPECT_EQ(pid.load(), 0);
}

TEST(Extractor, VersionOfTheStandIn) {
    EXPECT_EQ(ExtractorVersion(StandIn()), "2099.01.01-stand-in");
    Sandbox box;
    EXPECT_EQ(ExtractorVersion(box.path("missing")), "");
}

TEST(Extractor, ProgramFolderCopyFirstThenOwnCopyThenPath) {
    Sandbox box;
    // Writes a shell script and gives its owner read, write and execute rights, so it counts as a
    // runnable program.
    const auto executable = [&box](const std::string& name) {
        const std::string path = box.write(name, "#!/bin/sh\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    };
    const std::string beside = executable("beside");
    const std::string own = executable("own");
    const std::string onPath = FindProgram(ExtractorFileName);
    const std::string plain = box.write("plain", "");
    const std::string missing = box.path("missing");
    const std::string folder = box.root().string();
    struct Case {
        std::string beside;
        std::string own;
        std::string chosen;
    };
    // The copy beside the program wins whenever it is runnable, then the own copy, then what is on
    // the path. A plain file without execute rights, a folder, a missing path or an empty string
    // is passed over. For example, {plain, folder} falls through to onPath.
    const Case cases[] = {
        {beside, own, beside},    {beside, "", beside},    {missing, own, own},
        {plain, own, own},        {folder, own, own},      {missing, missing, onPath},
        {missing, plain, onPath}, {plain, folder, onPath}, {missing, "", onPath},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.beside + " | " + row.own);
        EXPECT_EQ(ChooseExtractor(row.beside, row.own), row.chosen);
    }
}

// The real yt-dlp (Debian's package) reading the fake site's pages of today's kind with its
// generic extractor, through the fake site as its proxy.
class RealExtractorTest : public ::testing::Test {
protected:
    // site is declared before proxy_, and members are built in declaration order, so site exists
    // when proxy_ takes its proxy address.
    RealExtractorTest() : proxy_(site.proxy()) {}
    void SetUp() override {
        if (extractor.empty()) GTEST_SKIP() << "yt-dlp is not installed";
    }
    FakeSite site;
    const std::string extractor = FindProgram(ExtractorFileName);

private:
    ScopedProxy proxy_;
};

TEST_F(RealExtractorTest, FindsTheVideoElementsStreamAndThePageTitle) {
    const ExtractorAnswer answer =
        RunExtractor(extractor, TodayUrl("/page/guarded"), Standard, nullptr, nullptr);
    ASSERT_EQ(answer.outcome, ExtractorOutcome::Found) << answer.reason;
    EXPECT_EQ(answer.title, "Guarded Fake Clip");
    ASSERT_EQ(answer.plan.kind, PlanKind::OneFile);
    const PlannedStream& stream = answer.plan.streams[0];
    // Either the mp4 or the webm address is accepted as the chosen stream, and the stream must
    // also carry the page as its Referer.
    EXPECT_TRUE(stream.url == TodayUrl("/media/guarded.mp4") ||
                stream.url == TodayUrl("/media/guarded.webm"))
        << stream.url;
    const std::string referer = "Referer: " + TodayUrl("/page/guarded");
    EXPECT_NE(std::find(stream.headers.begin(), stream.headers.end(), referer),
              stream.headers.end());
}

TEST_F(RealExtractorTest, APageWithoutVideoFailsWithTheExtractorsReason) {
    const ExtractorAnswer answer =
        RunExtractor(extractor, TodayUrl("/page/novideo"), Standard, nullptr, nullptr);
    EXPECT_EQ(answer.outcome, ExtractorOutcome::Failed);
    // The reason is the extractor's own error line, so only its start is checked.
    EXPECT_NE(answer.reason.find("ERROR: Unsupported URL"), std::string::npos) << answer.reason;
}

} // namespace
