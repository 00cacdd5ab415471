#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Sandbox.h"
#include "entries/EntryList.h"
#include "entries/KeptDownload.h"
#include "jobs/KeptDownloadBounds.h"

namespace {

constexpr std::int64_t Day = 24 * 60 * 60;
constexpr std::int64_t Now = 1'800'000'000;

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
    const KeptOnDisk bigInUse{"big in use", Now - 5 * Day, 1000, true};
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
    kept.files[KeptSound].name = KeptHalfName(picture, KeptSound);
    kept.complete = true;
    SetKeptDownload(entry, kept);
    const std::time_t old = std::time(nullptr) - 10 * Day;
    const std::string orphan = KeptDownloadName("https://gone", "", KeptPicture);
    for (const std::string& name : {picture, kept.files[KeptSound].name, orphan,
                                    std::string("flvAbCdEf.tmp"), std::string("notes.txt")}) {
        SetWrittenAt(box.write(name, "old bytes"), old);
    }
    const std::string recent = KeptDownloadName("https://recent", "", KeptPicture);
    box.write(recent, "new bytes");

    EXPECT_EQ(3, TrimKeptDownloads(list.get(), box.root().c_str(), 7, 5));
    for (const std::string& name : {picture, kept.files[KeptSound].name, orphan})
        EXPECT_FALSE(std::filesystem::exists(box.path(name))) << name;
    for (const char* name : {"flvAbCdEf.tmp", "notes.txt"})
        EXPECT_TRUE(std::filesystem::exists(box.path(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(box.path(recent)));
    EXPECT_TRUE(CopyKeptDownload(entry).empty());
}

} // namespace
