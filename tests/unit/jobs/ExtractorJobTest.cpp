// Downloads from today's kind of site: the extractor (real and stand-in), direct links, and the
// old watch page that falls back to the extractor, all against the fake site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "JobsFixture.h"
#include "common/FakeSite.h"
#include "common/ProcessState.h"
#include "common/WaitFor.h"
#include "jobs/DownloadJob.h"
#include "jobs/FailureReasons.h"
#include "site/Extractor.h"
#include "support/ChildProcess.h"
#include "support/FixedTexts.h"

namespace {

class ExtractorJobTest : public JobsTest {
protected:
    ExtractorJobTest() : proxy_(site.proxy()) {}

    void useExtractor(const std::string& path) {
        StrCopyN(context.extractorPath, path.c_str(), ProgramPathBufferSize);
    }

    // Adds the address (never refused), waits for its end and returns the final status text.
    std::string Run(const std::string& address) {
        const int row = entryCount();
        const AddOutcome outcome = AddWatchEntry(context, address.c_str());
        EXPECT_EQ(outcome.kind, AddOutcome::Added);
        EXPECT_EQ(outcome.row, row);
        EXPECT_TRUE(WaitUntilIdle(row));
        return display.shown[row].empty() ? "" : display.shown[row].back();
    }

    bool Requested(const std::string& part) const {
        const auto lines = site.requests();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    FakeSite site;

private:
    ScopedProxy proxy_;
};

TEST_F(ExtractorJobTest, TodaysPageThroughTheRealExtractorBecomesAFile) {
    const std::string extractor = FindProgram(ExtractorFileName);
    if (extractor.empty()) GTEST_SKIP() << "yt-dlp is not installed";
    useExtractor(extractor);
    // Its stream is only served with the page's address as Referer, which the extractor names.
    EXPECT_EQ(Run(FakeSite::todayUrl("/page/guarded")), "OK");
    const auto& shown = display.shown[0];
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Get Video Info  "), shown.end());
    // The stream's counts reached the entry with its total (the row's redraws are coalesced, so
    // a short stream may end before one of them shows a percentage).
    EXPECT_GT(entry(0)->totalBytes.load(), 0);
    EXPECT_EQ(entry(0)->bytesDone.load(), entry(0)->totalBytes.load());
    EXPECT_EQ(Title(entry(0)), "Guarded Fake Clip");
    const std::string output = OutputPath(entry(0));
    EXPECT_EQ(std::filesystem::path(output).filename().string(), "Guarded Fake Clip.mp3");
    EXPECT_TRUE(IsMediaFile(output));
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

struct DirectRow {
    const char* path;
    const char* title;
};

TEST_F(ExtractorJobTest, DirectLinksAreFetchedWithoutTheExtractor) {
    // Links that end in a media extension need no extractor at all.
    const DirectRow rows[] = {{"/media/clip.mp4", "clip"}, {"/media/clip.webm", "clip"}};
    for (const DirectRow& row : rows) {
        SCOPED_TRACE(row.path);
        const int at = entryCount();
        EXPECT_EQ(Run(FakeSite::todayUrl(row.path)), "OK");
        EXPECT_EQ(Title(entry(at)), row.title);
        EXPECT_TRUE(IsMediaFile(OutputPath(entry(at))));
    }
}

TEST_F(ExtractorJobTest, ALinkWithoutExtensionIsAFileWhenItsAnswerSaysSo) {
    // Such an address is taken only with an extractor at hand; its answer makes it unneeded.
    useExtractor(FakeSite::standInExtractor());
    const std::string log = sandbox.path("extractor.log");
    ::setenv("FAKE_EXTRACTOR_LOG", log.c_str(), 1);
    const std::string status = Run(FakeSite::todayUrl("/file/clip"));
    ::unsetenv("FAKE_EXTRACTOR_LOG");
    EXPECT_EQ(status, "OK");
    EXPECT_EQ(Title(entry(0)), "clip");
    EXPECT_TRUE(IsMediaFile(OutputPath(entry(0))));
    EXPECT_FALSE(std::filesystem::exists(log));
    // One request for it: the answer that was the file.
    const auto requests = site.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& line) {
                                return line.find("videos.example/file/clip") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(requests);
}

TEST_F(ExtractorJobTest, APageWithoutExtensionGoesToTheExtractorAfterItsAnswer) {
    useExtractor(FakeSite::standInExtractor());
    EXPECT_EQ(Run(FakeSite::todayUrl("/page/clip")), "OK");
    EXPECT_EQ(Title(entry(0)), "Stand-in Video");
    EXPECT_TRUE(Requested("/page/clip"));
    EXPECT_TRUE(Requested("/standin/stream.mp4 StandIn/1.0"));
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

// The page stays in the list, failed with the package to install; installed, Resume reads it.
TEST_F(ExtractorJobTest, WithoutAnExtractorAPageWaitsForOne) {
    EXPECT_EQ(Run(FakeSite::todayUrl("/page/clip")), "Cancelled (not found)");
    EXPECT_EQ(Reason(entry(0)), NoExtractorReason);

    useExtractor(FakeSite::standInExtractor());
    ASSERT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_EQ(Reason(entry(0)), "");
    EXPECT_TRUE(Requested("/standin/stream.mp4"));
}

TEST_F(ExtractorJobTest, AnOldWatchPageWithoutStreamAsksTheExtractor) {
    useExtractor(FakeSite::standInExtractor());
    const std::string log = sandbox.path("extractor.log");
    ::setenv("FAKE_EXTRACTOR_LOG", log.c_str(), 1);
    const std::string status = Run(FakeSite::watchUrl("novideo-1"));
    ::unsetenv("FAKE_EXTRACTOR_LOG");
    EXPECT_EQ(status, "OK");
    EXPECT_EQ(Title(entry(0)), "Stand-in Video");
    const std::string arguments = Sandbox::read(log);
    EXPECT_NE(arguments.find("--\n" + FakeSite::watchUrl("novideo-1") + "\n"), std::string::npos)
        << arguments;
    // The stand-in's stream is served only to the agent its document names.
    EXPECT_TRUE(Requested("/standin/stream.mp4 StandIn/1.0"));
}

TEST_F(ExtractorJobTest, ExtractorFailuresEndCancelledNotFoundWithTheirReason) {
    useExtractor(FakeSite::standInExtractor());
    // The extractor's own line stays in the details; the reason says it in plain words.
    const struct {
        const char* word;
        std::string reason;
        std::string detail;
    } rows[] = {
        {"damaged", "the extractor's answer is damaged", ""},
        {"fail", "the address is no video page that the extractor knows",
         "ERROR: Unsupported URL: " + FakeSite::todayUrl("/fail")},
        // Its only stream is an HLS playlist that is not there.
        {"nostream", "The playlist could not be fetched: HTTP 404", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        const int at = entryCount();
        EXPECT_EQ(Run(FakeSite::todayUrl(std::string("/") + row.word)), "Cancelled (not found)");
        EXPECT_EQ(Reason(entry(at)), row.reason);
        char detail[400];
        CopyEntryReasonDetail(entry(at), detail, sizeof detail);
        EXPECT_EQ(std::string(detail), row.detail);
    }
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    EXPECT_TRUE(FilesIn(destFolder()).empty());
}

TEST_F(ExtractorJobTest, APageWithoutVideoIsNotFoundByTheRealExtractor) {
    const std::string extractor = FindProgram(ExtractorFileName);
    if (extractor.empty()) GTEST_SKIP() << "yt-dlp is not installed";
    useExtractor(extractor);
    EXPECT_EQ(Run(FakeSite::todayUrl("/page/novideo")), "Cancelled (not found)");
    EXPECT_EQ(Reason(entry(0)), "the address is no video page that the extractor knows");
    char detail[400];
    CopyEntryReasonDetail(entry(0), detail, sizeof detail);
    EXPECT_EQ(std::string(detail).rfind("ERROR: Unsupported URL", 0), 0u) << detail;
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

TEST_F(ExtractorJobTest, AnExtractorThatWentAwayIsTheReason) {
    // A page taken while an extractor was at hand, resumed when none is.
    useExtractor(FakeSite::standInExtractor());
    EXPECT_EQ(Run(FakeSite::todayUrl("/fail")), "Cancelled (not found)");
    useExtractor("");
    ASSERT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelledNotFound);
    EXPECT_EQ(Reason(entry(0)), NoExtractorReason);
}

TEST_F(ExtractorJobTest, StopEndsAHangingExtractor) {
    useExtractor(FakeSite::standInExtractor());
    ASSERT_EQ(AddWatchEntry(context, FakeSite::todayUrl("/hang").c_str()).row, 0);
    ASSERT_TRUE(
        WaitServing([&] { return entry(0)->encoderPid.load() > 0; }, std::chrono::seconds(30)));
    const int extractor = entry(0)->encoderPid.load();
    EXPECT_EQ(display.shown[0].back(), "Get Video Info  ");
    EXPECT_TRUE(StopDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_EQ(display.shown[0].back(), "Cancelled");
    EXPECT_EQ(entry(0)->encoderPid.load(), 0);
    EXPECT_TRUE(ProcessGone(extractor));
}

TEST_F(ExtractorJobTest, ShutdownLeavesNoExtractorBehind) {
    useExtractor(FakeSite::standInExtractor());
    ASSERT_EQ(AddWatchEntry(context, FakeSite::todayUrl("/hang").c_str()).row, 0);
    ASSERT_TRUE(
        WaitServing([&] { return entry(0)->encoderPid.load() > 0; }, std::chrono::seconds(30)));
    const int extractor = entry(0)->encoderPid.load();
    context.appClosing.store(1);
    EndAllJobs(context);
    EXPECT_FALSE(WorkerActive(entry(0)->worker));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_TRUE(ProcessGone(extractor));
}

} // namespace
