// Every shape of stream plan through the real transfer against the fake site and the real
// FFmpeg: one file, a picture and a sound apart, sound alone, ranges, an expired address, and
// lists of videos (read whole or left unread), with the stand-in extractor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "JobsFixture.h"
#include "common/FakeSite.h"
#include "common/MediaProbe.h"
#include "jobs/DownloadJob.h"
#include "jobs/FailureReasons.h"
#include "support/ChildProcess.h"

namespace {

// Answers the question about a list as told and records it.
class ListEvents : public RecordingEvents {
public:
    bool addWholeList(const VideoEntry*, int count, bool more) override {
        asked.push_back({count, more});
        return answer;
    }
    void listItemAdded(const VideoEntry* entry, const VideoEntry* item) override {
        added.push_back({entry, item});
    }
    bool answer = true;
    std::vector<std::pair<int, bool>> asked;
    std::vector<std::pair<const VideoEntry*, const VideoEntry*>> added;
};

class StreamPlanJobTest : public JobsTest {
protected:
    StreamPlanJobTest() : proxy_(site.proxy()) {}

    void SetUp() override {
        JobsTest::SetUp();
        context.events = &listEvents;
        StrCopyN(context.extractorPath, FakeSite::standInExtractor().c_str(),
                 ProgramPathBufferSize);
        ::setenv("FAKE_EXTRACTOR_LOG", extractorLog().c_str(), 1);
    }

    void TearDown() override {
        JobsTest::TearDown();
        ::unsetenv("FAKE_EXTRACTOR_LOG");
    }

    std::string extractorLog() const { return sandbox.path("extractor.log"); }

    void usePreset(const char* name) {
        context.settings.preset = static_cast<std::int16_t>(PresetTable[FindPreset(name)].id);
    }

    // Adds the stand-in's address for word and waits until every entry has ended.
    void Run(const std::string& word) {
        ASSERT_EQ(AddWatchEntry(context, FakeSite::todayUrl("/" + word).c_str()).kind,
                  AddOutcome::Added);
        ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(90)));
    }

    int Requested(const std::string& part) const {
        const auto lines = site.requests();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }

    void ExpectWhole(int row, const std::string& title, bool picture) {
        SCOPED_TRACE(title);
        EXPECT_EQ(entry(row)->status.load(), StatusOk) << Reason(entry(row));
        EXPECT_EQ(Title(entry(row)), title);
        const Probed probed = Probe(OutputPath(entry(row)));
        EXPECT_EQ(probed.picture, picture);
        EXPECT_TRUE(probed.sound);
        // The clips last two seconds.
        EXPECT_NEAR(probed.seconds, 2.0, 0.2);
    }

    FakeSite site;
    ListEvents listEvents;

private:
    ScopedProxy proxy_;
};

struct ShapeRow {
    const char* word;
    const char* preset;
    const char* title;
    bool picture;
};

TEST_F(StreamPlanJobTest, EveryShapeOfOneVideoBecomesAWholeFile) {
    const ShapeRow rows[] = {
        // Picture and sound apart, both only for the agent the extractor names; copied as they are.
        {"pair", "mp4-480", "Stand-in Pair", true},
        // The same through a classic preset: both inputs, mapped.
        {"pair", "avi-160", "Stand-in Pair", true},
        // A sound preset takes only the sound of the pair.
        {"pair", "mp3-128", "Stand-in Pair", false},
        {"chunked", "mkv", "Stand-in Chunked", true},
        {"expired", "mp4-480", "Stand-in Expiring", true},
        {"revoked", "mp4-480", "Stand-in Expiring", true},
        // A page of sound alone with a video preset gives the sound in the preset's container.
        {"soundonly", "mp4-720", "Stand-in Podcast", false},
        {"soundonly", "mp3-128", "Stand-in Podcast", false},
        {"soundonly", "avi-160", "Stand-in Podcast", false},
        {"good", "mp4-480", "Stand-in Video", true},
    };
    for (const ShapeRow& row : rows) {
        SCOPED_TRACE(std::string(row.word) + " " + row.preset);
        usePreset(row.preset);
        const int at = entryCount();
        Run(row.word);
        ExpectWhole(at, row.title, row.picture);
        // The counts went all the way, over both files of a pair.
        EXPECT_GT(entry(at)->totalBytes.load(), 0);
        EXPECT_EQ(entry(at)->bytesDone.load(), entry(at)->totalBytes.load());
    }
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    // A pair's two halves went with the extractor's agent, the one the site demands.
    EXPECT_GE(Requested("/parts/guarded/picture.mp4 StandIn/1.0"), 3);
    EXPECT_GE(Requested("/parts/guarded/sound.m4a StandIn/1.0"), 3);
    // In ranges of the size the extractor named, until a short one ended the file.
    EXPECT_EQ(Requested("picture.mp4 StandIn/1.0 bytes=0-19999"), 1);
    EXPECT_EQ(Requested("picture.mp4 StandIn/1.0 bytes=20000-39999"), 1);
    // An address past its expire= time is renewed before use; one refused early (403) once
    // refused: each time the extractor is asked for the same streams again.
    EXPECT_EQ(Requested("/parts/expired/picture.mp4"), 3);
    EXPECT_EQ(Requested("revoked=1"), 1);
    const std::string asked = Sandbox::read(extractorLog());
    std::size_t again = 0;
    for (std::size_t at = 0; (at = asked.find("-f\nv120+a96\n", at)) != std::string::npos; ++at)
        ++again;
    EXPECT_EQ(again, 2u) << asked;
    // A sound-only page's result with a video preset says that it holds no picture.
    EXPECT_EQ(Reason(entry(6)), SoundOnlyNote);
    EXPECT_EQ(Reason(entry(7)), "");
    EXPECT_EQ(Reason(entry(8)), SoundOnlyNote);
}

// A stream without a Content-Length whose header declares no length is judged by the length
// the extractor gave: whole, it converts; cut, the run fails with its reason.
TEST_F(StreamPlanJobTest, StreamsWithoutAnyLengthAreJudgedByTheExtractorsFigure) {
    usePreset("mkv");
    Run("lengthless");
    ExpectWhole(0, "Stand-in Lengthless", true);
    Run("cutlengthless");
    EXPECT_EQ(entry(1)->status.load(), StatusCancelledNotFound);
    const std::string reason = Reason(entry(1));
    EXPECT_EQ(reason.rfind("The stream ended early: ", 0), 0u) << reason;
    EXPECT_TRUE(reason.ends_with(" of 2 seconds")) << reason;
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
    EXPECT_EQ(FilesIn(destFolder()).size(), 1u);
}

// The stand-in's items are named so; a name ending in a digit would gain the old rule's mark.
const char* const Numbers[] = {"One", "Two", "Three"};

// Kept, a pair stopped halfway continues each half from its own first missing byte (a half
// that had arrived whole is not asked for again), and the result is whole.
TEST_F(StreamPlanJobTest, AStoppedPairContinuesBothHalves) {
    context.keepDownloads = true;
    usePreset("mp4-480");
    ASSERT_EQ(AddWatchEntry(context, FakeSite::todayUrl("/slowpair").c_str()).kind,
              AddOutcome::Added);
    VideoEntry* pair = entry(0);
    ASSERT_TRUE(WaitServing(
        [&] {
            // The total is known once both halves' are.
            const std::int64_t total = pair->totalBytes.load();
            return pair->status.load() == StatusDownloading && total > 0 &&
                   pair->bytesDone.load() * 2 >= total;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(StopDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    ASSERT_EQ(pair->status.load(), StatusCancelled);
    const KeptDownload kept = CopyKeptDownload(pair);
    std::int64_t sizes[2] = {};
    for (int half = 0; half < 2; ++half) {
        const KeptFile& file = kept.files[half];
        ASSERT_TRUE(IsKeptDownloadName(file.name)) << file.name;
        sizes[half] = static_cast<std::int64_t>(
            std::filesystem::file_size(tempFolder() + "/" + file.name));
        EXPECT_LE(sizes[half], file.length);
    }
    // Half of the bytes had arrived; one half may not have written its first chunk yet.
    EXPECT_GT(sizes[KeptPicture] + sizes[KeptSound], 0);
    EXPECT_LT(sizes[KeptPicture] + sizes[KeptSound],
              kept.files[KeptPicture].length + kept.files[KeptSound].length);

    ASSERT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    ExpectWhole(0, "Stand-in Slow Pair", true);
    const char* parts[2] = {"slow/picture.mp4 ", "slow/sound.m4a "};
    for (int half = 0; half < 2; ++half) {
        SCOPED_TRACE(parts[half]);
        const std::int64_t length = kept.files[half].length;
        EXPECT_EQ(Requested(parts[half]), sizes[half] < length ? 2 : 1);
        // A part continues from its end; an empty one is fetched whole, without a range.
        EXPECT_EQ(Requested(std::string(parts[half]) + "StandIn/1.0 bytes="),
                  sizes[half] > 0 && sizes[half] < length ? 1 : 0);
        if (sizes[half] > 0 && sizes[half] < length) {
            EXPECT_EQ(Requested(std::string(parts[half]) + "StandIn/1.0 bytes=" +
                                std::to_string(sizes[half]) + "-"),
                      1);
        }
        EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(
                      tempFolder() + "/" + kept.files[half].name)),
                  length);
    }
}

TEST_F(StreamPlanJobTest, AListAddsOneEntryPerVideoAfterItsOwn) {
    usePreset("mp4-480");
    Run("flatlist");
    ASSERT_EQ(listEvents.asked, (std::vector<std::pair<int, bool>>{{3, false}}));
    ASSERT_EQ(entryCount(), 3);
    for (int row = 0; row < 3; ++row)
        ExpectWhole(row, std::string("Stand-in Item ") + Numbers[row], true);
    // Each unread item was asked for by its own address when its turn came.
    const std::string asked = Sandbox::read(extractorLog());
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(asked.find("--\n" + FakeSite::todayUrl("/item-") + std::to_string(n) + "\n"),
                  std::string::npos)
            << asked;
    ASSERT_EQ(listEvents.added.size(), 2u);
    EXPECT_EQ(listEvents.added[0].first, entry(0));
    EXPECT_EQ(listEvents.added[1].second, entry(2));

    // Videos read whole come with their plan; one of them is a pair.
    Run("fulllist");
    ASSERT_EQ(entryCount(), 5);
    ExpectWhole(3, "Stand-in Part One", true);
    ExpectWhole(4, "Stand-in Part Two", true);
    // Resumed (as after a Stop), the second is found again in its list's answer by its id.
    std::filesystem::remove(extractorLog());
    entry(4)->status.store(StatusCancelled);
    ASSERT_TRUE(ResumeDownload(context, 4));
    ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(90)));
    ExpectWhole(4, "Stand-in Part Two", true);
    EXPECT_NE(Sandbox::read(extractorLog()).find(FakeSite::todayUrl("/fulllist")),
              std::string::npos);
    EXPECT_EQ(listEvents.asked.size(), 2u);
}

TEST_F(StreamPlanJobTest, ListsThatCannotBeTaken) {
    // A list that names itself: the other items still come, that one fails with its reason.
    Run("selflist");
    ASSERT_EQ(entryCount(), 2);
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_EQ(entry(1)->status.load(), StatusCancelledNotFound);
    EXPECT_EQ(Reason(entry(1)), "the item is the list itself");
    EXPECT_EQ(Title(entry(1)), "Stand-in Self Again");

    // Said no to: the address's entry is cancelled and says why; nothing else is added.
    listEvents.answer = false;
    std::filesystem::remove(extractorLog());
    Run("flatlist");
    ASSERT_EQ(entryCount(), 3);
    EXPECT_EQ(entry(2)->status.load(), StatusCancelled);
    EXPECT_EQ(Reason(entry(2)), "the address holds 3 videos");
    EXPECT_EQ(Sandbox::read(extractorLog()).find("/item-"), std::string::npos);
    EXPECT_TRUE(FilesIn(tempFolder()).empty());
}

} // namespace
