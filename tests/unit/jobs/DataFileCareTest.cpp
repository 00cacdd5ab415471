/*
 * Checks what the program does at start and while it runs to keep its data files sound. Leftovers
 * of killed saves and downloads are removed, but never while their process lives. Damaged files
 * are set aside under numbered names, with only the newest copies kept. Conversions cut off by a
 * kill are settled when the saved list is loaded. The auto-save writes only what changed. The kill
 * cases fork a child through KilledMidway, which reports over a pipe once its work has reached the
 * point of interest and then blocks until SIGKILL, so a test can look at the same folder both
 * while the child lives and after it is gone.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CoreApp.h"
#include "common/Sandbox.h"
#include "entries/EntryList.h"
#include "jobs/AutoSave.h"
#include "jobs/DataFileCare.h"
#include "jobs/InterruptedConversions.h"
#include "jobs/TempFile.h"
#include "jobs/WorkingFile.h"
#include "store/AtomicFile.h"
#include "store/EntryListFile.h"
#include "store/KeepAside.h"
#include "store/Settings.h"
#include "support/ChildProcess.h"
#include "support/FileDescriptor.h"
#include "support/FixedTexts.h"
#include "support/RecordStream.h"

namespace {

namespace fs = std::filesystem;

// Lists only the folder's direct entries, sorted so that comparisons with expected vectors do not
// depend on the order the directory returns them in.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A child process that runs work, tells the parent through a pipe that it got that far, and
// then waits to be killed: the state a kill -9 leaves.
class KilledMidway {
public:
    // The child gets the write end and is expected to end inside TellAndWait; if work returns
    // instead, the child exits with 3 without writing, and ready() stays false.
    explicit KilledMidway(const std::function<void(int tell)>& work) {
        int ends[2];
        // With no pipe, pid_ stays -1 and ready_ false, so ready() fails the test's assertion and
        // kill() does nothing.
        if (::pipe(ends) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            work(ends[1]);
            ::_exit(3); // work never returns unless it failed
        }
        ::close(ends[1]);
        // The parent closes its own write end first, so that read sees end of file instead of
        // blocking forever if the child exits without writing; only a read of exactly one byte
        // counts as ready.
        char byte = 0;
        ready_ = pid_ > 0 && ::read(ends[0], &byte, 1) == 1;
        ::close(ends[0]);
    }
    // Killing in the destructor means a failed assertion never leaves the child running after the
    // test.
    ~KilledMidway() { kill(); }
    KilledMidway(const KilledMidway&) = delete;
    KilledMidway& operator=(const KilledMidway&) = delete;

    bool ready() const { return ready_; }
    // SIGKILL cannot be caught, and waitpid reaps the child, so once this returns the process is
    // gone and nothing of it can still hold files; resetting pid_ makes a second call a no-op.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // pause returns after any handled signal, so it is called in a loop to keep the child waiting
    // until the SIGKILL.
    static void TellAndWait(int tell) {
        const char byte = 1;
        if (::write(tell, &byte, 1) != 1) return;
        // The loop keeps the child parked in the state a kill -9 would catch.
        for (;;) ::pause();
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The child's save writes 18 bytes into its temporary file, flushes and holds there, as a kill
// mid-save would leave it. RemoveSaveLeftovers returns how many files it removed: 0 while the
// saver lives, 1 once it is killed, and the old list is never touched.
TEST(SaveLeftovers, ASaveKilledMidwayIsRemovedAtTheNextStartButNotWhileItRuns) {
    Sandbox sandbox;
    const std::string path = sandbox.write(EntryListFileName, "the old list");
    KilledMidway save([&](int tell) {
        ReplaceFileAtomically(path.c_str(), [tell](RecordStream* out) {
            RecordStream_Write(out, "half of a new list", 18);
            RecordStream_Flush(out);
            KilledMidway::TellAndWait(tell);
        });
    });
    ASSERT_TRUE(save.ready());
    // Two names: the list itself and the live save's temporary file.
    ASSERT_EQ(NamesIn(sandbox.root()).size(), 2u);
    // A save in progress in a live process is not a leftover.
    EXPECT_EQ(RemoveSaveLeftovers(path.c_str()), 0);
    EXPECT_EQ(NamesIn(sandbox.root()).size(), 2u);
    save.kill();
    EXPECT_EQ(RemoveSaveLeftovers(path.c_str()), 1);
    EXPECT_EQ(NamesIn(sandbox.root()), std::vector<std::string>{EntryListFileName});
    EXPECT_EQ(Sandbox::read(path), "the old list");
}

// The kept names each differ from the removed one in one way: a suffix of five or seven
// characters, a non-alphanumeric character, no dot, or another file's base name. ".damaged" copies
// are among them. Only the regular file ".Ab12Cd" goes.
TEST(SaveLeftovers, OnlyNamesOfTheSaveShapeAreTouched) {
    Sandbox sandbox;
    const std::string path = sandbox.write(SettingsFileName, "settings");
    const std::string target = sandbox.write("target-of-a-link", "not ours");
    const std::vector<std::string> kept = {
        std::string(SettingsFileName) + ".damaged", std::string(SettingsFileName) + ".abcde",
        std::string(SettingsFileName) + ".abcdefg", std::string(SettingsFileName) + ".abc-ef",
        std::string(SettingsFileName) + "Xabcdef", std::string(EntryListFileName) + ".abcdef"};
    for (const auto& name : kept) sandbox.write(name, "x");
    // A link and a FIFO of the right shape: neither is followed, opened for long nor deleted.
    const std::string link = sandbox.path(std::string(SettingsFileName) + ".LiNk00");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string fifo = sandbox.path(std::string(SettingsFileName) + ".FiFo00");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    sandbox.write(std::string(SettingsFileName) + ".Ab12Cd", "left by a killed save");

    // The link and the FIFO match the name shape too, but neither counts, so exactly one file is
    // removed.
    EXPECT_EQ(RemoveSaveLeftovers(path.c_str()), 1);
    EXPECT_FALSE(fs::exists(sandbox.path(std::string(SettingsFileName) + ".Ab12Cd")));
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(sandbox.path(name))) << name;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The link's target keeps its content, showing that the link was neither followed nor used to
    // delete anything.
    EXPECT_EQ(Sandbox::read(target), "not ours");
}

// The child makes two TempFiles and holds them open; three look-alike names written by the test
// must survive. The removal count is 0 while the child lives and 2 once it is killed.
TEST(TempFileLeftovers, ADownloadKilledMidwayLeavesNothingAfterTheNextStart) {
    Sandbox sandbox;
    const std::string folder = sandbox.path("Temp");
    fs::create_directories(folder);
    KilledMidway download([&](int tell) {
        TempFile page(folder.c_str(), "htm");
        TempFile stream(folder.c_str(), "flv");
        // If either file could not be made, work returns, the child exits without telling, and
        // ready() fails the assertion.
        if (!page.made() || !stream.made()) return;
        KilledMidway::TellAndWait(tell);
    });
    ASSERT_TRUE(download.ready());
    sandbox.write("Temp/flvAb12Cd.tmp.part", "not ours");
    sandbox.write("Temp/video.flv", "not ours");
    sandbox.write("Temp/zipAb12Cd.tmp", "not ours");
    // Five names: the child's two temp files plus the three written here.
    ASSERT_EQ(NamesIn(folder).size(), 5u);
    EXPECT_EQ(RemoveTempFileLeftovers(folder.c_str()), 0);
    download.kill();
    EXPECT_EQ(RemoveTempFileLeftovers(folder.c_str()), 2);
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"flvAb12Cd.tmp.part", "video.flv", "zipAb12Cd.tmp"}));
}

// Only the temp folder is given (the other arguments are null): a file this very process holds is
// not counted as a leftover.
TEST(TempFileLeftovers, ATempFileInUseByThisProcessStays) {
    Sandbox sandbox;
    TempFile file(sandbox.root().c_str(), "flv");
    ASSERT_TRUE(file.made());
    EXPECT_EQ(RemoveLeftoversOfKilledRuns(nullptr, nullptr, sandbox.root().c_str(), nullptr), 0);
    EXPECT_TRUE(fs::exists(file.path()));
}

// Each call returns 1 and writes the name it used: ".damaged" the first time, then "-2" instead of
// overwriting. A missing file returns 0 and leaves an empty name.
TEST(KeepAside, ASecondNameThatNeverOverwrites) {
    Sandbox sandbox;
    const std::string path = sandbox.write(EntryListFileName, "damaged once");
    char kept[512];
    ASSERT_EQ(KeepDamagedFileAside(path.c_str(), kept, sizeof kept), 1);
    EXPECT_EQ(std::string(kept), path + ".damaged");
    sandbox.write(EntryListFileName, "damaged twice");
    ASSERT_EQ(KeepDamagedFileAside(path.c_str(), kept, sizeof kept), 1);
    EXPECT_EQ(std::string(kept), path + ".damaged-2");
    EXPECT_EQ(Sandbox::read(path + ".damaged"), "damaged once");
    EXPECT_EQ(Sandbox::read(path + ".damaged-2"), "damaged twice");
    EXPECT_EQ(KeepDamagedFileAside(sandbox.path("missing").c_str(), kept, sizeof kept), 0);
    EXPECT_STREQ(kept, "");
}

// The 99 old copies are dated start+1 s to start+99 s, and the three new damages start+11 to +13
// min, newer than all of them. After the three calls, 3 new plus the 7 newest old (93 to 99) make
// 10 copies, a count the size check ties to KeptDamagedCopies.
TEST(KeepAside, TheNewestCopiesStayAndANewDamageIsAlwaysKept) {
    Sandbox sandbox;
    const std::string path = sandbox.write(EntryListFileName, "damage 0");
    // 99 copies left by earlier runs, the oldest written first.
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<std::string> earlier;
    for (int number = 1; number <= 99; ++number) {
        const std::string name =
            path + ".damaged" + (number > 1 ? "-" + std::to_string(number) : "");
        sandbox.write(fs::path(name).filename().string(), "old " + std::to_string(number));
        // Setting each file's time explicitly makes the age order fixed, no matter how fast the
        // files were written.
        fs::last_write_time(name, start + std::chrono::seconds(number));
        earlier.push_back(name);
    }
    // Copies of other files and names of another shape are not this file's copies.
    sandbox.write(std::string(SettingsFileName) + ".damaged", "settings");
    sandbox.write(std::string(EntryListFileName) + ".damaged-100", "not a copy name");

    std::vector<std::string> kept;
    for (int damage = 1; damage <= 3; ++damage) {
        sandbox.write(EntryListFileName, "damage " + std::to_string(damage));
        char name[512];
        ASSERT_EQ(KeepDamagedFileAside(path.c_str(), name, sizeof name), 1) << damage;
        EXPECT_EQ(Sandbox::read(name), "damage " + std::to_string(damage));
        // Dating each new copy after all the old ones keeps a later call from treating it as one
        // of the oldest.
        fs::last_write_time(name, start + std::chrono::minutes(10 + damage));
        kept.emplace_back(name);
    }
    std::vector<std::string> copies;
    for (const auto& name : NamesIn(sandbox.root()))
        if (name.rfind(std::string(EntryListFileName) + ".damaged", 0) == 0) copies.push_back(name);
    EXPECT_EQ(copies.size(), static_cast<std::size_t>(KeptDamagedCopies) + 1); // "-100" stays
    // The three new ones and the seven newest of the old ones.
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
    // (The new ones took the names the oldest left free.)
    for (int number = 1; number <= 99; ++number) {
        // An old copy counts as kept only if its name still holds its own text, because a new copy
        // may have reused a freed name.
        const bool keptOld = fs::exists(earlier[number - 1]) &&
                             Sandbox::read(earlier[number - 1]) == "old " + std::to_string(number);
        EXPECT_EQ(keptOld, number > 92) << number;
    }
    EXPECT_EQ(Sandbox::read(sandbox.path(std::string(SettingsFileName) + ".damaged")), "settings");
}

// Only LoadOutcome::Damaged sets a file aside; the other outcomes return false and leave both the
// file and keptAs as they were.
TEST(KeepAside, KeepsOnlyADamagedFileAndSaysUnderWhichName) {
    Sandbox sandbox;
    const std::string path = sandbox.write(EntryListFileName, "x");
    for (LoadOutcome outcome : {LoadOutcome::NoFile, LoadOutcome::Whole}) {
        std::string keptAs = "untouched";
        EXPECT_FALSE(KeepDamagedFile(outcome, path.c_str(), &keptAs));
        EXPECT_EQ(keptAs, "untouched");
        EXPECT_EQ(Sandbox::read(path), "x");
    }
    std::string keptAs;
    EXPECT_TRUE(KeepDamagedFile(LoadOutcome::Damaged, path.c_str(), &keptAs));
    EXPECT_EQ(keptAs, path + ".damaged");
    EXPECT_EQ(Sandbox::read(path + ".damaged"), "x");

    // Gone before it could be kept: still damaged, and said so.
    EXPECT_TRUE(KeepDamagedFile(LoadOutcome::Damaged, sandbox.path("missing").c_str(), &keptAs));
    EXPECT_EQ(keptAs, "(not kept)");
}

// A list file saved while conversions ran, loaded by the next start: what the kill left in the
// destination is settled before any run starts.
TEST(InterruptedConversions, TornFilesGoAndAWholeOutputWhoseOkWasLostIsOk) {
    Sandbox sandbox;
    const std::string dest = sandbox.path("Download");
    fs::create_directories(dest);
    // The whole output is made by a real encoder run (a one-second sine), so this test needs an
    // ffmpeg that the child process can find.
    int exitCode = -1;
    const std::string whole = dest + "/whole.wav";
    ASSERT_TRUE(RunHiddenAndWait(
        {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=1", whole}, &exitCode));
    ASSERT_EQ(exitCode, 0);
    // Each entry's saved output and status, next to the status it should have after the settling.
    struct Stored {
        std::string output;
        EntryStatus status;
        EntryStatus loadedAs; // after the settling
    };
    const std::vector<Stored> stored = {
        {dest + "/torn.wav", StatusConverting, StatusCancelled},   // its working file goes
        {whole, StatusConverting, StatusOk},                       // renamed, OK not saved
        {dest + "/empty.wav", StatusConverting, StatusCancelled},  // no whole output there
        {dest + "/never.wav", StatusConverting, StatusCancelled},  // killed before writing
        {dest + "/stopped.wav", StatusCancelled, StatusCancelled}, // a run that ended
    };
    // Only torn.wav has a working file. empty.wav is present but empty. stopped.wav belongs to an
    // entry that had already ended.
    sandbox.write("Download/.torn.wav.vidferry-part", "torn");
    sandbox.write("Download/empty.wav", "");
    sandbox.write("Download/stopped.wav", "another entry's file");
    // Left by a run whose entry the list no longer holds, and files of other shapes.
    sandbox.write("Download/.orphan.mp4.vidferry-part", "torn");
    // Names close to the working-file shape but not of it; all of them must stay.
    const std::vector<std::string> others = {".hidden", "clip.vidferry-part",
                                             ".clip.mp4.vidferry-part.old", "notes.txt"};
    for (const auto& name : others) sandbox.write("Download/" + name, "not ours");
    // Another process converts right now: its working file is marked in use.
    const std::string elsewhere = sandbox.path("Elsewhere");
    fs::create_directories(elsewhere);
    // Kept open by this process for the whole test, this working file stays even though its folder
    // is scanned.
    const WorkingFile live((elsewhere + "/live.mp3").c_str());
    ASSERT_EQ(live.error(), 0);
    sandbox.write("Elsewhere/.dead.mp3.vidferry-part", "torn");

    const std::string path = sandbox.path(EntryListFileName);
    {
        OwnedEntryList list(CreateEntryList());
        for (const Stored& entry : stored) {
            VideoEntry* added = NewVideoEntry("http://www.youtube.com/watch?v=x");
            SetEntryOutputPath(added, entry.output.c_str());
            added->status.store(entry.status);
            ASSERT_GE(AppendEntry(list.get(), nullptr, nullptr, added), 0);
        }
        ASSERT_EQ(SaveEntryList(list.get(), path.c_str()), 1);
    }
    OwnedEntryList list(CreateEntryList());
    ASSERT_EQ(LoadEntryList(list.get(), path.c_str()), 1);
    // The extra folder makes Elsewhere part of the scan. Three working files go: torn, orphan and
    // dead. Only whole.wav turns its entry OK.
    const SettledConversions settled =
        SettleInterruptedConversions(list.get(), "ffmpeg", {elsewhere});
    EXPECT_EQ(settled.entriesMadeOk, 1);
    EXPECT_EQ(settled.workingFilesRemoved, 3);
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(EntryAt(list.get(), static_cast<int>(i))->status.load(), stored[i].loadedAs)
            << stored[i].output;
    std::vector<std::string> expected = others;
    // empty.wav and stopped.wav remain even though their entries end Cancelled: settling removes
    // working files, not outputs.
    expected.insert(expected.end(), {"empty.wav", "stopped.wav", "whole.wav"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(dest), expected);
    EXPECT_EQ(NamesIn(elsewhere), std::vector<std::string>{".live.mp3.vidferry-part"});
}

// The settings and a list as a program holds them, with the auto-save running on them.
class AutoSaveTest : public ::testing::Test {
protected:
    // Every test starts from default settings and an empty list that it then changes in place.
    void SetUp() override {
        CoreApp();
        SetDefaultSettings(&settings);
        list.reset(CreateEntryList());
    }

    // Appends straight into the entry list and bumps list->changes, the way a change to the list
    // is recorded.
    void Add(const char* source, EntryStatus status) {
        VideoEntry* entry = NewVideoEntry(source);
        entry->status.store(status);
        PtrList_Add(list->entries, entry);
        ++list->changes;
    }

    // The load's result is ignored, so callers judge the stored file only by the entry count they
    // see.
    OwnedEntryList Stored() const {
        OwnedEntryList stored(CreateEntryList());
        LoadEntryList(stored.get(), listPath.c_str());
        return stored;
    }

    Sandbox sandbox;
    // These members are initialized after sandbox, which is declared before them, so sandbox.path
    // can already be used here.
    const std::string settingsPath = sandbox.path(SettingsFileName);
    const std::string listPath = sandbox.path(EntryListFileName);
    AppSettings settings{};
    OwnedEntryList list;
};

TEST_F(AutoSaveTest, WritesWhatChangedAndNothingElse) {
    AutoSave save(&settings, settingsPath.c_str(), list.get(), listPath.c_str());
    save.look();
    // Nothing changed since it began: nothing is written.
    WaitServing([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(settingsPath));
    EXPECT_FALSE(fs::exists(listPath));

    Add("http://www.youtube.com/watch?v=a", StatusOk);
    ASSERT_TRUE(WaitServing([&] { return EntryCount(Stored().get()) == 1; }));
    EXPECT_FALSE(fs::exists(settingsPath));

    // Only a setting changes here, so only the settings file may appear.
    settings.showTips = 0;
    ASSERT_TRUE(WaitServing([&] {
        AppSettings stored{};
        SetDefaultSettings(&stored);
        return LoadSettings(&stored, settingsPath.c_str()) == 1 && stored.showTips == 0;
    }));
}

// Changes made after stop, followed by a look and twice the save interval of serving, must still
// write neither file.
TEST_F(AutoSaveTest, StopEndsAllWriting) {
    AutoSave save(&settings, settingsPath.c_str(), list.get(), listPath.c_str());
    save.stop();
    Add("http://www.youtube.com/watch?v=a", StatusOk);
    settings.preset = 7;
    save.look();
    WaitServing([] { return false; }, std::chrono::milliseconds(AutoSaveIntervalMs * 2));
    EXPECT_FALSE(fs::exists(settingsPath));
    EXPECT_FALSE(fs::exists(listPath));
}

// The list's folder is made only after the first attempt, so the file can appear only if a failed
// save is tried again.
TEST_F(AutoSaveTest, ASaveThatFailedIsTriedAgain) {
    const std::string folder = sandbox.path("later");
    const std::string path = folder + "/" + EntryListFileName;
    AutoSave save(&settings, settingsPath.c_str(), list.get(), path.c_str());
    Add("http://www.youtube.com/watch?v=a", StatusOk);
    save.look();
    // The folder does not exist yet: the first write fails; once it exists, a later look writes.
    WaitServing([] { return false; }, std::chrono::milliseconds(100));
    fs::create_directories(folder);
    ASSERT_TRUE(WaitServing([&] {
        OwnedEntryList stored(CreateEntryList());
        return LoadEntryList(stored.get(), path.c_str()) == 1 && EntryCount(stored.get()) == 1;
    }));
}

// saveSoon writes both files even though nothing has changed.
TEST_F(AutoSaveTest, SaveSoonRewritesBothFiles) {
    AutoSave save(&settings, settingsPath.c_str(), list.get(), listPath.c_str());
    save.saveSoon();
    ASSERT_TRUE(WaitServing([&] { return fs::exists(settingsPath) && fs::exists(listPath); }));
}

} // namespace
