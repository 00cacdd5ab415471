// Segmented streams (HLS and DASH) made with ffmpeg, read by the real yt-dlp through the fake
// site and fetched by the segment transfer into the real encoder: whole results, failures that
// name their segment, and a Stop and Resume that fetch no finished segment again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "JobsFixture.h"
#include "common/MediaProbe.h"
#include "common/FakeSite.h"
#include "jobs/DownloadJob.h"
#include "jobs/FailureReasons.h"
#include "jobs/SegmentResume.h"
#include "site/SegmentList.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

class SegmentedJobTest : public JobsTest {
protected:
    SegmentedJobTest() : proxy_(site.proxy()) {}

    void SetUp() override {
        JobsTest::SetUp();
        const std::string extractor = FindProgram("yt-dlp");
        if (extractor.empty()) GTEST_SKIP() << "yt-dlp is not installed";
        StrCopyN(context.extractorPath, extractor.c_str(), ProgramPathBufferSize);
        // What is fetched is kept as it is: the result holds the stream's own picture and sound.
        context.settings.preset = static_cast<std::int16_t>(PresetTable[FindPreset("mkv")].id);
    }

    int Add(const std::string& path) {
        const AddOutcome added = AddWatchEntry(context, FakeSite::todayUrl(path).c_str());
        EXPECT_EQ(added.kind, AddOutcome::Added);
        return added.row;
    }

    // Requests so far for addresses that hold part, by address.
    std::map<std::string, int> RequestsFor(const std::string& part) const {
        std::map<std::string, int> counts;
        for (const std::string& line : site.requests()) {
            const std::size_t start = line.find(' ') + 1;
            const std::string address = line.substr(start, line.find(' ', start) - start);
            if (address.find(part) != std::string::npos) ++counts[address];
        }
        return counts;
    }

    // Stops the entry once its working file holds a piece (its resume file says so) and waits
    // until the run has ended; the working file's path, empty when that never came.
    std::string StopOnceAPieceIsIn(int at) {
        std::string working;
        const bool came = WaitServing(
            [&] {
                for (const std::string& name : WorkingFiles()) {
                    SegmentResumeState state;
                    const std::string path = tempFolder() + "/" + name;
                    if (name.size() > 5 && name.substr(name.size() - 5) == ".part" &&
                        ReadSegmentResume(path, &state) && state.piecesDone >= 1) {
                        working = path;
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(60));
        EXPECT_TRUE(came);
        EXPECT_TRUE(StopDownload(context, at));
        EXPECT_TRUE(WaitUntilAllIdle());
        EXPECT_EQ(entry(at)->status.load(), StatusCancelled);
        return came ? working : std::string();
    }

    std::vector<std::string> WorkingFiles() const {
        std::vector<std::string> names;
        for (const std::string& name : FilesIn(tempFolder()))
            if (name.rfind("seg", 0) == 0) names.push_back(name);
        return names;
    }

    FakeSite site;

private:
    ScopedProxy proxy_;
};

TEST_F(SegmentedJobTest, EveryKindOfStreamBecomesAWholeFile) {
    const struct {
        const char* path;
        const char* title;
    } rows[] = {
        {"/hls/plain/index.m3u8", "index"},
        // Encrypted with AES-128: the key fetched once, every segment decrypted.
        {"/hls/aes/index.m3u8", "index"},
        // Fragmented MP4 with its init section.
        {"/hls/fmp4/index.m3u8", "index"},
        // Picture and sound apart, each a list of pieces, joined by the one conversion.
        {"/dash/dash/manifest.mpd", "manifest"},
        // The sound in an audio group of its own, fetched beside the picture.
        {"/hls/groups/master.m3u8", "master"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const int at = Add(row.path);
        ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(90)));
        EXPECT_EQ(entry(at)->status.load(), StatusOk) << Reason(entry(at));
        EXPECT_EQ(Title(entry(at)), row.title);
        const Probed probed = Probe(OutputPath(entry(at)));
        EXPECT_TRUE(probed.picture);
        EXPECT_TRUE(probed.sound);
        // The streams last three seconds.
        EXPECT_NEAR(probed.seconds, 3.0, 0.3);
        // The counts went all the way.
        EXPECT_GT(entry(at)->totalBytes.load(), 0);
        EXPECT_EQ(entry(at)->bytesDone.load(), entry(at)->totalBytes.load());
    }
    // Once whole, nothing of the transfer stays behind.
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    // Every piece once, the key once.
    const std::map<std::string, int> encrypted = RequestsFor("/hls/aes/s");
    EXPECT_EQ(encrypted.size(), 4u);
    for (const auto& [address, count] : encrypted) EXPECT_EQ(count, 1) << address;
    EXPECT_EQ(RequestsFor("/dash/dash/chunk-stream1-00003.m4s").begin()->second, 1);
}

TEST_F(SegmentedJobTest, AStreamThatCannotBeFetchedSaysWhy) {
    const struct {
        const char* path;
        const char* reason;
    } rows[] = {
        // Tried three times, then the entry fails naming the segment.
        {"/hls/missing/index.m3u8", "Segment 2 of 3 could not be fetched: HTTP 404"},
        {"/hls/live/index.m3u8", LiveStreamReason},
        {"/hls/badkey/index.m3u8",
         "The key of segment 1 of 3 could not be fetched: the key is 20 bytes long instead of 16"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const int at = Add(row.path);
        ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(90)));
        EXPECT_EQ(entry(at)->status.load(), StatusCancelledNotFound);
        EXPECT_EQ(Reason(entry(at)), row.reason);
        EXPECT_EQ(OutputPath(entry(at)), "");
    }
    EXPECT_EQ(RequestsFor("/hls/missing/seg1.ts").begin()->second, 3);
    EXPECT_TRUE(FilesIn(destFolder()).empty());
    // Only the stream that got a segment before its failure keeps it, for a Resume.
    EXPECT_EQ(WorkingFiles().size(), 2u);
}

// Plans the real extractor does not make here, from the stand-in: a segmented picture beside a
// plain sound file, and a manifest that names a local file.
TEST_F(SegmentedJobTest, MixedAndHostilePlans) {
    StrCopyN(context.extractorPath, FakeSite::standInExtractor().c_str(), ProgramPathBufferSize);
    const int mixed = Add("/hlsfile");
    const int local = Add("/localdash");
    ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(90)));
    EXPECT_EQ(entry(mixed)->status.load(), StatusOk) << Reason(entry(mixed));
    const Probed probed = Probe(OutputPath(entry(mixed)));
    EXPECT_TRUE(probed.picture);
    EXPECT_TRUE(probed.sound);
    EXPECT_EQ(entry(local)->status.load(), StatusCancelledNotFound);
    const std::string reason = Reason(entry(local));
    EXPECT_EQ(reason.rfind("Segment 2 of 2 could not be fetched: ", 0), 0u) << reason;
    EXPECT_NE(reason.find("file"), std::string::npos) << reason;
    EXPECT_TRUE(FilesIn(destFolder()).size() == 1u);
}

TEST_F(SegmentedJobTest, StopAndResumeFetchNoFinishedSegmentAgain) {
    const int at = Add("/hls/slow/index.m3u8");
    const std::string working = StopOnceAPieceIsIn(at);
    ASSERT_FALSE(working.empty());
    SegmentResumeState stopped;
    ASSERT_TRUE(ReadSegmentResume(working, &stopped));
    ASSERT_LT(stopped.piecesDone, stopped.pieceCount);
    EXPECT_EQ(fs::file_size(working), static_cast<std::uintmax_t>(stopped.bytesDone));

    ASSERT_TRUE(ResumeDownload(context, at));
    ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(90)));
    ASSERT_EQ(entry(at)->status.load(), StatusOk) << Reason(entry(at));
    EXPECT_EQ(Reason(entry(at)), "");
    EXPECT_NEAR(Probe(OutputPath(entry(at))).seconds, 6.0, 0.3);
    const std::map<std::string, int> requests = RequestsFor("/hls/slow/seg");
    ASSERT_EQ(requests.size(), 6u);
    for (const auto& [address, count] : requests) {
        const int number = std::stoi(address.substr(address.rfind("seg") + 3));
        // What the file held at the Stop was never asked for again; only pieces cut off by it.
        EXPECT_EQ(count, number < static_cast<int>(stopped.piecesDone) ? 1 : count) << address;
        EXPECT_LE(count, 2) << address;
    }
    EXPECT_TRUE(WorkingFiles().empty());
}

TEST_F(SegmentedJobTest, ADamagedResumeFileStartsOverAndSaysSo) {
    const int at = Add("/hls/slow/index.m3u8");
    ASSERT_FALSE(StopOnceAPieceIsIn(at).empty());
    int damaged = 0;
    for (const std::string& name : WorkingFiles())
        if (name.find(".segments") != std::string::npos) {
            std::ofstream(tempFolder() + "/" + name) << "vidferry-segments 1 6 zz";
            ++damaged;
        }
    ASSERT_EQ(damaged, 1);
    ASSERT_TRUE(ResumeDownload(context, at));
    ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(90)));
    ASSERT_EQ(entry(at)->status.load(), StatusOk) << Reason(entry(at));
    EXPECT_EQ(Reason(entry(at)), SegmentsStartedOverNote);
    EXPECT_NEAR(Probe(OutputPath(entry(at))).seconds, 6.0, 0.3);
    EXPECT_GE(RequestsFor("/hls/slow/seg0.ts").begin()->second, 2);
}

} // namespace
