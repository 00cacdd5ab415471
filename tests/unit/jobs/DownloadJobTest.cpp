/*
 * Runs download jobs end to end against a FakeSite reached through a proxy: entries are added by
 * address, run on their own workers, and each row's shown texts are recorded by the fixture's
 * display. The tests check that shown stages only move forward, and that every failure ends with a
 * status and a reason and leaves no temporary or output files. They also cover the rules for Stop
 * and Resume, how transfers queue under a limit, and when the busy animation starts and stops. A
 * small shape matcher, with '#' for any run of digits, accepts counts and percentages whose exact
 * values vary from run to run.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <string_view>
#include <vector>

#include "JobsFixture.h"
#include "common/FakeSite.h"
#include "jobs/DownloadJob.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "site/Http.h"
#include "support/FixedTexts.h"

namespace {

// One accepted form of a status text: '#' stands for one or more decimal digits, every other
// character stands for itself.
bool MatchesShape(std::string_view text, std::string_view shape) {
    // Literal characters before the first '#' must match one by one.
    while (!shape.empty() && shape.front() != '#') {
        if (text.empty() || text.front() != shape.front()) return false;
        text.remove_prefix(1);
        shape.remove_prefix(1);
    }
    // With no '#' left, the rest of the text must be empty too.
    if (shape.empty()) return text.empty();
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // Tries the longest run of digits first, then shorter ones. Against shape "#5", text "125"
    // fails with three digits taken (leaving "" against "5") but matches with two. A run of zero
    // digits is never tried, so '#' needs at least one digit.
    for (std::size_t taken = digits; taken >= 1; --taken)
        if (MatchesShape(text.substr(taken), shape.substr(1))) return true;
    return false;
}

using Shapes = std::vector<std::string_view>;

bool MatchesAny(const std::string& text, const Shapes& shapes) {
    return std::any_of(shapes.begin(), shapes.end(),
                       [&](std::string_view shape) { return MatchesShape(text, shape); });
}

bool AnyMatches(const std::vector<std::string>& texts, const Shapes& shapes) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return MatchesAny(text, shapes); });
}

// A loopback port on which nothing listens.
int ClosedPort() {
    // The address is zeroed, so the port is 0 and the system picks a free one. getsockname reads
    // that port, and closing the socket without listening leaves a loopback port that refuses
    // connections.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The label is followed by two spaces; the page's byte count may come with or without a
// percentage.
const Shapes GetInfoWithCounts = {"Get Video Info  # B", "Get Video Info  # KB",
                                  "Get Video Info  # B - #%", "Get Video Info  # KB - #%"};
const Shapes DownloadingWithPercent = {"Downloading  # B - #%", "Downloading  # KB - #%"};

class DownloadJobTest : public JobsTest {
protected:
    // site is declared before proxy_, so it already exists when its proxy address is taken here.
    DownloadJobTest() : proxy_(site.proxy()) {}

    // The requests for watch pages and streams that reached the site.
    std::size_t SiteRequests() const {
        const auto lines = site.requests();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("/watch?") != std::string::npos ||
                       line.find("/get_video.php?") != std::string::npos;
            }));
    }

    FakeSite site;

private:
    ScopedProxy proxy_;
};

TEST_F(DownloadJobTest, WatchAddressGoesThroughEveryStatusToOk) {
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("clip-one").c_str()).row, 0);
    ASSERT_EQ(entryCount(), 1);
    EXPECT_EQ(entry(0)->sourceKind, SourceWatchPage);
    EXPECT_EQ(entry(0)->preset, context.settings.preset);
    EXPECT_EQ(entry(0)->jobContext, &context);
    EXPECT_EQ(display.count(), 1);
    ASSERT_TRUE(WaitUntilIdle(0));

    // The transfers' redraws are posted, so a short stage may pass between two of them; what is
    // shown still goes forward only.
    const auto& shown = display.shown[0];
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Starting");
    Shapes info = GetInfoWithCounts;
    info.push_back("Get Video Info  ");
    Shapes downloading = DownloadingWithPercent;
    downloading.push_back("Downloading  ");
    // The stream's header tells its duration, so the conversion may show its percentage.
    const Shapes converting = {"Converting", "Converting  #%"};
    const std::vector<Shapes> stages = {{"Starting"}, info, downloading, converting, {"OK"}};
    std::size_t stage = 0;
    for (const std::string& text : shown) {
        while (stage < stages.size() && !MatchesAny(text, stages[stage])) ++stage;
        EXPECT_LT(stage, stages.size()) << "out of order: " << text;
    }
    EXPECT_TRUE(AnyMatches(shown, {"Converting"}));
    EXPECT_EQ(shown.back(), "OK");
    // The stream's reports reached the entry: every byte of it, of a known length.
    EXPECT_GT(entry(0)->totalBytes.load(), 0);
    // bytesDone equal to a positive totalBytes shows the final report covered the whole stream.
    EXPECT_EQ(entry(0)->bytesDone.load(), entry(0)->totalBytes.load());

    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_EQ(Title(entry(0)), FakeSite::pageTitle("clip-one"));
    const std::string output = OutputPath(entry(0));
    EXPECT_EQ(std::filesystem::path(output).parent_path(), destFolder());
    EXPECT_EQ(std::filesystem::path(output).filename(), FakeSite::pageTitle("clip-one") + ".mp3");
    EXPECT_TRUE(IsMediaFile(output));
    EXPECT_TRUE(FilesIn(tempFolder()).empty());

    // The animation was started with the job and stopped by its completion.
    EXPECT_EQ(events.busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(events.ended, std::vector<const VideoEntry*>{entry(0)});
}

TEST_F(DownloadJobTest, TransferDoesNotWaitForItsRedrawsAndLeavesOneWaiting) {
    OwnedVideoEntry added(NewVideoEntry("http://www.youtube.com/watch?v=x"));
    ASSERT_EQ(AppendEntry(context.entryList.get(), &display, &context.listLock, added.get()), 0);
    VideoEntry* e = added.release();
    // The transfer runs as the entry's own run would, in this test's context.
    e->jobContext = &context;
    // 2 << 20 is 2,097,152 bytes.
    constexpr std::int64_t size = 2 << 20; // 205 chunks, each reported
    const std::string url = FakeSite::url("/fake/bytes?n=" + std::to_string(size));
    const std::string path = sandbox.path("stream.bin");
    const int updatesBefore = display.updates;
    // The transfer runs on another thread while this one serves no posted work, so any redraw the
    // transfer posts stays queued.
    auto transfer = std::async(std::launch::async, [&] {
        return HttpGetToFile(url.c_str(), path.c_str(), AgentText, &DownloadProgress, e,
                             &e->cancel);
    });
    // This thread serves nothing meanwhile: a transfer that waited for its redraws would stop at
    // its first report.
    const bool ended = transfer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // If the transfer is stuck, serving lets it finish; otherwise the future's destructor would
    // block, since a future from std::async waits for its task.
    if (!ended)
        UiBridgeServeUntil([&] {
            return transfer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    ASSERT_TRUE(ended);
    EXPECT_EQ(transfer.get(), HttpComplete);
    EXPECT_EQ(e->bytesDone.load(), size);
    // No redraw has run, because nothing was served.
    EXPECT_EQ(display.updates, updatesBefore);
    // However many reports came, one redraw waits; served, it runs once and shows the end.
    EXPECT_EQ(e->refreshPending.load(), 1);
    ASSERT_TRUE(WaitServing([&] { return e->refreshPending.load() == 0; }));
    EXPECT_EQ(display.updates, updatesBefore + 1);
}

TEST_F(DownloadJobTest, FailedRunsLeaveNoOutputAndNoTemporaryFiles) {
    struct Row {
        const char* key;
        EntryStatus status;
        const char* text;
        const char* reason;
    };
    const Row rows[] = {
        // An ordinary page without a player address.
        {"novideo-1", StatusCancelledNotFound, "Cancelled (not found)", "the page holds no video"},
        // The site's 404 error page for an unknown key.
        {"nosuchkey-1", StatusCancelledNotFound, "Cancelled (not found)",
         "the page holds no video"},
        // The stream address answers with an error page: no stream, nothing for the encoder.
        {"gone-1", StatusCancelledNotFound, "Cancelled (not found)",
         "the server answered with HTTP status 404"},
        // The connection breaks halfway through the stream.
        {"reset-1", StatusCancelledNotFound, "Cancelled (not found)", "the server sent "},
        // The stream's server falls silent after its headers.
        {"stall-1", StatusCancelledNotFound, "Cancelled (not found)",
         "nothing was received for 1 s"},
    };
    std::int64_t pageBytesShown = 0;
    // Records the largest byte count shown during Get Video Info, to prove the page's counts
    // reached the row before the failure.
    display.onUpdate = [&](int, VideoEntry* e) {
        if (e->status.load() == StatusGetVideoInfo)
            pageBytesShown = std::max<std::int64_t>(pageBytesShown, e->bytesDone.load());
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Only the stalled row waits for the limit; the others keep the program's minute.
        context.transferStallMs = std::string_view(row.key) == "stall-1" ? 1000 : HttpStallLimitMs;
        const int index = entryCount();
        pageBytesShown = 0;
        ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl(row.key).c_str()).row, index);
        ASSERT_TRUE(WaitUntilIdle(index));
        const auto& shown = display.shown[index];
        EXPECT_EQ(shown.front(), "Starting");
        EXPECT_EQ(shown.back(), row.text);
        // The page's counts reached the row.
        EXPECT_GT(pageBytesShown, 0);
        EXPECT_EQ(entry(index)->status.load(), row.status);
        // rfind at 0 is a starts-with test, so the rows give only the start of each reason.
        EXPECT_EQ(Reason(entry(index)).rfind(row.reason, 0), 0u) << Reason(entry(index));
        EXPECT_FALSE(std::find(shown.begin(), shown.end(), "Converting") != shown.end());
        EXPECT_TRUE(FilesIn(tempFolder()).empty());
        EXPECT_TRUE(FilesIn(destFolder()).empty());
    }
}

// A stream whose end is only the connection closing (no Content-Length) is judged by what its
// container declares: whole, it converts; cut, the run fails with its reason and leaves nothing.
TEST_F(DownloadJobTest, StreamsCutWithoutALengthFailAndWholeOnesConvert) {
    // reason holds either a shape, where '#' stands for the seconds received, or the start of the
    // expected text; an empty start accepts any reason.
    struct Row {
        std::string address;
        EntryStatus status;
        const char* reason;
    };
    const std::vector<Row> rows = {
        // Whole streams with a length convert in the tests above.
        {FakeSite::watchUrl("nolength-whole"), StatusOk, ""},
        {FakeSite::watchUrl("cut-1"), StatusCancelledNotFound,
         "The stream ended early: # of 3 seconds"},
        {FakeSite::watchUrl("reset-2"), StatusCancelledNotFound, "the server sent "},
        {FakeSite::todayUrl("/media/nolength.mp4"), StatusOk, ""},
        {FakeSite::todayUrl("/media/cut.mp4"), StatusCancelledNotFound,
         "The stream ended early: # of 2 seconds"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const int index = entryCount();
        ASSERT_EQ(AddWatchEntry(context, row.address.c_str()).row, index);
        ASSERT_TRUE(WaitUntilIdle(index));
        EXPECT_EQ(entry(index)->status.load(), row.status);
        // '#' stands for the seconds received; a reason without it is its start.
        const std::string reason = Reason(entry(index));
        // A reason with '#' is matched as a shape; otherwise rfind with an empty prefix returns 0,
        // so the OK rows pass with any reason.
        if (std::string_view(row.reason).find('#') != std::string_view::npos)
            EXPECT_TRUE(MatchesShape(reason, row.reason)) << reason;
        else
            EXPECT_EQ(reason.rfind(row.reason, 0), 0u) << reason;
        EXPECT_TRUE(FilesIn(tempFolder()).empty());
        if (row.status == StatusOk) {
            EXPECT_TRUE(IsMediaFile(OutputPath(entry(index))));
        } else {
            const auto& shown = display.shown[index];
            EXPECT_EQ(std::find(shown.begin(), shown.end(), "Converting"), shown.end());
        }
    }
    // Only the outputs of the whole streams.
    EXPECT_EQ(FilesIn(destFolder()).size(), 2u);
}

// The page is read only as far as the parser needs: an endless page costs no more than that.
TEST_F(DownloadJobTest, EndlessWatchPageIsReadOnlyToItsLimit) {
    // largestPage catches the highest count shown while the page was read; it equals
    // HttpPageLimitBytes exactly, and the run still ends OK.
    std::int64_t largestPage = 0;
    display.onUpdate = [&](int, VideoEntry* e) {
        if (e->status.load() == StatusGetVideoInfo)
            largestPage = std::max<std::int64_t>(largestPage, e->bytesDone.load());
    };
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("endless-1").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_EQ(largestPage, HttpPageLimitBytes);
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

TEST_F(DownloadJobTest, ReasonOfTheLastRunIsClearedWhenItRunsAgain) {
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("gone-2").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    ASSERT_TRUE(EntryHasReason(entry(0)));
    std::vector<std::string> reasonsAtStart;
    // Records the reason each time the row shows Starting; the first must already be empty,
    // although the failed run had set one.
    display.onUpdate = [&](int, VideoEntry* e) {
        if (e->status.load() == StatusStarting) reasonsAtStart.push_back(Reason(e));
    };
    ASSERT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    ASSERT_FALSE(reasonsAtStart.empty());
    EXPECT_EQ(reasonsAtStart.front(), "");
    EXPECT_EQ(Reason(entry(0)), "the server answered with HTTP status 404");
}

TEST_F(DownloadJobTest, NoServerEndsCancelledNotFound) {
    // Declared after the fixture's proxy, this one points the job at a port where nothing listens,
    // for this test only.
    ScopedProxy nowhere("http://127.0.0.1:" + std::to_string(ClosedPort()));
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("clip-one").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelledNotFound);
    EXPECT_EQ(display.shown[0].back(), "Cancelled (not found)");
    // "onnect" matches both "Connect" and "connect".
    EXPECT_NE(Reason(entry(0)).find("onnect"), std::string::npos) << Reason(entry(0));
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

TEST_F(DownloadJobTest, UnusableTemporaryFolderEndsCancelledNotFoundWithoutRequests) {
    StrCopyN(context.settings.tempFolder, sandbox.path("missing/folder").c_str(), PathBufferSize);
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("clip-one").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelledNotFound);
    EXPECT_EQ(display.shown[0].back(), "Cancelled (not found)");
    EXPECT_EQ(Reason(entry(0)), TempFolderUnusableReason);
    // The temp folder is checked before any request, so the site sees none.
    EXPECT_EQ(SiteRequests(), 0u);
}

TEST_F(DownloadJobTest, InvalidAddressIsRefused) {
    const char* refused[] = {"",
                             "   ",
                             "ftp://www.youtube.com/watch?v=abc",
                             "http://",
                             "http://www.youtube.com/watch?v=a b",
                             "javascript:alert(1)"};
    // Each address is refused at once with row -1, so no entry, display row or busy event appears.
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        const AddOutcome outcome = AddWatchEntry(context, address);
        EXPECT_EQ(outcome.kind, AddOutcome::InvalidAddress);
        EXPECT_EQ(outcome.row, -1);
    }
    EXPECT_EQ(entryCount(), 0);
    EXPECT_EQ(display.count(), 0);
    EXPECT_TRUE(events.busy.empty());
}

TEST_F(DownloadJobTest, AddressesForTheExtractorNeedOne) {
    // No extractor in this fixture: what only it could read (the fake site answers with a page,
    // no media) stays in the list, failed with the package to install as its reason.
    const char* kept[] = {"http://example.org/watch?v=abc", "http://www.youtube.com/watch?v="};
    // Both addresses are accepted and run, then fail with NoExtractorReason; rows count up from 0.
    int row = 0;
    for (const char* address : kept) {
        SCOPED_TRACE(address);
        const AddOutcome outcome = AddWatchEntry(context, address);
        EXPECT_EQ(outcome.kind, AddOutcome::Added);
        EXPECT_EQ(outcome.row, row);
        ASSERT_TRUE(WaitUntilIdle(row));
        EXPECT_EQ(entry(row)->status.load(), StatusCancelledNotFound);
        EXPECT_EQ(Reason(entry(row)), NoExtractorReason);
        ++row;
    }
    EXPECT_EQ(entryCount(), 2);
}

TEST_F(DownloadJobTest, BlanksAroundAnOldWatchAddressAreDropped) {
    const std::string address = FakeSite::watchUrl("clip-blank");
    // Leading spaces and a trailing space and tab are dropped, leaving the bare address stored as
    // the source.
    ASSERT_EQ(AddWatchEntry(context, ("  " + address + " \t").c_str()).row, 0);
    EXPECT_STREQ(entry(0)->source, address.c_str());
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
}

TEST_F(DownloadJobTest, StopDuringTheStreamTransferEndsCancelled) {
    bool stopped = false;
    // Stop once the row has shown some of the stream.
    display.onUpdate = [&](int row, VideoEntry*) {
        if (!stopped && MatchesAny(display.shown[row].back(), {"Downloading  # KB - #%"}))
            stopped = StopDownload(context, row);
    };
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("slow-1").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(AnyMatches(display.shown[0], DownloadingWithPercent));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_EQ(display.shown[0].back(), "Cancelled");
    EXPECT_FALSE(AnyMatches(display.shown[0], {"Converting"}));
    EXPECT_EQ(OutputPath(entry(0)), "");
    EXPECT_TRUE(FilesIn(destFolder()).empty());
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

TEST_F(DownloadJobTest, StopAgainstAStalledServerEndsCancelled) {
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("stall-1").c_str()).row, 0);
    // The headers came, then nothing: no report will come that could hand the Stop over.
    ASSERT_TRUE(WaitServing([&] {
        return entry(0)->status.load() == StatusDownloading &&
               entry(0)->progressKind.load() == ProgressCounts;
    }));
    EXPECT_TRUE(StopDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0, std::chrono::seconds(10)));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_EQ(display.shown[0].back(), "Cancelled");
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    EXPECT_TRUE(FilesIn(destFolder()).empty());
}

TEST_F(DownloadJobTest, StopWhileConvertingEndsCancelledWithoutOutput) {
    bool stopped = false;
    // Stops at the first redraw that shows Converting, so the encoder's output must be gone too.
    display.onUpdate = [&](int row, VideoEntry* e) {
        if (!stopped && e->status.load() == StatusConverting) stopped = StopDownload(context, row);
    };
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("clip-one").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_EQ(display.shown[0].back(), "Cancelled");
    EXPECT_TRUE(FilesIn(destFolder()).empty());
    EXPECT_TRUE(FilesIn(tempFolder()).empty());

    // Resume fetches and converts again.
    display.onUpdate = nullptr;
    EXPECT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_TRUE(IsMediaFile(OutputPath(entry(0))));
}

TEST_F(DownloadJobTest, StopDoesNothingOnAFinishedEntryOrAnEmptyRow) {
    // Row -1, a row past the end of the empty list and a finished entry all return false without
    // setting the entry's cancel flag.
    EXPECT_FALSE(StopDownload(context, -1));
    EXPECT_FALSE(StopDownload(context, 0));
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("novideo-1").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_FALSE(StopDownload(context, 0));
    EXPECT_EQ(entry(0)->cancel.load(), 0);
}

TEST_F(DownloadJobTest, ResumeRunsAgainFromStartingAndTakesTheNextFreeName) {
    // The first run reaches conversion, but the encoder fails: the name stays held.
    const std::string realEncoder = context.encoderPath;
    StrCopyN(context.encoderPath, "false", sizeof context.encoderPath);
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("clip-five").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    ASSERT_EQ(entry(0)->status.load(), StatusConversionError);
    const std::string firstOutput = OutputPath(entry(0));
    EXPECT_EQ(std::filesystem::path(firstOutput).filename(),
              FakeSite::pageTitle("clip-five") + ".mp3");
    EXPECT_FALSE(std::filesystem::exists(firstOutput));

    StrCopyN(context.encoderPath, realEncoder.c_str(), sizeof context.encoderPath);
    display.shown.clear();
    events.busy.clear();
    EXPECT_TRUE(ResumeDownload(context, 0));
    // A Resume starts the busy animation again; the run then goes from Starting and takes the
    // "(1)" name, because the first name is still held.
    EXPECT_EQ(events.busy, std::vector<bool>{true});
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(display.shown[0].front(), "Starting");
    EXPECT_EQ(entry(0)->bytesDone.load(), entry(0)->totalBytes.load());
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    const std::string secondOutput = OutputPath(entry(0));
    EXPECT_EQ(std::filesystem::path(secondOutput).filename(),
              FakeSite::pageTitle("clip-five") + "(1).mp3");
    EXPECT_TRUE(IsMediaFile(secondOutput));
}

TEST_F(DownloadJobTest, ResumeOfACancelledEntryRunsAgain) {
    bool stopped = false;
    display.onUpdate = [&](int row, VideoEntry* e) {
        if (!stopped && e->status.load() == StatusDownloading && e->bytesDone.load() > 0)
            stopped = StopDownload(context, row);
    };
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("slow-2").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    ASSERT_EQ(entry(0)->status.load(), StatusCancelled);
    display.shown.clear();
    ASSERT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(display.shown[0].front(), "Starting");
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_EQ(entry(0)->cancel.load(), 0);
    EXPECT_TRUE(IsMediaFile(OutputPath(entry(0))));
}

TEST_F(DownloadJobTest, ResumeIsRefusedWhileTheWorkerStillRuns) {
    // OnJobDone runs while the worker waits for it: the status is final, the worker is not done.
    bool refusedInsideOnDone = false;
    bool checked = false;
    events.onEntryEnded = [&](const VideoEntry*) {
        if (checked) return;
        checked = true;
        refusedInsideOnDone = WorkerActive(entry(0)->worker) && !ResumeDownload(context, 0);
    };
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("novideo-2").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_TRUE(refusedInsideOnDone);
    ASSERT_EQ(entry(0)->status.load(), StatusCancelledNotFound);
    EXPECT_EQ(SiteRequests(), 1u);

    // A second Resume given before the first one's run has got anywhere starts nothing more.
    EXPECT_TRUE(ResumeDownload(context, 0));
    EXPECT_FALSE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelledNotFound);
    EXPECT_EQ(SiteRequests(), 2u);
}

TEST_F(DownloadJobTest, ResumeIgnoresOkRunningAndLocalEntries) {
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("clip-three").c_str()).row, 0);
    // The job is still running right after it was added, so Resume is refused.
    EXPECT_FALSE(ResumeDownload(context, 0)); // running
    ASSERT_TRUE(WaitUntilIdle(0));
    ASSERT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_FALSE(ResumeDownload(context, 0)); // OK

    OwnedVideoEntry local(NewVideoEntry(sandbox.path("a.avi").c_str()));
    local->sourceKind = SourceLocalFile;
    // A local file runs again only after Cancelled or Conversion Error.
    local->status.store(StatusCancelledNotFound);
    ASSERT_EQ(AppendEntry(context.entryList.get(), &display, &context.listLock, local.get()), 1);
    local.release();
    EXPECT_FALSE(ResumeDownload(context, 1)); // local file
    EXPECT_FALSE(WorkerActive(entry(1)->worker));
    EXPECT_FALSE(ResumeDownload(context, 7)); // no such row
}

TEST_F(DownloadJobTest, SameAddressTwiceGivesTwoOutputs) {
    const std::string address = FakeSite::watchUrl("clip2-nine");
    ASSERT_EQ(AddWatchEntry(context, address.c_str()).row, 0);
    ASSERT_EQ(AddWatchEntry(context, address.c_str()).row, 1);
    ASSERT_TRUE(WaitUntilAllIdle());
    ASSERT_EQ(entryCount(), 2);
    std::vector<std::string> names;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(entry(row)->status.load(), StatusOk);
        EXPECT_TRUE(IsMediaFile(OutputPath(entry(row))));
        names.push_back(std::filesystem::path(OutputPath(entry(row))).filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::string title = FakeSite::pageTitle("clip2-nine");
    // '(' sorts before '.', so after sorting the "(1)" name comes first.
    EXPECT_EQ(names, (std::vector<std::string>{title + "(1).mp3", title + ".mp3"}));
}

TEST_F(DownloadJobTest, TenEntriesRunFourTransfersAtOnceAndTheOthersWait) {
    constexpr int count = 10;
    constexpr int transfers = 4;
    // The second limit caps transfers at four at a time.
    context.queue.setLimits(1, transfers);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(
            AddWatchEntry(context, FakeSite::watchUrl("stall-" + std::to_string(i)).c_str()).row,
            i);
    // The first four sit in their stalled stream transfers; the other six wait, in order.
    ASSERT_TRUE(WaitServing([&] {
        for (int i = 0; i < count; ++i) {
            const bool transferring = entry(i)->status.load() == StatusDownloading &&
                                      entry(i)->progressKind.load() == ProgressCounts;
            // Rows 0 to 3 must show counts from their stalled streams, and rows 4 to 9 must be
            // flagged as waiting.
            if (i < transfers ? !transferring : entry(i)->waiting.load() == 0) return false;
        }
        return true;
    }));
    EXPECT_EQ(context.queue.running(JobSlot::Transfer), transfers);
    for (int i = transfers; i < count; ++i) {
        SCOPED_TRACE(i);
        char text[64];
        StatusText(text, sizeof text, entry(i), false);
        EXPECT_STREQ(text, "Waiting");
    }
    int active = 0;
    // All ten workers are active, even the six that are waiting for a transfer slot.
    for (int i = 0; i < count; ++i) active += WorkerActive(entry(i)->worker) ? 1 : 0;
    EXPECT_EQ(active, count);
    EXPECT_EQ(CountActiveEntries(context.entryList.get()), count);
    // Stopping a transfer lets the next waiting entry in.
    EXPECT_TRUE(StopDownload(context, 0));
    // Stopping row 0 frees a slot, and row 4, first in the queue, takes it while rows 5 to 9 keep
    // waiting.
    ASSERT_TRUE(WaitServing([&] {
        return entry(transfers)->status.load() == StatusDownloading &&
               entry(transfers)->progressKind.load() == ProgressCounts;
    }));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    for (int i = transfers + 1; i < count; ++i) EXPECT_NE(entry(i)->waiting.load(), 0) << i;
    for (int i = 1; i < count; ++i) EXPECT_TRUE(StopDownload(context, i));
    ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(15)));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(entry(i)->status.load(), StatusCancelled) << "row " << i;
    EXPECT_FALSE(events.busy.back());
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

TEST_F(DownloadJobTest, BusyAnimationStopsOnlyWithTheLastUnfinishedJob) {
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("stall-a").c_str()).row, 0);
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("novideo-b").c_str()).row, 1);
    ASSERT_TRUE(WaitUntilIdle(1));
    EXPECT_EQ(entry(1)->status.load(), StatusCancelledNotFound);
    // Each job start adds true; the end of the first finished job adds no false while another is
    // still running.
    EXPECT_EQ(events.busy, (std::vector<bool>{true, true}));
    EXPECT_EQ(events.ended, std::vector<const VideoEntry*>{entry(1)});
    // A Stop given before the run has begun would be lost: stop the stalled stream transfer.
    ASSERT_TRUE(WaitServing([&] {
        return entry(0)->status.load() == StatusDownloading &&
               entry(0)->progressKind.load() == ProgressCounts;
    }));
    EXPECT_TRUE(StopDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0, std::chrono::seconds(10)));
    // The false comes only when the last unfinished job ends.
    EXPECT_EQ(events.busy, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(events.ended, (std::vector<const VideoEntry*>{entry(1), entry(0)}));
}

} // namespace
