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

const StreamNeed Standard{240, false, 96};

// The fake site's host of today's kind (HTML5 pages, media files) and the stand-in extractor.
std::string TodayUrl(const std::string& path) {
    return "http://videos.example" + path;
}
std::string StandIn() {
    return std::string(VIDFERRY_FAKESITE_DIR) + "/fake-extractor.py";
}

TEST(Extractor, AskedForOneDocumentWithTheAddressAfterTheOptions) {
    const std::vector<std::string> expected = {
        "/x/yt-dlp", "--dump-single-json", "--no-playlist", "-f", "b/bv*+ba",
        "--",        "-leading-dash"};
    EXPECT_EQ(ExtractorArguments("/x/yt-dlp", "-leading-dash", Standard), expected);
    EXPECT_EQ(FormatSelector({0, true, 128}), "ba/b");
}

struct StandInRow {
    const char* address;
    ExtractorOutcome outcome;
    const char* reason;
};

const StandInRow StandInTable[] = {
    {"http://videos.example/good", ExtractorOutcome::Found, ""},
    {"http://videos.example/damaged", ExtractorOutcome::Failed,
     "the extractor's answer is damaged"},
    {"http://videos.example/fail", ExtractorOutcome::Failed,
     "ERROR: Unsupported URL: http://videos.example/fail"},
    {"http://videos.example/nostream", ExtractorOutcome::NoStream,
     "no single-file stream over http(s)"},
};

TEST(Extractor, StandInOutcomes) {
    for (const StandInRow& row : StandInTable) {
        SCOPED_TRACE(row.address);
        const ExtractorAnswer answer =
            RunExtractor(StandIn(), row.address, Standard, nullptr, nullptr);
        EXPECT_EQ(answer.outcome, row.outcome);
        EXPECT_EQ(answer.reason, row.reason);
    }
    const ExtractorAnswer good =
        RunExtractor(StandIn(), "http://videos.example/good", Standard, nullptr, nullptr);
    EXPECT_EQ(good.title, "Stand-in Video");
    EXPECT_EQ(good.stream.url, "http://videos.example/standin/stream.mp4");
    EXPECT_EQ(good.stream.headers, (std::vector<std::string>{"Referer: http://videos.example/good",
                                                             "User-Agent: StandIn/1.0"}));
}

TEST(Extractor, MissingProgramIsNotStarted) {
    Sandbox box;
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
    const bool running = WaitFor([&] { return pid.load() > 0; }, std::chrono::seconds(30));
    cancel.store(1);
    worker.join();
    ASSERT_TRUE(running);
    EXPECT_EQ(answer.outcome, ExtractorOutcome::Cancelled);
    EXPECT_EQ(pid.load(), 0);
}

TEST(Extractor, VersionOfTheStandIn) {
    EXPECT_EQ(ExtractorVersion(StandIn()), "2099.01.01-stand-in");
    Sandbox box;
    EXPECT_EQ(ExtractorVersion(box.path("missing")), "");
}

TEST(Extractor, ProgramFolderCopyFirstThenOwnCopyThenPath) {
    Sandbox box;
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
    const std::string url = answer.stream.url;
    EXPECT_TRUE(url == TodayUrl("/media/guarded.mp4") || url == TodayUrl("/media/guarded.webm"))
        << url;
    const std::string referer = "Referer: " + TodayUrl("/page/guarded");
    EXPECT_NE(std::find(answer.stream.headers.begin(), answer.stream.headers.end(), referer),
              answer.stream.headers.end());
}

TEST_F(RealExtractorTest, APageWithoutVideoFailsWithTheExtractorsReason) {
    const ExtractorAnswer answer =
        RunExtractor(extractor, TodayUrl("/page/novideo"), Standard, nullptr, nullptr);
    EXPECT_EQ(answer.outcome, ExtractorOutcome::Failed);
    EXPECT_NE(answer.reason.find("ERROR: Unsupported URL"), std::string::npos) << answer.reason;
}

} // namespace
