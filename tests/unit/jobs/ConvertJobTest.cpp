#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "JobsFixture.h"
#include "common/IdleFifoWriter.h"
#include "convert/OutputName.h"
#include "entries/DeleteEntries.h"
#include "entries/StatusCell.h"
#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "support/FixedTexts.h"
#include "support/Strings.h"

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
    std::string MakeMedia(const std::string& name, bool video, const std::string& seconds = "1") {
        const std::string path = sandbox.path(name);
        std::vector<std::string> arguments = {"ffmpeg", "-v",    "error",
                                              "-y",     "-f",    "lavfi",
                                              "-i",     "sine=frequency=440:duration=" + seconds};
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

// Counts, every few milliseconds on a thread of its own, the encoder processes that are children
// of this process, and keeps the highest count seen. Only this process's children are looked at
// (each thread's list in /proc), not every process of the machine: a scan of all of /proc every
// few milliseconds took processor time from the encoders it watched.
class EncoderCounter {
public:
    EncoderCounter()
        : thread_([this] {
              while (!stop_.load()) {
                  most_.store(std::max(most_.load(), Count()));
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~EncoderCounter() {
        stop_.store(true);
        thread_.join();
    }
    int most() const { return most_.load(); }

private:
    // An encoder as its /proc/<pid>/stat names it: its pid and its start time, so that a pid
    // given to another process meanwhile is not taken for it.
    struct Encoder {
        std::string pid;
        std::string started;
        bool operator==(const Encoder&) const = default;
    };

    // Only an encoder ("pid (ffmpeg) state ... starttime", field 22; the name holds no blank).
    // One that has ended but is not yet reaped still counts: its slot is not given back before.
    static std::optional<Encoder> EncoderAt(const std::string& pid) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string field;
        std::vector<std::string> fields;
        while (fields.size() < 22 && stat >> field) fields.push_back(field);
        if (fields.size() < 22 || fields[1] != "(ffmpeg)") return std::nullopt;
        return Encoder{pid, fields[21]};
    }

    // The lists are read one thread after another, so one scan alone may see an encoder that
    // ended before a later one started. Those found are therefore looked at again after the
    // scan: each still there was alive from its first look to its second, so all of them were
    // alive together when the scan ended. The count never exceeds what really ran at once.
    static int Count() {
        std::vector<Encoder> seen;
        DIR* tasks = ::opendir("/proc/self/task");
        if (tasks == nullptr) return 0;
        while (const dirent* task = ::readdir(tasks)) {
            if (task->d_name[0] < '0' || task->d_name[0] > '9') continue;
            std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
            for (std::string child; children >> child;)
                if (const auto encoder = EncoderAt(child)) seen.push_back(*encoder);
        }
        ::closedir(tasks);
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const Encoder& e) {
            return EncoderAt(e.pid) == e;
        }));
    }

    std::atomic<bool> stop_{false};
    std::atomic<int> most_{0};
    std::thread thread_;
};

TEST_F(ConvertJobTest, AHundredFilesAddedAtOnceNeverRunMoreThanTheLimit) {
    constexpr int files = 100;
    constexpr int limit = 2;
    context.queue.setLimits(limit, DefaultTransferLimit);
    // A tenth of a second: what is checked is the queue, not the encoding.
    const std::string clip = MakeMedia("clip.wav", false, "0.1");
    std::vector<std::string> sources;
    for (int i = 0; i < files; ++i) {
        sources.push_back(sandbox.path("clip" + std::to_string(i) + ".wav"));
        std::filesystem::copy_file(clip, sources.back());
    }
    EncoderCounter counter;
    for (int i = 0; i < files; ++i)
        ASSERT_EQ(AddLocalEntry(context, sources[static_cast<std::size_t>(i)].c_str()), i);
    ASSERT_TRUE(WaitUntilAllIdle(std::chrono::seconds(120)));

    EXPECT_LE(counter.most(), limit);
    EXPECT_GE(counter.most(), 1);
    EXPECT_EQ(context.queue.peakRunning(JobSlot::Conversion), limit);
    int waited = 0;
    for (int i = 0; i < files; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entry(i)->status.load(), StatusOk);
        EXPECT_EQ(display.shown[i].back(), "OK");
        EXPECT_TRUE(std::filesystem::exists(OutputPath(entry(i))));
        const auto& shown = display.shown[i];
        waited += std::find(shown.begin(), shown.end(), "Waiting") != shown.end() ? 1 : 0;
    }
    EXPECT_GE(waited, files - limit);
    EXPECT_EQ(CountActiveEntries(context.entryList.get()), 0);
    EXPECT_FALSE(events.busy.back());
}

TEST_F(ConvertJobTest, StopEndsARunningEncoderAndResumeConvertsAgain) {
    const std::string source = sandbox.path("stream.wav");
    ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
    {
        IdleFifoWriter writer(source);
        ASSERT_EQ(AddLocalEntry(context, source.c_str()), 0);
        // The encoder runs and waits for data that never comes.
        ASSERT_TRUE(
            WaitServing([&] { return writer.readerArrived() && entry(0)->encoderPid.load() > 0; }));
        EXPECT_EQ(display.shown[0].back(), "Converting");
        // A FIFO is never read for its duration: no percentage, no bar.
        EXPECT_EQ(entry(0)->convertTotalUs.load(), 0);
        EXPECT_EQ(StatusBarFill(entry(0), false), -1);
        EXPECT_TRUE(StopDownload(context, 0));
        ASSERT_TRUE(WaitUntilIdle(0, std::chrono::seconds(10)));
    }
    EXPECT_EQ(entry(0)->status.load(), StatusCancelled);
    EXPECT_EQ(display.shown[0].back(), "Cancelled");
    EXPECT_EQ(entry(0)->encoderPid.load(), 0);
    EXPECT_TRUE(FilesIn(destFolder()).empty());

    // The same path now holds a real file: Resume converts it.
    std::filesystem::remove(source);
    std::filesystem::copy_file(MakeMedia("real.wav", false), source);
    EXPECT_TRUE(ResumeDownload(context, 0));
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_TRUE(IsMediaFile(OutputPath(entry(0))));
}

std::string LastShownIn(const std::map<int, std::vector<std::string>>& shown, int row) {
    const auto texts = shown.find(row);
    return texts == shown.end() || texts->second.empty() ? "" : texts->second.back();
}

// A stand-in encoder reports 4.2 s of a 10 s input and then waits: the row shows the percentage,
// the bar and the tooltip as long as it waits, and nothing of them once it has ended.
TEST_F(ConvertJobTest, AConversionShowsItsPercentageWhileTheEncoderReports) {
    StrCopyN(context.encoderPath, VIDFERRY_FAKE_ENCODER, ProgramPathBufferSize);
    const std::string hold = sandbox.path("hold");
    ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
    // A WAV header telling 10 s (1000 bytes a second, 10,000 bytes of sound); the stand-in reads
    // its orders from the lines after it.
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    const std::string header = "RIFF" + le(0, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) +
                               le(1, 2) + le(8000, 4) + le(1000, 4) + le(1, 2) + le(8, 2) + "data" +
                               le(10000, 4);
    const std::string source =
        sandbox.write("clip.wav", header + "\nprogress_us=4200000\nhold=" + hold + "\nsize=100\n");
    {
        IdleFifoWriter writer(hold);
        ASSERT_EQ(AddLocalEntry(context, source.c_str()), 0);
        ASSERT_TRUE(WaitServing([&] {
            return writer.readerArrived() && LastShownIn(display.shown, 0) == "Converting  42%";
        }));
        EXPECT_EQ(entry(0)->convertTotalUs.load(), 10000000);
        EXPECT_EQ(StatusBarFill(entry(0), false), 420);
        char tip[64] = "";
        ASSERT_GT(StatusTipText(tip, sizeof tip, entry(0), false), 0);
        EXPECT_NE(std::string(tip).find(" left"), std::string::npos) << tip;
        // The shown texts only go forward: plain first, while the duration is read.
        const auto& shown = display.shown[0];
        const auto plain = std::find(shown.begin(), shown.end(), "Converting");
        ASSERT_NE(plain, shown.end());
        EXPECT_TRUE(std::all_of(plain + 1, shown.end(), [](const std::string& text) {
            return text == "Converting  42%";
        }));
    }
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_EQ(entry(0)->status.load(), StatusOk);
    EXPECT_EQ(display.shown[0].back(), "OK");
    EXPECT_EQ(entry(0)->convertTotalUs.load(), 0);
    EXPECT_EQ(entry(0)->convertDoneUs.load(), 0);
    EXPECT_EQ(StatusBarFill(entry(0), false), -1);
}

TEST_F(ConvertJobTest, AWaitingEntryCanBeStoppedResumedAndDeleted) {
    context.queue.setLimits(1, DefaultTransferLimit);
    const std::string blocker = sandbox.path("blocker.wav");
    ASSERT_EQ(::mkfifo(blocker.c_str(), 0600), 0);
    IdleFifoWriter writer(blocker);
    const std::string song = MakeMedia("song.wav", false);
    ASSERT_EQ(AddLocalEntry(context, blocker.c_str()), 0);
    ASSERT_EQ(AddLocalEntry(context, song.c_str()), 1);
    ASSERT_TRUE(WaitServing([&] { return entry(1)->waiting.load() != 0; }));
    ASSERT_TRUE(WaitServing([&] { return display.shown[1].back() == "Waiting"; }));
    // Never stored as such: the code stays that of a starting entry.
    EXPECT_EQ(entry(1)->status.load(), StatusStarting);

    EXPECT_TRUE(StopDownload(context, 1));
    ASSERT_TRUE(WaitUntilIdle(1, std::chrono::seconds(10)));
    EXPECT_EQ(entry(1)->status.load(), StatusCancelled);
    EXPECT_EQ(display.shown[1].back(), "Cancelled");
    const auto& shown = display.shown[1];
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Converting"), shown.end());

    // Resume puts it back at the end of the queue.
    EXPECT_TRUE(ResumeDownload(context, 1));
    ASSERT_TRUE(WaitServing([&] { return entry(1)->waiting.load() != 0; }));

    // The waiting entry may go: its run leaves the queue and its worker ends first.
    const EntryDeletion waiting = CheckEntryDeletion(context.entryList.get(), 1, true);
    ASSERT_EQ(waiting.verdict, EntryDeletion::Allowed);
    EXPECT_EQ(DeleteCheckedEntry(context.entryList.get(), &display, &context.listLock, waiting,
                                 &WithdrawWaitingEntry),
              0);
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(display.removed, std::vector<int>{1});
    // The converting entry cannot be deleted.
    const EntryDeletion converting = CheckEntryDeletion(context.entryList.get(), 0, true);
    EXPECT_EQ(converting.verdict, EntryDeletion::InUse);
    EXPECT_EQ(DeleteCheckedEntry(context.entryList.get(), &display, &context.listLock, converting,
                                 &WithdrawWaitingEntry),
              -1);
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(display.removed, std::vector<int>{1});
    // Only the running conversion's working file.
    for (const std::string& name : FilesIn(destFolder()))
        EXPECT_TRUE(IsWorkingName(name.c_str())) << name;
}

TEST_F(ConvertJobTest, LocalFilesConvertInParallelAndAMissingOneFails) {
    context.queue.setLimits(3, DefaultTransferLimit);
    const std::vector<std::string> sources = {
        MakeMedia("first clip.avi", true), MakeMedia("second.wav", false),
        MakeMedia("third.flv", true), sandbox.path("missing.avi")};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(AddLocalEntry(context, sources[static_cast<std::size_t>(i)].c_str()), i);
    ASSERT_EQ(entryCount(), 4);
    // Every job started at once: each waits for its first bridge call, which nobody served yet.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(WorkerActive(entry(i)->worker)) << "row " << i;
    EXPECT_EQ(events.busy, (std::vector<bool>{true, true, true, true}));
    ASSERT_TRUE(WaitUntilAllIdle());

    // The queue's own count: a row may still read "Converting" for a moment after its run has
    // given its slot to the next one.
    EXPECT_EQ(context.queue.peakRunning(JobSlot::Conversion), 3);
    const char* titles[] = {"first clip", "second", "third", "missing"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(entry(i)->sourceKind, SourceLocalFile);
        EXPECT_EQ(entry(i)->source, sources[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Title(entry(i)), titles[i]);
        const auto& shown = display.shown[i];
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
        EXPECT_EQ(display.shown[i].back(), "OK");
        const std::string output = OutputPath(entry(i));
        EXPECT_EQ(output, destFolder() + "/" + titles[i] + ".mp3");
        EXPECT_TRUE(IsMediaFile(output));
        EXPECT_EQ(Reason(entry(i)), "");
        // The source is read where it is and left alone.
        EXPECT_TRUE(std::filesystem::exists(sources[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(entry(3)->status.load(), StatusConversionError);
    EXPECT_EQ(display.shown[3].back(), "Conversion Error");
    EXPECT_FALSE(std::filesystem::exists(OutputPath(entry(3))));
    // The encoder's own words say why.
    EXPECT_EQ(Reason(entry(3)), sources[3] + ": No such file or directory");
    EXPECT_EQ(events.encoderMissingTold, 0);
    EXPECT_FALSE(events.busy.back());
}

TEST_F(ConvertJobTest, AMissingEncoderIsTheReasonAndResumeConvertsOnceItIsThere) {
    const std::string missing = sandbox.path("no encoder here/ffmpeg");
    StrCopyN(context.encoderPath, missing.c_str(), ProgramPathBufferSize);
    const std::string source = MakeMedia("clip.wav", false);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(AddLocalEntry(context, source.c_str()), round);
        ASSERT_TRUE(WaitUntilAllIdle());
        EXPECT_EQ(entry(round)->status.load(), StatusConversionError);
        EXPECT_EQ(Reason(entry(round)), "FFmpeg is not installed (sudo apt install ffmpeg)");
        // Told at the first conversion that could not start it, not again.
        EXPECT_EQ(events.encoderMissingTold, 1);
    }
    EXPECT_TRUE(FilesIn(destFolder()).empty());

    // Installed now: the entry kept its input, and Resume converts it.
    StrCopyN(context.encoderPath, EncoderFileName, ProgramPathBufferSize);
    EXPECT_TRUE(ResumeDownload(context, 1));
    ASSERT_TRUE(WaitUntilAllIdle());
    EXPECT_EQ(entry(1)->status.load(), StatusOk);
    EXPECT_EQ(Reason(entry(1)), "");
    EXPECT_TRUE(IsMediaFile(OutputPath(entry(1))));
}

// A disk that fills while the encoder finishes the output: FFmpeg ends with 0, but the file is
// cut. A file-size limit on the encoder (SIGXFSZ ignored) fails its writes as a full disk does.
TEST_F(ConvertJobTest, AnOutputCutByAFullDiskEndsInConversionErrorAndGoes) {
    const std::string limited =
        sandbox.write("limited-ffmpeg", "#!/bin/sh\ntrap '' XFSZ\nexec prlimit --fsize=2048 -- '" +
                                            std::string(context.encoderPath) + "' \"$@\"\n");
    std::filesystem::permissions(limited, std::filesystem::perms::owner_all);
    StrCopyN(context.encoderPath, limited.c_str(), ProgramPathBufferSize);
    const std::string source = MakeMedia("long enough.wav", false);
    ASSERT_EQ(AddLocalEntry(context, source.c_str()), 0);
    ASSERT_TRUE(WaitUntilAllIdle());
    EXPECT_EQ(entry(0)->status.load(), StatusConversionError);
    EXPECT_EQ(display.shown[0].back(), "Conversion Error");
    const std::string output = destFolder() + "/long enough.mp3";
    EXPECT_EQ(OutputPath(entry(0)), output);
    EXPECT_EQ(Reason(entry(0)).rfind(
                  "Error writing trailer of " + WorkingOutputPath(output.c_str()) + ": ", 0),
              0u)
        << Reason(entry(0));
    EXPECT_TRUE(FilesIn(destFolder()).empty());
    EXPECT_EQ(events.encoderMissingTold, 0);
}

// The encoder writes under the working name, which the list file names (through the output path,
// with the status Converting) before the encoder starts; then whatever happens to the folder
// meanwhile, the entry ends honestly: OK under a free name, or failed with its reason and no file.
TEST_F(ConvertJobTest, WhatHappensToTheFolderWhileTheEncoderWritesEndsHonestly) {
    StrCopyN(context.encoderPath, VIDFERRY_FAKE_ENCODER, ProgramPathBufferSize);
    context.settings.preset = 1; // a classic preset: no probe of the input's streams
    struct Row {
        const char* name;
        std::function<void(const std::string& output)> meanwhile;
        EntryStatus status;
        const char* reasonStart;
        std::vector<std::string> files; // in the destination afterwards, "{name}" for the stem
        const char* output;             // the entry's output when OK
    };
    const std::vector<Row> rows = {
        {"nothing", [](const std::string&) {}, StatusOk, "", {"{name}.avi"}, "{name}.avi"},
        {"the working file deleted",
         [](const std::string& output) {
             std::filesystem::remove(WorkingOutputPath(output.c_str()));
         },
         StatusConversionError,
         OutputRenameReason,
         {},
         ""},
        {"a file takes the output's name",
         [](const std::string& output) { std::ofstream(output) << "not ours"; },
         StatusOk,
         "",
         {"{name}(1).avi", "{name}.avi"},
         "{name}(1).avi"},
        {"the destination folder goes",
         [this](const std::string&) { std::filesystem::remove_all(destFolder()); },
         StatusConversionError,
         "",
         {},
         ""},
    };
    const auto savesOf = [this](int row) {
        std::vector<RecordingEvents::SavedEntry> saves;
        for (const auto& saved : events.listSaves)
            if (saved.row == row) saves.push_back(saved);
        return saves;
    };
    const auto named = [](std::string file, const std::string& name) {
        return file.empty() ? file : file.replace(0, 6, name);
    };
    int row = 0;
    for (const Row& test : rows) {
        SCOPED_TRACE(test.name);
        std::filesystem::create_directories(destFolder());
        const std::string name = "clip" + std::to_string(row);
        const std::string hold = sandbox.path(name + ".hold");
        ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
        const std::string source = sandbox.write(name + ".wav", "hold=" + hold + "\nsize=100\n");
        const std::string output = destFolder() + "/" + name + ".avi";
        events.listSaves.clear();
        {
            IdleFifoWriter writer(hold);
            ASSERT_EQ(AddLocalEntry(context, source.c_str()), row);
            ASSERT_TRUE(WaitServing([&] { return writer.readerArrived(); }));
            EXPECT_EQ(FilesIn(destFolder()),
                      std::vector<std::string>{"." + name + ".avi.vidferry-part"});
            const RecordingEvents::SavedEntry saved{row, output, StatusConverting};
            EXPECT_EQ(savesOf(row), std::vector<RecordingEvents::SavedEntry>{saved});
            test.meanwhile(output);
        }
        ASSERT_TRUE(WaitUntilIdle(row));
        EXPECT_EQ(entry(row)->status.load(), test.status);
        EXPECT_EQ(Reason(entry(row)).rfind(test.reasonStart, 0), 0u) << Reason(entry(row));
        if (test.status == StatusConversionError) {
            EXPECT_FALSE(Reason(entry(row)).empty());
        }
        std::vector<std::string> expected;
        for (const std::string& file : test.files) expected.push_back(named(file, name));
        std::vector<std::string> files = std::filesystem::exists(destFolder())
                                             ? FilesIn(destFolder())
                                             : std::vector<std::string>{};
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, expected);
        if (test.status == StatusOk) {
            EXPECT_EQ(OutputPath(entry(row)), destFolder() + "/" + named(test.output, name));
            EXPECT_EQ(std::filesystem::file_size(OutputPath(entry(row))), 100u);
            // Saved at once as OK.
            ASSERT_FALSE(savesOf(row).empty());
            EXPECT_EQ(savesOf(row).back(),
                      (RecordingEvents::SavedEntry{row, OutputPath(entry(row)), StatusOk}));
        }
        std::filesystem::remove_all(destFolder());
        ++row;
    }
}

TEST_F(ConvertJobTest, SameBaseNameGetsDifferentOutputs) {
    const std::string a = MakeMedia("clip.avi", true);
    const std::string b = MakeMedia("clip.wav", false);
    const std::string c = MakeMedia("clip", false); // no dot: the whole name is the base name
    ASSERT_EQ(AddLocalEntry(context, a.c_str()), 0);
    ASSERT_EQ(AddLocalEntry(context, b.c_str()), 1);
    ASSERT_TRUE(WaitUntilAllIdle());
    ASSERT_EQ(AddLocalEntry(context, c.c_str()), 2);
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
    display.onUpdate = [&](int, VideoEntry* e) {
        // The settings change while the job is converting.
        if (!changed && e->status.load() == StatusConverting) {
            StrCopyN(context.settings.destFolder, later.c_str(), PathBufferSize);
            changed = true;
        }
    };
    ASSERT_EQ(AddLocalEntry(context, source.c_str()), 0);
    ASSERT_TRUE(WaitUntilIdle(0));
    EXPECT_TRUE(changed);
    EXPECT_EQ(OutputPath(entry(0)), destFolder() + "/song.mp3");
    EXPECT_TRUE(FilesIn(later).empty());
}

} // namespace
