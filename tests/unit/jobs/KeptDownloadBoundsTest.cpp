/*
 * Checks the pruning of kept downloads, first as a pure choice over an in-memory table and then on
 * a sandbox folder through TrimKeptDownloads and DeleteCheckedRows. The table test feeds
 * KeptDownloadsOverBounds rows of name, write time, size and in-use flag, and compares the names
 * it returns with the expected ones. The disk tests name files through an entry list, so a file is
 * only recognised when its name has the kept or segmented form. They also check that the entry
 * holding a removed download keeps no record of it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Sandbox.h"
#include "entries/DeleteEntries.h"
#include "entries/EntryList.h"
#include "entries/KeptDownload.h"
#include "entries/SegmentedWorkingName.h"
#include "jobs/KeptDownloadBounds.h"
#include "support/FileDescriptor.h"
#include "support/OwnedFiles.h"

namespace {

// Seconds in one day; each age below is a whole number of these before Now.
constexpr std::int64_t Day = 24 * 60 * 60;
// A fixed present, so the ages in the table do not depend on the clock.
constexpr std::int64_t Now = 1'800'000'000;

// Age is judged first: anything past 7 days goes whatever the total. Size is judged next, dropping
// the oldest not-in-use items until the total is at most maxBytes. Traced for the 399 row: fresh
// 100 plus older 300 makes 400, which is over the bound. Dropping older leaves 100, which fits.
TEST(KeptDownloadBounds, OldOnesGoThenTheOldestUntilTheRestFits) {
    struct Row {
        const char* name;
        std::vector<KeptOnDisk> kept;
        std::int64_t maxBytes;
        std::vector<std::string> gone;
    };
    const KeptOnDisk fresh{"fresh", Now - Day, 100, false};
    const KeptOnDisk older{"older", Now - 3 * Day, 300, false};
    const KeptOnDisk stale{"stale", Now - 8 * Day, 10, false};
    const KeptOnDisk staleInUse{"stale in use", Now - 9 * Day, 10, true};
    // Oldest of its row and larger than the rest, but in use, so its 1000 bytes still count toward
    // the bound.
    const KeptOnDisk bigInUse{"big in use", Now - 5 * Day, 1000, true};
    // The returned names come oldest first whatever the input order, as the row with {older,
    // fresh} shows. In the last in-use row the total is 1000+300+100=1400 against 1100; bigInUse
    // cannot go, so older goes and exactly 1100 remains.
    const std::vector<Row> rows = {
        {"within both bounds", {fresh, older}, 400, {}},
        {"too old", {fresh, stale, older}, 1000, {"stale"}},
        {"too much: the oldest first", {fresh, older}, 399, {"older"}},
        {"too much even without the oldest", {older, fresh}, 99, {"older", "fresh"}},
        {"in use stays, however old", {staleInUse, fresh}, 1000, {}},
        {"in use counts but stays", {bigInUse, older, fresh}, 1100, {"older"}},
        {"nothing kept", {}, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.gone, KeptDownloadsOverBounds(row.kept, Now, 7 * Day, row.maxBytes));
    }
}

// Sets both the access and the modification time of path to when, so a file can be made to look
// old.
void SetWrittenAt(const std::string& path, std::time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(0, ::utime(path.c_str(), &times));
}

// On disk: only kept names are looked at and deleted, a pair goes together, and the entry that
// kept a deleted download keeps nothing afterwards.
TEST(KeptDownloadBounds, TrimDeletesOnlyOurFilesAndForgetsThem) {
    Sandbox box;
    OwnedEntryList list(CreateEntryList());
    VideoEntry* entry = NewVideoEntry("https://videos.example/page/old");
    entry->status.store(StatusOk);
    PtrList_Add(list->entries, entry);
    RenumberEntries(list.get());
    NameKeptDownload(list.get(), entry);
    KeptDownload kept = CopyKeptDownload(entry);
    const std::string picture = kept.files[KeptPicture].name;
    // The sound half takes its name from the picture's, so the two names form a pair that is
    // dropped together.
    kept.files[KeptSound].name = KeptHalfName(picture, KeptSound);
    kept.complete = true;
    SetKeptDownload(entry, kept);
    const std::time_t old = std::time(nullptr) - 10 * Day;
    // A kept-form name that no entry in the list refers to.
    const std::string orphan = KeptDownloadName("https://gone", "", KeptPicture);
    for (const std::string& name : {picture, kept.files[KeptSound].name, orphan,
                                    std::string("flvAbCdEf.tmp"), std::string("notes.txt")}) {
        SetWrittenAt(box.write(name, "old bytes"), old);
    }
    const std::string recent = KeptDownloadName("https://recent", "", KeptPicture);
    box.write(recent, "new bytes");

    // The three are the entry's two halves and the orphan. The .tmp and .txt files are just as old
    // but not kept names, and the recent one is young.
    EXPECT_EQ(3, TrimKeptDownloads(list.get(), box.root().c_str(), 7, 5));
    for (const std::string& name : {picture, kept.files[KeptSound].name, orphan})
        EXPECT_FALSE(std::filesystem::exists(box.path(name))) << name;
    for (const char* name : {"flvAbCdEf.tmp", "notes.txt"})
        EXPECT_TRUE(std::filesystem::exists(box.path(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(box.path(recent)));
    // Trimming also cleared the entry's record, so it no longer points at deleted files.
    EXPECT_TRUE(CopyKeptDownload(entry).empty());
}

// A segmented stream's working and resume files go with the last entry that can continue them:
// the sweep takes those of no entry (and a killed save's leftover) and counts the rest in the
// bounds; Delete takes an entry's, not while another entry of the same video still has them. A
// run that a live process holds stays through all of it.
TEST(KeptDownloadBounds, SegmentedFilesGoWithTheLastEntryThatCanContinueThem) {
    Sandbox box;
    OwnedEntryList list(CreateEntryList());
    // Each entry is cancelled and renumbered as it is added, so rows follow the order of the add
    // calls.
    const auto add = [&list](const char* source) {
        VideoEntry* entry = NewVideoEntry(source);
        entry->status.store(StatusCancelled);
        PtrList_Add(list->entries, entry);
        RenumberEntries(list.get());
        return entry;
    };
    const std::string twins = SegmentedWorkingStem(add("https://videos.example/a.m3u8"));
    // A second entry of the same video, whose return is discarded; it is what keeps twins' files
    // alive through the first Delete.
    add("https://videos.example/a.m3u8");
    const std::string aged = SegmentedWorkingStem(add("https://videos.example/b.m3u8"));
    const std::string gone = "seg0123456789abcdef";
    const std::string held = "segfedcba9876543210-3";
    const auto runFiles = [](const std::string& run) {
        return std::vector<std::string>{run + ".v.part", run + ".v.part.segments", run + ".a.part",
                                        run + ".a.part.segments"};
    };
    const auto count = [&box, &runFiles](const std::string& run) {
        int there = 0;
        for (const std::string& name : runFiles(run)) there += std::filesystem::exists(box.path(name));
        return there;
    };
    for (const std::string& run : {twins, twins + "-2", aged, gone, held})
        for (const std::string& name : runFiles(run)) box.write(name, "bytes");
    for (const std::string& name : runFiles(aged))
        SetWrittenAt(box.path(name), std::time(nullptr) - 10 * Day);
    box.write(gone + ".a.part.segments.Xy12Zw", "a killed save");
    for (const char* name : {"seg0123.v.part", "segfedcba9876543210.v.partial", "notes.segments"})
        box.write(name, "not ours");
    // A live run (of no entry here: another process's) holds its two working files.
    std::vector<std::unique_ptr<FileDescriptor>> marks;
    // The descriptors stay open in marks until the test ends, so the in-use mark is still held
    // during both Trim and Delete.
    for (const char* suffix : {".v.part", ".a.part"}) {
        marks.push_back(std::make_unique<FileDescriptor>(
            ::open(box.path(held + suffix).c_str(), O_RDWR | O_CLOEXEC)));
        ASSERT_EQ(MarkFileInUse(marks.back()->get()), 1);
    }

    // Nine means gone's four files, its killed-save leftover and aged's four. twins and twins-2
    // belong to live entries, and held is in use.
    EXPECT_EQ(TrimKeptDownloads(list.get(), box.root().c_str(), 7, 5), 9);
    EXPECT_FALSE(std::filesystem::exists(box.path(gone + ".a.part.segments.Xy12Zw")));
    EXPECT_EQ(count(gone), 0);
    EXPECT_EQ(count(aged), 0);
    EXPECT_EQ(count(twins), 4);
    EXPECT_EQ(count(twins + "-2"), 4);
    EXPECT_EQ(count(held), 4);
    for (const char* name : {"seg0123.v.part", "segfedcba9876543210.v.partial", "notes.segments"})
        EXPECT_TRUE(std::filesystem::exists(box.path(name))) << name;

    // Deleting row 0 removes one entry, but the other entry of the same video remains, so all
    // eight twin files must stay.
    EXPECT_EQ(DeleteCheckedRows(list.get(), nullptr, nullptr, CheckRowsDeletion(list.get(), {0}),
                                box.root().c_str())
                  .deleted,
              1);
    EXPECT_EQ(count(twins) + count(twins + "-2"), 8);
    // After the first delete, rows 0 and 1 are the remaining twin and the b.m3u8 entry; with no
    // twin left, the twin runs' files go.
    EXPECT_EQ(DeleteCheckedRows(list.get(), nullptr, nullptr,
                                CheckRowsDeletion(list.get(), {0, 1}), box.root().c_str())
                  .deleted,
              2);
    EXPECT_EQ(count(twins) + count(twins + "-2"), 0);
    EXPECT_EQ(count(held), 4);
}

} // namespace
