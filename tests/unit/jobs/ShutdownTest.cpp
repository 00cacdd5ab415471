/*
 * Checks EndAllJobs once context.appClosing is set. Running transfers, encoders and workers
 * blocked in a bridge call must all end and leave their unfinished entries cancelled with no
 * leftover temporary files. Entries that ended before keep their status, and no output file that
 * this session's runs did not pick is deleted. Once closing, the display, the events and the
 * entry's counters must stay untouched by callbacks. Each test sets appClosing before EndAllJobs
 * and then inspects entries through the JobsTest fixture.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "JobsFixture.h"
#include "common/IdleFifoWriter.h"
#include "common/FakeSite.h"
#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"
#include "jobs/JobCallbacks.h"
#include "site/Http.h"

namespace {

// site is declared before proxy_, so it already exists when the constructor calls site.proxy() to
// build the proxy.
class ShutdownTest : public JobsTest {
protected:
    ShutdownTest() : proxy_(site.proxy()) {}

    FakeSite site;

private:
    ScopedProxy proxy_;
};

TEST_F(ShutdownTest, EndsTransfersAndEncodersAndCancelsUnfinishedEntries) {
    // A flowing transfer, a stalled one, a finished entry and a long conversion.
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("slow-1").c_str()).row, 0);
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("stall-1").c_str()).row, 1);
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("novideo-1").c_str()).row, 2);
    // Row 2 ends on its own as not found; its status shows later that EndAllJobs leaves finished
    // entries alone.
    ASSERT_TRUE(WaitUntilIdle(2));
    ASSERT_EQ(entry(2)->status.load(), StatusCancelledNotFound);
    // A source that never ends: the encoder would convert it for ever.
    const std::string endless = sandbox.path("endless.fifo");
    ASSERT_EQ(::mkfifo(endless.c_str(), 0600), 0);
    // Keeps the FIFO open for writing so the encoder reading it never sees an end of input.
    IdleFifoWriter writer(endless);
    ASSERT_EQ(AddLocalEntry(context, endless.c_str()), 3);
    // Row 1 counts as stalled while it is downloading with ProgressCounts; readerArrived shows the
    // encoder has opened the FIFO.
    ASSERT_TRUE(WaitServing([&] {
        return entry(0)->status.load() == StatusDownloading && entry(0)->bytesDone.load() > 0 &&
               entry(1)->status.load() == StatusDownloading &&
               entry(1)->progressKind.load() == ProgressCounts && entry(3)->encoderPid.load() > 0 &&
               writer.readerArrived();
    }));
    const std::string converting = OutputPath(entry(3));
    ASSERT_FALSE(converting.empty());
    const int encoder = entry(3)->encoderPid.load();
    // Redraw count before closing; it must not grow afterwards.
    const int redrawsAtClose = display.updates;

    context.appClosing.store(1);
    EndAllJobs(context);

    for (int i = 0; i < entryCount(); ++i)
        EXPECT_FALSE(WorkerActive(entry(i)->worker)) << "row " << i;
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_EQ(entry(1)->status.load(), StatusCancelled);
    EXPECT_EQ(entry(2)->status.load(), StatusCancelledNotFound); // finished before: untouched
    EXPECT_EQ(entry(3)->status.load(), StatusCancelled);
    EXPECT_FALSE(std::filesystem::exists(converting));
    // Signal 0 only probes the process id, so failure means the encoder is no longer there.
    EXPECT_NE(::kill(encoder, 0), 0); // the encoder is gone
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    // Once closing, no redraw reached the window.
    EXPECT_EQ(display.updates, redrawsAtClose);
}

TEST_F(ShutdownTest, ServesAWorkerThatWaitsInABridgeCall) {
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("slow-2").c_str()).row, 0);
    // No event loop runs: the worker soon waits in a bridge call that only the wait can serve.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(WorkerActive(entry(0)->worker));
    context.appClosing.store(1);
    EndAllJobs(context);
    EXPECT_FALSE(WorkerActive(entry(0)->worker));
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

TEST_F(ShutdownTest, DeletesNoOutputThatNoRunOfThisSessionChose) {
    // Entries that no run of this session worked: whatever their status and output path say,
    // the files they name (here finished videos of other entries) stay.
    const EntryStatus statuses[] = {StatusStarting, StatusGetVideoInfo, StatusDownloading,
                                    StatusNotFound, StatusConverting,   StatusOk,
                                    StatusConversionError};
    std::vector<std::string> outputs;
    for (EntryStatus status : statuses) {
        // The row the entry should land on is the number of entries added so far.
        const int row = static_cast<int>(outputs.size());
        outputs.push_back(
            sandbox.write("Download/video" + std::to_string(outputs.size()) + ".mp3", "finished"));
        OwnedVideoEntry e(NewVideoEntry("http://www.youtube.com/watch?v=x"));
        e->status.store(status);
        SetEntryOutputPath(e.get(), outputs.back().c_str());
        ASSERT_EQ(AppendEntry(context.entryList.get(), &display, &context.listLock, e.get()), row);
        // Ownership passes to the list only after the append is confirmed; on a failed assert the
        // owner still frees the entry.
        e.release();
    }
    context.appClosing.store(1);
    EndAllJobs(context);
    // Every unfinished status, including StatusNotFound, becomes StatusCancelled, while StatusOk
    // and StatusConversionError are kept.
    const EntryStatus expected[] = {StatusCancelled,      StatusCancelled, StatusCancelled,
                                    StatusCancelled,      StatusCancelled, StatusOk,
                                    StatusConversionError};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(entry(static_cast<int>(i))->status.load(), expected[i]) << "row " << i;
        EXPECT_TRUE(std::filesystem::exists(outputs[i])) << "row " << i;
    }
}

TEST_F(ShutdownTest, AResumedEntryKeepsTheFinishedFileOfAnotherEntryThatTookItsName) {
    // A's conversion fails (no encoder), so the name it chose is free again.
    char encoder[sizeof context.encoderPath];
    StrCopyN(encoder, context.encoderPath, sizeof encoder);
    // A missing encoder makes A fail at conversion after choosing its output name; the real path
    // is saved in encoder and restored.
    StrCopyN(context.encoderPath, sandbox.path("no-encoder").c_str(), sizeof context.encoderPath);
    ASSERT_EQ(AddWatchEntry(context, FakeSite::watchUrl("slow-a").c_str()).row, 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    ASSERT_EQ(entry(0)->status.load(), StatusConversionError);
    const std::string name = OutputPath(entry(0));
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(std::filesystem::exists(name));

    // B, a local file with A's title, ends OK under that very name.
    StrCopyN(context.encoderPath, encoder, sizeof context.encoderPath);
    // A source named after A's title makes B choose the same output name, which is checked below.
    const std::string source = sandbox.path(Title(entry(0)) + ".wav");
    int exitCode = -1;
    ASSERT_TRUE(RunHiddenAndWait({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                  "sine=frequency=440:duration=1", source},
                                 &exitCode));
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(AddLocalEntry(context, source.c_str()), 1);
    ASSERT_TRUE(WaitUntilIdle(1));
    ASSERT_EQ(entry(1)->status.load(), StatusOk);
    ASSERT_EQ(OutputPath(entry(1)), name);

    // A is resumed; the program ends while A downloads again.
    ASSERT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitServing([&] {
        return entry(0)->status.load() == StatusDownloading && entry(0)->bytesDone.load() > 0;
    }));
    context.appClosing.store(1);
    EndAllJobs(context);
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_TRUE(IsMediaFile(name));
}

TEST_F(ShutdownTest, CallbacksLeaveWindowAndEntryAloneOnceClosing) {
    OwnedVideoEntry e(NewVideoEntry("http://www.youtube.com/watch?v=x"));
    ASSERT_EQ(AppendEntry(context.entryList.get(), &display, &context.listLock, e.get()), 0);
    VideoEntry* added = e.release();
    // As its run would have set them.
    added->jobContext = &context;
    added->worker.context = added;
    context.appClosing.store(1);
    const int redraws = display.updates;
    RefreshEntryRow(added);
    OnJobDone(&added->worker);
    ProgressInfo info{};
    info.phase = PhaseReceiving;
    info.bytesDone = 5000;
    info.totalBytes = 10000;
    info.context = added;
    added->cancel.store(1);
    // Although the entry's cancel flag is set, the callback returns 0, leaves info.cancel at 0 and
    // copies none of the progress into the entry.
    EXPECT_EQ(DownloadProgress(&info), 0);
    EXPECT_EQ(display.updates, redraws);
    EXPECT_TRUE(events.busy.empty());
    EXPECT_TRUE(events.ended.empty());
    EXPECT_EQ(added->bytesDone.load(), 0);
    EXPECT_EQ(added->progressKind.load(), ProgressNone);
    EXPECT_EQ(info.cancel, 0);
}

} // namespace
