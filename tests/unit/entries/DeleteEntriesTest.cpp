/*
 * Tests deleting entries in two steps. A check decides whether an entry may go, from its status,
 * whether its worker still runs and whether it waits in the job queue. A later delete removes only
 * what the check chose and what has not changed since. Single rows go through CheckEntryDeletion
 * and DeleteCheckedEntry, sets of rows through CheckRowsDeletion and DeleteCheckedRows. Each case
 * fills a fresh list through AppendEntry; RecordingDisplay's calls show what a delete told the
 * display, the list's changes counter shows how often it changed, and the lock must be free again
 * afterwards. Withdraw, handed to the delete, decides whether a waiting entry can leave the queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingDisplay.h"
#include "entries/DeleteEntries.h"
#include "entries/EntryList.h"
#include "entries/ListLock.h"

namespace {

// Each test gets its own list, display and lock; the lock is created before any AppendEntry or
// delete uses it.
class DeleteEntriesTest : public ::testing::Test {
protected:
    void SetUp() override { lock.create(); }
    // TearDown runs before the members are destroyed, so all of the list's entries have finished
    // workers when the list goes.
    void TearDown() override { EndWorkers(); }

    // The workers a case pretended to run are over before their entries go.
    void EndWorkers() {
        for (int i = 0; i < EntryCount(list.get()); ++i)
            EntryAt(list.get(), i)->worker.finished = 1;
    }
    // Replaces the list with one entry per status, named "e0", "e1" and so on by position, so
    // Sources shows which survive. EndWorkers must run first, while the old list is still there,
    // because reset lets it go. The display's calls are cleared and its rowCount set to the new
    // count, so a test sees only what its own delete does.
    void Fill(const std::vector<int>& statuses) {
        EndWorkers();
        list.reset(CreateEntryList());
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            VideoEntry* entry = NewVideoEntry(("e" + std::to_string(i)).c_str());
            entry->status = static_cast<std::int16_t>(statuses[i]);
            AppendEntry(list.get(), nullptr, &lock, entry);
        }
        display.calls.clear();
        display.rowCount = EntryCount(list.get());
    }
    // The entry's run waits in the job queue: its worker runs, its status is still unfinished.
    void MakeWaiting(int row) {
        VideoEntry* entry = EntryAt(list.get(), row);
        // Get Video Info is a processing status, so only the waiting flag, together with the
        // check's withdraw argument, can make this entry deletable.
        entry->status = StatusGetVideoInfo;
        entry->worker.finished = 0;
        entry->waiting = 1;
    }
    // The source texts in list order, for example {"e0", "e2"} after row 1 of three goes.
    std::vector<std::string> Sources() const {
        std::vector<std::string> sources;
        for (int i = 0; i < EntryCount(list.get()); ++i)
            sources.push_back(EntryAt(list.get(), i)->source);
        return sources;
    }
    // After any delete, each entry's row field must again equal its position.
    void ExpectRowsArePositions() const {
        for (int i = 0; i < EntryCount(list.get()); ++i)
            EXPECT_EQ(i, EntryAt(list.get(), i)->row.load()) << "row of entry " << i;
    }

    // Starts empty and is replaced by every Fill.
    OwnedEntryList list{CreateEntryList()};
    RecordingDisplay display;
    ListLock lock;
};

// What withdraw saw, and what it does: a granted withdrawal ends the run as its worker would.
struct WithdrawCalls {
    // How many times Withdraw was called since the last reset.
    int calls = 0;
    // Whether Withdraw grants the withdrawal; false acts as a run that left the queue and started
    // meanwhile.
    bool grant = true;
};
// Global, since Withdraw is passed as a plain function with no state of its own;
// AWaitingEntryIsWithdrawnFirst resets it for each row.
WithdrawCalls withdrawn;

// Counts each call. When refused, it leaves the entry as it was, still waiting with its worker
// running. When granted, it clears waiting and marks the entry cancelled with its worker finished,
// so the delete can go on.
bool Withdraw(VideoEntry* entry) {
    ++withdrawn.calls;
    if (!withdrawn.grant) return false;
    entry->waiting = 0;
    entry->status = StatusCancelled;
    entry->worker.finished = 1;
    return true;
}

// Statuses the check must refuse: -1, below the codes, and 0 to 4.
constexpr int Processing[] = {-1, 0, 1, 2, 3, 4};
// Statuses it must allow: 5 to 8, and 9 and 32767 above the codes.
constexpr int Finished[] = {5, 6, 7, 8, 9, 32767};

// Table of single checks. A row of -1 or an empty list gives NoEntry with row -1 and no entry; a
// row past the end, 7 of three, is taken as the last, row 2. The third argument true allows a
// waiting entry to be withdrawn. Each case also confirms that the check removes nothing.
TEST_F(DeleteEntriesTest, CheckSaysWhetherTheEntryMayGo) {
    struct Row {
        std::string name;
        std::vector<int> statuses;
        int row;
        EntryDeletion::Verdict verdict;
        int checkedRow;
    };
    std::vector<Row> rows = {
        {"no row focused", {StatusOk, StatusOk}, -1, EntryDeletion::NoEntry, -1},
        {"an empty list", {}, 0, EntryDeletion::NoEntry, -1},
        {"beyond the last counts as the last",
         {StatusOk, StatusOk, StatusOk},
         7,
         EntryDeletion::Allowed,
         2},
    };
    // A processing status sits in the middle of three and must be refused at row 1.
    for (int status : Processing)
        rows.push_back({"processing " + std::to_string(status),
                        {StatusOk, status, StatusOk},
                        1,
                        EntryDeletion::InUse,
                        1});
    // Both entries carry the finished status; row 0 must be allowed.
    for (int status : Finished)
        rows.push_back(
            {"finished " + std::to_string(status), {status, status}, 0, EntryDeletion::Allowed, 0});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fill(row.statuses);
        const EntryDeletion checked = CheckEntryDeletion(list.get(), row.row, true);
        EXPECT_EQ(row.verdict, checked.verdict);
        EXPECT_EQ(row.checkedRow, checked.row);
        // The checked entry must be the one now at checkedRow, or null where the check found none.
        EXPECT_EQ(row.checkedRow < 0 ? nullptr : EntryAt(list.get(), row.checkedRow),
                  checked.entry);
        EXPECT_EQ(row.statuses.size(), static_cast<std::size_t>(EntryCount(list.get())));
    }
}

// Status alone does not decide: an OK entry whose worker still runs is in use.
TEST_F(DeleteEntriesTest, CheckRefusesAFinishedEntryWhoseWorkerStillRuns) {
    Fill({StatusOk, StatusOk});
    EntryAt(list.get(), 1)->worker.finished = 0;
    EXPECT_EQ(EntryDeletion::InUse, CheckEntryDeletion(list.get(), 1, true).verdict);
}

// The third argument says whether a waiting entry may be withdrawn: with true it is Allowed, with
// false it counts as in use.
TEST_F(DeleteEntriesTest, CheckAllowsAWaitingEntryOnlyWhenItCanBeWithdrawn) {
    Fill({StatusOk, StatusOk});
    MakeWaiting(1);
    EXPECT_EQ(EntryDeletion::Allowed, CheckEntryDeletion(list.get(), 1, true).verdict);
    EXPECT_EQ(EntryDeletion::InUse, CheckEntryDeletion(list.get(), 1, false).verdict);
}

// Table of single deletes. The returned row is the one that took the removed entry's place, or the
// new last row when the last went: removing row 2 of three returns 1, and removing the only entry
// returns -1. The display gets exactly one "removed N" call naming the removed row. The changes
// counter rises by exactly one, and the lock can be taken again afterwards.
TEST_F(DeleteEntriesTest, RemovesTheEntryAndReturnsTheRowThatTookItsPlace) {
    struct Row {
        const char* name;
        int entries;
        int row;
        std::vector<std::string> remaining;
        int removedRow;
        int rowToShow; // -1: nothing left to show
    };
    const Row rows[] = {
        {"middle of three", 3, 1, {"e0", "e2"}, 1, 1},
        {"last of three", 3, 2, {"e0", "e1"}, 2, 1},
        {"first of three", 3, 0, {"e1", "e2"}, 0, 0},
        {"the only one", 1, 0, {}, 0, -1},
        {"beyond the last counts as the last", 3, 7, {"e0", "e1"}, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fill(std::vector<int>(row.entries, StatusOk));
        const std::uint32_t changesBefore = list->changes;
        const EntryDeletion checked = CheckEntryDeletion(list.get(), row.row, true);
        ASSERT_EQ(EntryDeletion::Allowed, checked.verdict);
        EXPECT_EQ(row.rowToShow,
                  DeleteCheckedEntry(list.get(), &display, &lock, checked, &Withdraw));
        EXPECT_EQ(row.remaining, Sources());
        ExpectRowsArePositions();
        EXPECT_EQ(std::vector<std::string>{"removed " + std::to_string(row.removedRow)},
                  display.calls);
        EXPECT_EQ(changesBefore + 1, list->changes);
        EXPECT_TRUE(lock.acquire().owns_lock());
    }
}

// A refused check, whether InUse for a processing status or NoEntry from an empty list, makes the
// delete return -1 and leaves the entries and the display untouched.
TEST_F(DeleteEntriesTest, AnEntryNotAllowedIsNeverDeleted) {
    for (int status : Processing) {
        SCOPED_TRACE(status);
        Fill({StatusOk, status, StatusOk});
        const EntryDeletion checked = CheckEntryDeletion(list.get(), 1, true);
        ASSERT_EQ(EntryDeletion::InUse, checked.verdict);
        EXPECT_EQ(-1, DeleteCheckedEntry(list.get(), &display, &lock, checked, &Withdraw));
        EXPECT_EQ((std::vector<std::string>{"e0", "e1", "e2"}), Sources());
        EXPECT_TRUE(display.calls.empty());
    }
    Fill({});
    const EntryDeletion none = CheckEntryDeletion(list.get(), 0, true);
    EXPECT_EQ(-1, DeleteCheckedEntry(list.get(), &display, &lock, none, &Withdraw));
    EXPECT_TRUE(display.calls.empty());
}

// The user's answer takes a while: what changed meanwhile decides.
TEST_F(DeleteEntriesTest, AnEntryThatChangedSinceTheCheckStays) {
    // A Resume reached the entry while the question was open.
    Fill({StatusOk, StatusCancelled});
    EntryDeletion checked = CheckEntryDeletion(list.get(), 1, true);
    ASSERT_EQ(EntryDeletion::Allowed, checked.verdict);
    // Between check and delete the status becomes Starting, and the delete must see it and keep
    // the entry.
    EntryAt(list.get(), 1)->status = StatusStarting;
    EXPECT_EQ(-1, DeleteCheckedEntry(list.get(), &display, &lock, checked, &Withdraw));
    EXPECT_EQ(2, EntryCount(list.get()));
    EXPECT_TRUE(display.calls.empty());

    // An append at the cap dropped the oldest entry, so the entry moved up a row.
    Fill({StatusOk, StatusOk, StatusOk});
    checked = CheckEntryDeletion(list.get(), 1, true);
    ASSERT_EQ(EntryDeletion::Allowed, checked.verdict);
    // Removes e0 by hand as a capped append would, then renumbers: e1 now sits at row 0 and e2 at
    // the checked row 1. Neither is deleted, so the delete does not fall back on whatever entry
    // now holds the checked row.
    FreeVideoEntry(EntryAt(list.get(), 0));
    PtrList_Delete(list->entries, 0);
    RenumberEntries(list.get());
    EXPECT_EQ(-1, DeleteCheckedEntry(list.get(), &display, &lock, checked, &Withdraw));
    EXPECT_EQ((std::vector<std::string>{"e1", "e2"}), Sources());
    EXPECT_TRUE(display.calls.empty());
}

// Table for a waiting entry. Withdraw is called once before removal when the entry waits and never
// when it does not. A refused withdrawal makes the delete return -1, keep the entry and tell the
// display nothing. Entry 1 starts cancelled, so without MakeWaiting it is plainly allowed.
TEST_F(DeleteEntriesTest, AWaitingEntryIsWithdrawnFirst) {
    struct Row {
        const char* name;
        bool waiting;
        bool grant;
        int withdrawCalls;
        std::vector<std::string> remaining;
        int rowToShow;
    };
    const Row rows[] = {
        {"waiting, withdrawn", true, true, 1, {"e0"}, 0},
        {"waiting, started meanwhile", true, false, 1, {"e0", "e1"}, -1},
        {"not waiting", false, true, 0, {"e0"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fill({StatusOk, StatusCancelled});
        if (row.waiting) MakeWaiting(1);
        // Resets the call count and sets this row's answer.
        withdrawn = {0, row.grant};
        const EntryDeletion checked = CheckEntryDeletion(list.get(), 1, true);
        ASSERT_EQ(EntryDeletion::Allowed, checked.verdict);
        EXPECT_EQ(row.rowToShow,
                  DeleteCheckedEntry(list.get(), &display, &lock, checked, &Withdraw));
        EXPECT_EQ(row.withdrawCalls, withdrawn.calls);
        EXPECT_EQ(row.remaining, Sources());
        // When only e0 remains, entry 1 went and the display heard "removed 1"; otherwise it heard
        // nothing.
        EXPECT_EQ(row.remaining.size() == 1 ? std::vector<std::string>{"removed 1"}
                                            : std::vector<std::string>{},
                  display.calls);
    }
}

// Table of multi-row checks. chosen holds each idle entry once: repeats collapse, and rows outside
// the list, such as -1, 3 and 99 of three, are ignored without counting as in use. Each processing
// entry adds one to inUse instead, so {Downloading, 5, Converting, 9} over all rows chooses rows 1
// and 3 with inUse 2.
TEST_F(DeleteEntriesTest, CheckOfRowsChoosesTheIdleEntriesAndCountsTheOthers) {
    struct Row {
        const char* name;
        std::vector<int> statuses;
        std::vector<int> rows;
        std::vector<int> chosenRows;
        int inUse;
    };
    const Row rows[] = {
        {"three of five", {5, 5, 5, 5, 5}, {4, 0, 2}, {0, 2, 4}, 0},
        {"repeats and rows outside the list", {5, 5, 5}, {1, 1, -1, 3, 99, 1}, {1}, 0},
        {"processing ones stay",
         {StatusDownloading, 5, StatusConverting, 9},
         {0, 1, 2, 3},
         {1, 3},
         2},
        {"only processing ones", {StatusStarting, 5}, {0}, {}, 1},
        {"nothing", {5, 5}, {}, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fill(row.statuses);
        const RowsDeletion checked = CheckRowsDeletion(list.get(), row.rows);
        EXPECT_EQ(row.inUse, checked.inUse);
        EXPECT_EQ(row.chosenRows.size(), checked.chosen.size());
        for (int chosen : row.chosenRows)
            EXPECT_EQ(1u, checked.chosen.count(EntryAt(list.get(), chosen))) << "row " << chosen;
    }
}

// Unlike the single check given true, the rows check counts a waiting entry as in use, just like
// one whose worker still runs, leaving only row 2 chosen.
TEST_F(DeleteEntriesTest, CheckOfRowsCountsRunningAndWaitingEntriesAsInUse) {
    Fill({StatusOk, StatusOk, StatusOk});
    EntryAt(list.get(), 0)->worker.finished = 0;
    MakeWaiting(1);
    const RowsDeletion checked = CheckRowsDeletion(list.get(), {0, 1, 2});
    EXPECT_EQ(2, checked.inUse);
    ASSERT_EQ(1u, checked.chosen.size());
    EXPECT_EQ(1u, checked.chosen.count(EntryAt(list.get(), 2)));
}

// Table of multi-row deletes. The row to show is where the lowest removed row stood, held to the
// new last row: {3, 1} gives 1, {3, 4} of five gives 2, and removing all gives -1. However many
// go, the display gets one "all N" call with the rows left, and the changes counter rises by one.
TEST_F(DeleteEntriesTest, DeletesTheCheckedRowsAndShowsWhereTheFirstStood) {
    struct Row {
        const char* name;
        std::vector<int> rows;
        std::vector<std::string> remaining;
        int rowToShow;
    };
    const Row rows[] = {
        {"every other row", {0, 2, 4}, {"e1", "e3"}, 0},
        {"the middle", {3, 1}, {"e0", "e2", "e4"}, 1},
        {"the last two", {3, 4}, {"e0", "e1", "e2"}, 2},
        {"every row", {0, 1, 2, 3, 4}, {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fill(std::vector<int>(5, StatusOk));
        const std::uint32_t changesBefore = list->changes;
        const RowsDeleted deleted =
            DeleteCheckedRows(list.get(), &display, &lock, CheckRowsDeletion(list.get(), row.rows));
        EXPECT_EQ(static_cast<int>(row.rows.size()), deleted.deleted);
        EXPECT_EQ(row.rowToShow, deleted.rowToShow);
        EXPECT_EQ(row.remaining, Sources());
        ExpectRowsArePositions();
        EXPECT_EQ(std::vector<std::string>{"all " + std::to_string(row.remaining.size())},
                  display.calls);
        EXPECT_EQ(changesBefore + 1, list->changes);
        EXPECT_TRUE(lock.acquire().owns_lock());
    }
}

TEST_F(DeleteEntriesTest, RowsThatChangedSinceTheCheckStay) {
    Fill({StatusOk, StatusOk, StatusOk, StatusOk});
    const RowsDeletion checked = CheckRowsDeletion(list.get(), {1, 2});
    // Entry 1 was resumed while the question was open; an entry was added in front.
    EntryAt(list.get(), 1)->status = StatusStarting;
    VideoEntry* added = NewVideoEntry("new");
    added->status = StatusOk;
    PtrList_Insert(list->entries, 0, added);
    RenumberEntries(list.get());

    // Only e2 goes: rows deletion follows the chosen entries rather than their old rows and skips
    // the one that changed. It shows row 3, where e2 stood after the insert.
    const RowsDeleted deleted = DeleteCheckedRows(list.get(), &display, &lock, checked);
    EXPECT_EQ(1, deleted.deleted);
    EXPECT_EQ(3, deleted.rowToShow);
    EXPECT_EQ((std::vector<std::string>{"new", "e0", "e1", "e3"}), Sources());
    ExpectRowsArePositions();
    EXPECT_EQ(std::vector<std::string>{"all 4"}, display.calls);
}

// Row 1 is downloading, so the check chooses nothing and the delete reports 0 deleted and row -1.
// Across both deletes, the list, the display and the changes counter stay as they were.
TEST_F(DeleteEntriesTest, NothingCheckedOrNothingLeftDeletesNothing) {
    Fill({StatusOk, StatusDownloading});
    const std::uint32_t changesBefore = list->changes;
    RowsDeleted deleted =
        DeleteCheckedRows(list.get(), &display, &lock, CheckRowsDeletion(list.get(), {1}));
    EXPECT_EQ(0, deleted.deleted);
    EXPECT_EQ(-1, deleted.rowToShow);

    // The only chosen entry began working after the check.
    const RowsDeletion checked = CheckRowsDeletion(list.get(), {0});
    EntryAt(list.get(), 0)->status = StatusStarting;
    deleted = DeleteCheckedRows(list.get(), &display, &lock, checked);
    EXPECT_EQ(0, deleted.deleted);
    EXPECT_EQ(-1, deleted.rowToShow);
    EXPECT_EQ(2, EntryCount(list.get()));
    EXPECT_TRUE(display.calls.empty());
    EXPECT_EQ(changesBefore, list->changes);
}

// A null display, lock and withdraw are all accepted. The first delete removes e0 and returns row
// 0, which e1 now holds; the rows delete then removes row 1, which is e2, leaving only e1.
TEST_F(DeleteEntriesTest, WorksWithoutADisplayOrALock) {
    Fill({StatusOk, StatusOk, StatusOk});
    EXPECT_EQ(0, DeleteCheckedEntry(list.get(), nullptr, nullptr,
                                    CheckEntryDeletion(list.get(), 0, false), nullptr));
    const RowsDeleted deleted =
        DeleteCheckedRows(list.get(), nullptr, nullptr, CheckRowsDeletion(list.get(), {1}));
    EXPECT_EQ(1, deleted.deleted);
    EXPECT_EQ((std::vector<std::string>{"e1"}), Sources());
}

} // namespace
