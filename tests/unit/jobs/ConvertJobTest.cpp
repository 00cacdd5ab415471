#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "JobsFixture.h"
#include "jobs/ConvertJob.h"

namespace {

TEST(BuildFilterPairTest, WritesOnePairWithLowerAndUpperCasePatterns) {
    struct Row {
        const char* description;
        const char* extensions;
        const char* expected;
    };
    const Row rows[] = {
        {"DVD Files", "vob", "DVD Files (*.vob)|*.VOB|"},
        {"Real Media Files", "rm ra rv", "Real Media Files (*.rm;*.ra;*.rv)|*.RM;*.RA;*.RV|"},
        {"Mixed", "Avi, wmV ,,mp3", "Mixed (*.avi;*.wmv;*.mp3)|*.AVI;*.WMV;*.MP3|"},
        {"Nothing", "", "Nothing ()||"},
        {"Blanks only", "  , ", "Blanks only ()||"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        char buffer[LocalFilesFilterSize];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(
            BuildFilterPair(buffer, LocalFilesFilterCapacity, row.description, row.extensions), 1);
        EXPECT_STREQ(buffer, row.expected);
    }
}

TEST(BuildFilterPairTest, EveryAppendIsBoundedByTheCapacity) {
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    BuildFilterPair(buffer, 12, "Video Files", "avi wmv");
    // At most capacity - 2 characters, and nothing written past the capacity.
    EXPECT_STREQ(buffer, "Video File");
    EXPECT_EQ(buffer[12], 'x');
}

TEST(BuildFilterPairTest, TheLocalFilesFilterIsTheFivePairs) {
    char buffer[LocalFilesFilterSize];
    BuildLocalFilesFilter(buffer);
    const std::string expected =
        "Video Files "
        "(*.avi;*.wmv;*.flv;*.mpg;*.mpeg;*.vob;*.asf)|*.AVI;*.WMV;*.FLV;*.MPG;*.MPEG;*.VOB;*.ASF|"
        "Windows Media Files (*.asf;*.wma;*.wmv)|*.ASF;*.WMA;*.WMV|"
        "DVD Files (*.vob)|*.VOB|"
        "Audio Files (*.wav;*.wma;*.mpa;*.mp2;*.mp3)|*.WAV;*.WMA;*.MPA;*.MP2;*.MP3|"
        "Real Media Files (*.rm;*.ra;*.rv)|*.RM;*.RA;*.RV|";
    EXPECT_EQ(std::strlen(buffer), 305u);
    EXPECT_EQ(std::string(buffer), expected);
}

class ConvertJobTest : public JobsTest {
protected:
    // A short real media file made by the encoder itself.
    std::string MakeMedia(const std::string& name, bool video) {
        const std::string path = sandbox.path(name);
        std::vector<std::string> arguments = {
            "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1"};
        if (video) {
            for (const char* argument :
                 {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=1"})
                arguments.emplace_back(argument);
        }
        // The container follows the name; a name without extension gets WAV.
        if (std::filesystem::path(name).extension().empty()) {
            arguments.emplace_back("-f");
            arguments.emplace_back("wav");
        }
        arguments.push_back(path);
        int exitCode = -1;
        if (!RunHiddenAndWait(arguments, &exitCode) || exitCode != 0)
            ADD_FAILURE() << "cannot make " << path;
        return path;
    }
};

TEST_F(ConvertJobTest, LocalFilesConvertInParallelAndAMissingOneFails) {
    const std::vector<std::string> sources = {
        MakeMedia("first clip.avi", true), MakeMedia("second.wav", false),
        MakeMedia("third.flv", true), sandbox.path("missing.avi")};
    int mostConvertingAtOnce = 0;
    view.onUpdate = [&](int, VideoEntry*) {
        int converting = 0;
        for (int i = 0; i < entryCount(); ++i)
            converting += entry(i)->status.load() == StatusConverting ? 1 : 0;
        mostConvertingAtOnce = std::max(mostConvertingAtOnce, converting);
    };
    for (const std::string& source : sources) ASSERT_EQ(AddLocalEntry(source.c_str()), 1);
    ASSERT_EQ(entryCount(), 4);
    // Every job started at once: each waits for its first bridge call, which nobody served yet.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(WorkerActive(entry(i)->worker)) << "row " << i;
    EXPECT_EQ(busy, (std::vector<bool>{true, true, true, true}));
    ASSERT_TRUE(WaitUntilAllIdle());

    EXPECT_GE(mostConvertingAtOnce, 3);
    const char* titles[] = {"first clip", "second", "third", "missing"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(entry(i)->sourceKind, SourceLocalFile);
        EXPECT_EQ(entry(i)->source, sources[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Title(entry(i)), titles[i]);
        const auto& shown = view.shown[i];
        EXPECT_EQ(shown.front(), "Starting");
        // A local file never shows a transfer.
        EXPECT_EQ(std::find_if(shown.begin(), shown.end(),
                               [](const std::string& text) {
                                   return text.rfind("Get Video Info", 0) == 0 ||
                                          text.rfind("Downloading", 0) == 0;
                               }),
                  shown.end());
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(entry(i)->status.load(), StatusOk);
        EXPECT_EQ(view.shown[i].back(), "OK");
        const std::string output = OutputPath(entry(i));
        EXPECT_EQ(output, destFolder() + "/" + titles[i] + ".mp3");
        EXPECT_TRUE(IsMediaFile(output));
        // The source is read where it is and left alone.
        EXPECT_TRUE(std::filesystem::exists(sources[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(entry(3)->status.load(), StatusConversionError);
    EXPECT_EQ(view.shown[3].back(), "Conversion Error");
    EXPECT_FALSE(std::filesystem::exists(OutputPath(entry(3))));
    EXPECT_FALSE(busy.back());
}

TEST_F(ConvertJobTest, SameBaseNameGetsDifferentOutputs) {
    const std::string a = MakeMedia("clip.avi", true);
    const std::string b = MakeMedia("clip.wav", false);
    const std::string c = MakeMedia("clip", false); // no dot: the whole name is the base name
    ASSERT_EQ(AddLocalEntry(a.c_str()), 1);
    ASSERT_EQ(AddLocalEntry(b.c_str()), 1);
    ASSERT_TRUE(WaitUntilAllIdle());
    ASSERT_EQ(AddLocalEntry(c.c_str()), 1);
    ASSERT_TRUE(WaitUntilAllIdle());
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entry(i)->status.load(), StatusOk);
        EXPECT_EQ(Title(entry(i)), "clip");
        names.push_back(std::filesystem::path(OutputPath(entry(i))).filename().string());
    }
    std::sort(names.begin(), names.begin() + 2);
    EXPECT_EQ(names, (std::vector<std::string>{"clip(1).mp3", "clip.mp3", "clip(2).mp3"}));
}

TEST_F(ConvertJobTest, TheRunUsesTheFoldersAsTheyWereWhenItStarted) {
    const std::string source = MakeMedia("song.wav", false);
    const std::string later = sandbox.path("Elsewhere");
    std::filesystem::create_directories(later);
    bool changed = false;
    view.onUpdate = [&](int, VideoEntry* e) {
        // The settings change while the job is converting.
        if (!changed && e->status.load() == StatusConverting) {
            StrCopyN(state.settings.destFolder, later.c_str(), PathBufferSize);
            changed = true;
        }
    };
    ASSERT_EQ(AddLocalEntry(source.c_str()), 1);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_TRUE(changed);
    EXPECT_EQ(OutputPath(entry(0)), destFolder() + "/song.mp3");
    EXPECT_TRUE(FilesIn(later).empty());
}

} // namespace
