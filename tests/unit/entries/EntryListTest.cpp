/*
 * Tests the entry list's texts and its own upkeep. FormatProgress writes byte counts in B or KB
 * with a percentage, and StatusText builds a row's status from its status code, progress kind,
 * counts and conversion times. EntryCellText picks the text of each of the three columns, while
 * the entry setters keep title, output path and reason. The list tests cover counting active
 * entries, renumbering rows, and AppendEntry, which keeps the list at MaxEntries by dropping the
 * oldest entries whose workers have ended. Text helpers write into buffers one byte longer than
 * the size they pass, filled with '#', so each also checks that nothing lands past the size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingDisplay.h"
#include "entries/EntryList.h"
#include "entries/ListLock.h"
#include "presets/Presets.h"
#include "support/FixedTexts.h"

namespace {

// Formats into a buffer of size bytes plus a '#' guard byte; size is what FormatProgress is told,
// and the guard must stay untouched.
std::string Format(std::int64_t n, std::int64_t total, int size = 64) {
    std::vector<char> buffer(size + 1, '#');
    FormatProgress(buffer.data(), size, n, total);
    EXPECT_EQ('#', buffer[size]) << "wrote past the buffer";
    return buffer.data();
}

// Below 1024 bytes the count shows in B, else in whole KB rounded down: 1536 gives 1 KB, and
// 5000000 / 1024 = 4882.8 gives 4882. A total of 0 or less adds no percentage. Otherwise it is n ×
// 100 / total rounded down and not capped, so 3000 of 2000 gives 150%. For INT64_MAX / 2 of
// INT64_MAX the exact ratio is just under one half, hence 49%.
TEST(FormatProgress, BytesKilobytesAndPercentage) {
    struct Row {
        std::int64_t n, total;
        const char* text;
    };
    const Row rows[] = {
        {0, -1, "0 B"},
        {1023, -1, "1023 B"},
        {1023, 0, "1023 B"},
        {1024, 2048, "1 KB - 50%"},
        {1536, -1, "1 KB"},
        {5000000, 10000000, "4882 KB - 50%"},
        {3000, 2000, "2 KB - 150%"},
        {2047, 2047, "1 KB - 100%"},
        {100, 1000, "100 B - 10%"},
        // Counts beyond 32 bits: 3 GiB of 6 GiB.
        {3221225472LL, 6442450944LL, "3145728 KB - 50%"},
        {2147483648LL, 4294967296LL, "2097152 KB - 50%"},
        // A product that would overflow 64 bits still gives the right percentage.
        {INT64_MAX / 2, INT64_MAX, "4503599627370495 KB - 49%"},
        {INT64_MAX, INT64_MAX, "9007199254740991 KB - 100%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.n) + " of " + std::to_string(row.total));
        EXPECT_EQ(row.text, Format(row.n, row.total));
    }
}

// The size counts the terminating null, so size 5 keeps 4 characters, 11 keeps "4882 KB - " with
// its trailing space, and 1 leaves only an empty string.
TEST(FormatProgress, CutToTheBuffer) {
    EXPECT_EQ("4882", Format(5000000, 10000000, 5));
    EXPECT_EQ("4882 KB - ", Format(5000000, 10000000, 11));
    EXPECT_EQ("4882 KB - 5", Format(5000000, 10000000, 12));
    EXPECT_EQ("", Format(5000000, 10000000, 1));
}

// One entry's status, progress kind and counts, with the status text they must give.
struct StatusRow {
    const char* name;
    int status;
    int progressKind;
    std::int64_t bytesDone, totalBytes;
    const char* text;
};

// Codes 1 and 2 add two spaces and then, only with ProgressCounts, the counts as FormatProgress
// writes them; the other codes ignore counts. Codes outside 0 to 8 give an empty text, which still
// overwrites the earlier buffer contents.
TEST(StatusText, EveryCode) {
    const StatusRow rows[] = {
        {"starting", 0, ProgressNone, 0, 0, "Starting"},
        {"page without counts", 1, ProgressNoCounts, 5000, 9000, "Get Video Info  "},
        {"page before any report", 1, ProgressNone, 0, 0, "Get Video Info  "},
        {"page with counts", 1, ProgressCounts, 700, -1, "Get Video Info  700 B"},
        {"stream with counts", 2, ProgressCounts, 1536, 3072, "Downloading  1 KB - 50%"},
        {"stream without counts", 2, ProgressNoCounts, 1536, 3072, "Downloading  "},
        {"stream beyond 4 GiB", 2, ProgressCounts, 5368709120LL, 10737418240LL,
         "Downloading  5242880 KB - 50%"},
        {"not found", 3, ProgressCounts, 1536, 3072, "Not found"},
        {"converting ignores counts", 4, ProgressCounts, 1536, 3072, "Converting"},
        {"ok", 5, ProgressNone, 0, 0, "OK"},
        {"cancelled", 6, ProgressCounts, 10, 20, "Cancelled"},
        {"cancelled not found", 7, ProgressNone, 0, 0, "Cancelled (not found)"},
        {"conversion error", 8, ProgressNone, 0, 0, "Conversion Error"},
        {"above the codes", 9, ProgressCounts, 1536, 3072, ""},
        {"negative", -1, ProgressNone, 0, 0, ""},
        {"far outside", 32767, ProgressNone, 0, 0, ""},
    };
    for (const StatusRow& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedVideoEntry entry(NewVideoEntry("u"));
        entry->status = static_cast<std::int16_t>(row.status);
        entry->progressKind = static_cast<std::int16_t>(row.progressKind);
        entry->bytesDone = row.bytesDone;
        entry->totalBytes = row.totalBytes;
        char buffer[128];
        // "previous" in the buffer shows that an expected empty text was really written, not left
        // out.
        std::strcpy(buffer, "previous");
        StatusText(buffer, sizeof buffer, entry.get(), false);
        EXPECT_STREQ(row.text, buffer);
    }
}

// The conversion percentage is doneUs × 100 / totalUs rounded down and held to 0–100: 4299999 of
// 10000000 gives 42%, 10500000 gives 100%, and a negative report gives 0%. A totalUs of 0 shows no
// percentage, a waiting entry shows "Waiting", and other statuses ignore the times.
TEST(StatusText, ConversionShowsItsPercentageOnceTheDurationIsKnown) {
    const struct {
        const char* name;
        int status;
        std::int64_t doneUs, totalUs;
        bool waiting;
        const char* text;
    } rows[] = {
        {"duration unknown", StatusConverting, 4200000, 0, false, "Converting"},
        {"nothing reported yet", StatusConverting, 0, 10000000, false, "Converting  0%"},
        {"under way", StatusConverting, 4299999, 10000000, false, "Converting  42%"},
        {"written past the duration", StatusConverting, 10500000, 10000000, false,
         "Converting  100%"},
        {"negative report", StatusConverting, -5, 10000000, false, "Converting  0%"},
        {"beyond 32 bits of microseconds", StatusConverting, 5000000000LL, 20000000000LL, false,
         "Converting  25%"},
        {"waiting for a slot", StatusConverting, 4200000, 10000000, true, "Waiting"},
        {"only while converting", StatusOk, 4200000, 10000000, false, "OK"},
        {"not for a transfer", StatusDownloading, 4200000, 10000000, false, "Downloading  "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedVideoEntry entry(NewVideoEntry("u"));
        entry->status = static_cast<std::int16_t>(row.status);
        entry->convertDoneUs = row.doneUs;
        entry->convertTotalUs = row.totalUs;
        entry->waiting = row.waiting ? 1 : 0;
        char buffer[64] = "previous";
        StatusText(buffer, sizeof buffer, entry.get(), false);
        EXPECT_STREQ(row.text, buffer);
    }
    // Cut to the buffer like every text.
    OwnedVideoEntry entry(NewVideoEntry("u"));
    entry->status = StatusConverting;
    entry->convertDoneUs = 4200000;
    entry->convertTotalUs = 10000000;
    // Size 16 holds all 15 characters of "Converting  42%" and its null; each smaller size keeps
    // size − 1 characters, down to the empty text at size 1.
    for (int size : {1, 10, 11, 12, 13, 15, 16}) {
        SCOPED_TRACE(size);
        std::vector<char> buffer(size + 1, '#');
        StatusText(buffer.data(), size, entry.get(), false);
        EXPECT_EQ(std::string("Converting  42%").substr(0, size - 1), buffer.data());
        EXPECT_EQ('#', buffer[size]);
    }
}

// With the closing argument true, the buffer keeps what it had.
TEST(StatusText, WritesNothingOnceClosing) {
    OwnedVideoEntry entry(NewVideoEntry("u"));
    entry->status = StatusOk;
    char buffer[32] = "previous";
    StatusText(buffer, sizeof buffer, entry.get(), true);
    EXPECT_STREQ("previous", buffer);
}

TEST(StatusText, CutToTheBuffer) {
    OwnedVideoEntry entry(NewVideoEntry("u"));
    entry->status = StatusDownloading;
    entry->progressKind = ProgressCounts;
    entry->bytesDone = 1536;
    entry->totalBytes = 3072;
    // Size 24 holds all 23 characters of "Downloading  1 KB - 50%"; sizes 1 to 16 cut it to size −
    // 1 characters.
    for (int size : {1, 5, 14, 16, 24}) {
        SCOPED_TRACE(size);
        std::vector<char> buffer(size + 1, '#');
        StatusText(buffer.data(), size, entry.get(), false);
        EXPECT_EQ(std::string("Downloading  1 KB - 50%").substr(0, size - 1), buffer.data());
        EXPECT_EQ('#', buffer[size]);
    }
}

// Returns one column's text, requiring EntryCellText to report 1 for it. buffer[0] is set to an
// empty string first so that a result that writes nothing still reads as text, and the guard byte
// after size must stay '#'.
std::string Cell(const VideoEntry* entry, int column, int size = 300) {
    std::vector<char> buffer(size + 1, '#');
    buffer[0] = '\0';
    EXPECT_EQ(1, EntryCellText(entry, column, buffer.data(), size, false));
    EXPECT_EQ('#', buffer[size]);
    return buffer.data();
}

// Printf-style sequences in the source and title come out as written. An untitled entry shows
// "NoName"; a titled one shows the title followed by its preset's extension in brackets. That is
// ".avi" for preset 1; for preset 999, outside the table, it is the extension of PresetTable's
// first preset.
TEST(EntryCellText, TheThreeColumns) {
    OwnedVideoEntry entry(NewVideoEntry("http://www.youtube.com/watch?v=%s%d%%"));
    entry->preset = 1;
    EXPECT_EQ("http://www.youtube.com/watch?v=%s%d%%", Cell(entry.get(), ColumnSource));
    EXPECT_EQ("NoName", Cell(entry.get(), ColumnName));
    EXPECT_EQ("Starting", Cell(entry.get(), ColumnStatus));

    SetEntryTitle(entry.get(), "abc");
    EXPECT_EQ("abc (.avi)", Cell(entry.get(), ColumnName));
    SetEntryTitle(entry.get(), "100% %s");
    EXPECT_EQ("100% %s (.avi)", Cell(entry.get(), ColumnName));

    char extension[8];
    PresetExtension(PresetTable[0].id, extension);
    entry->preset = 999;
    SetEntryTitle(entry.get(), "abc");
    EXPECT_EQ(std::string("abc (") + extension + ")", Cell(entry.get(), ColumnName));
}

// Any column other than the three, here -1, 3 and 100, returns 0 and leaves the buffer as it was.
TEST(EntryCellText, OtherColumnsWriteNothing) {
    OwnedVideoEntry entry(NewVideoEntry("u"));
    for (int column : {-1, 3, 100}) {
        SCOPED_TRACE(column);
        char buffer[16] = "previous";
        EXPECT_EQ(0, EntryCellText(entry.get(), column, buffer, sizeof buffer, false));
        EXPECT_STREQ("previous", buffer);
    }
}

// Size 17 keeps the first 16 characters of "A long title (.avi)"; the untitled default is cut the
// same way, to "NoN" at size 4.
TEST(EntryCellText, CutToTheBuffer) {
    OwnedVideoEntry entry(NewVideoEntry("http://www.youtube.com/watch?v=abc"));
    entry->preset = 1;
    SetEntryTitle(entry.get(), "A long title");
    EXPECT_EQ("http", Cell(entry.get(), ColumnSource, 5));
    EXPECT_EQ("A long title (.a", Cell(entry.get(), ColumnName, 17));
    OwnedVideoEntry untitled(NewVideoEntry("u"));
    EXPECT_EQ("NoN", Cell(untitled.get(), ColumnName, 4));
}

// A new entry copies its source and takes SourceWatchPage as its kind for this link. It starts
// with preset 0, empty texts, status Starting, no progress, zero counts and row, and no active
// worker. FreeVideoEntry must accept null.
TEST(VideoEntry, NewEntryStartsEmpty) {
    OwnedVideoEntry entry(NewVideoEntry("http://www.youtube.com/watch?v=abc"));
    EXPECT_EQ(SourceWatchPage, entry->sourceKind);
    EXPECT_EQ(0, entry->preset);
    EXPECT_STREQ("http://www.youtube.com/watch?v=abc", entry->source);
    EXPECT_STREQ("", entry->title);
    EXPECT_STREQ("", entry->outputPath);
    EXPECT_FALSE(EntryHasReason(entry.get()));
    EXPECT_EQ(StatusStarting, entry->status.load());
    EXPECT_EQ(ProgressNone, entry->progressKind.load());
    EXPECT_EQ(0, entry->bytesDone.load());
    EXPECT_EQ(0, entry->totalBytes.load());
    EXPECT_EQ(0u, entry->elapsedMs.load());
    EXPECT_EQ(0, entry->cancel.load());
    EXPECT_EQ(0, entry->row.load());
    EXPECT_FALSE(WorkerActive(entry->worker));
    FreeVideoEntry(nullptr);
}

// Setting the title leaves the output path alone. The copy functions return the full length even
// when the buffer is too small: "/d/First title.avi" is 18 characters, of which an 8-byte buffer
// holds 7 and the null. A null buffer with size 0 only gets the length.
TEST(VideoEntry, TextsAreReplacedWhole) {
    OwnedVideoEntry entry(NewVideoEntry("u"));
    EXPECT_FALSE(EntryHasTitle(entry.get()));
    EXPECT_FALSE(EntryHasOutputPath(entry.get()));
    SetEntryTitle(entry.get(), "First title");
    SetEntryOutputPath(entry.get(), "/d/First title.avi");
    SetEntryTitle(entry.get(), "Second");
    EXPECT_TRUE(EntryHasTitle(entry.get()));
    EXPECT_TRUE(EntryHasOutputPath(entry.get()));
    char buffer[8];
    EXPECT_EQ(6, CopyEntryTitle(entry.get(), buffer, sizeof buffer));
    EXPECT_STREQ("Second", buffer);
    EXPECT_EQ(18, CopyEntryOutputPath(entry.get(), buffer, sizeof buffer));
    EXPECT_STREQ("/d/Firs", buffer);
    EXPECT_EQ(18, CopyEntryOutputPath(entry.get(), nullptr, 0));
}

// A reason keeps only its first line, ended by '\n' or '\r', cut to EntryReasonMaximum characters.
// A null or empty text clears the earlier reason, so EntryHasReason turns false. The returned
// length is that of the kept text.
TEST(VideoEntry, ReasonIsOneBoundedLine) {
    struct Case {
        const char* given;
        std::string kept;
    };
    const std::string longLine(EntryReasonMaximum + 50, 'x');
    const Case cases[] = {
        {"HTTP status 404", "HTTP status 404"},
        {"first line\nsecond line", "first line"},
        {"carriage\r\nreturn", "carriage"},
        {longLine.c_str(), std::string(EntryReasonMaximum, 'x')},
        {nullptr, ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        OwnedVideoEntry entry(NewVideoEntry("u"));
        SetEntryReason(entry.get(), "an earlier reason");
        SetEntryReason(entry.get(), c.given);
        char buffer[EntryReasonMaximum + 10];
        const int length = CopyEntryReason(entry.get(), buffer, sizeof buffer);
        EXPECT_EQ(c.kept, buffer) << (c.given != nullptr ? c.given : "(null)");
        EXPECT_EQ(static_cast<int>(c.kept.size()), length);
        EXPECT_EQ(!c.kept.empty(), EntryHasReason(entry.get()));
    }
}

// Adds entries straight to the PtrList, bypassing AppendEntry, so there is no cap, no row
// numbering and no display or changes update.
OwnedEntryList ListWithStatuses(const std::vector<int>& statuses) {
    OwnedEntryList list(CreateEntryList());
    for (int status : statuses) {
        VideoEntry* entry = NewVideoEntry("u");
        entry->status = static_cast<std::int16_t>(status);
        PtrList_Add(list->entries, entry);
    }
    return list;
}

// Only codes 5 to 8 count as finished; all others, including 9, -1 and 32767, count as active, so
// {5, 4, 8, 9, 6} gives 2 (the 4 and the 9).
TEST(EntryList, CountActiveEntriesCountsAllButTheFinishedCodes) {
    EXPECT_EQ(0, CountActiveEntries(ListWithStatuses({}).get()));
    EXPECT_EQ(0, CountActiveEntries(ListWithStatuses({5, 6, 7, 8}).get()));
    EXPECT_EQ(8, CountActiveEntries(ListWithStatuses({0, 1, 2, 3, 4, 9, -1, 32767}).get()));
    EXPECT_EQ(2, CountActiveEntries(ListWithStatuses({5, 4, 8, 9, 6}).get()));
}

// Every row is first set wrong, from 40 down to 37; RenumberEntries returns 1 and sets each to its
// index. EntryAt gives null outside 0 to count − 1.
TEST(EntryList, RenumberSetsRowsToPositions) {
    OwnedEntryList list = ListWithStatuses({5, 5, 5, 5});
    for (int i = 0; i < 4; ++i) EntryAt(list.get(), i)->row = 40 - i;
    EXPECT_EQ(1, RenumberEntries(list.get()));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i, EntryAt(list.get(), i)->row.load());
    EXPECT_EQ(nullptr, EntryAt(list.get(), 4));
    EXPECT_EQ(nullptr, EntryAt(list.get(), -1));
}

// A new list is empty with reserved 0, room for at least 10 entries and growth by 5, and its free,
// save and load callbacks are all set.
TEST(EntryList, CreatedEmptyWithItsCallbacks) {
    OwnedEntryList list(CreateEntryList());
    EXPECT_EQ(0, EntryCount(list.get()));
    EXPECT_EQ(0u, list->reserved);
    EXPECT_EQ(0, list->entries->count);
    EXPECT_GE(list->entries->capacity, 10);
    EXPECT_EQ(5, list->entries->growBy);
    EXPECT_NE(nullptr, list->entries->freeItem);
    EXPECT_NE(nullptr, list->entries->saveItem);
    EXPECT_NE(nullptr, list->entries->loadItem);
}

// Each append returns the new row, equal to the count before it, and writes it into the entry's
// row. It raises changes by exactly one and tells the display "all N" with the new count.
TEST(AppendEntry, ReturnsAndShowsTheNewLastRow) {
    OwnedEntryList list(CreateEntryList());
    RecordingDisplay display;
    ListLock lock;
    lock.create();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        display.calls.clear();
        const std::uint32_t changesBefore = list->changes;
        VideoEntry* entry = NewVideoEntry(("u" + std::to_string(i)).c_str());
        ASSERT_EQ(i, AppendEntry(list.get(), &display, &lock, entry));
        EXPECT_EQ(entry, EntryAt(list.get(), i));
        EXPECT_EQ(i, entry->row.load());
        EXPECT_EQ(changesBefore + 1, list->changes);
        // The list shows its rows and leaves the focus to its caller.
        EXPECT_EQ(std::vector<std::string>{"all " + std::to_string(i + 1)}, display.calls);
    }
    // The lock was given back.
    EXPECT_TRUE(lock.acquire().owns_lock());
}

// With a null display and lock, the append still returns rows 0 then 1 and keeps the order.
TEST(AppendEntry, WorksWithoutADisplayOrALock) {
    OwnedEntryList list(CreateEntryList());
    EXPECT_EQ(0, AppendEntry(list.get(), nullptr, nullptr, NewVideoEntry("a")));
    EXPECT_EQ(1, AppendEntry(list.get(), nullptr, nullptr, NewVideoEntry("b")));
    EXPECT_STREQ("b", EntryAt(list.get(), 1)->source);
}

// Fills the list to the cap through AppendEntry, as the program does.
OwnedEntryList FullList(RecordingDisplay& display) {
    OwnedEntryList list(CreateEntryList());
    // Each entry's source is its index, so tests can read which ones were dropped.
    for (int i = 0; i < MaxEntries; ++i) {
        VideoEntry* entry = NewVideoEntry(std::to_string(i).c_str());
        entry->status = StatusOk;
        AppendEntry(list.get(), &display, nullptr, entry);
    }
    return list;
}

// FAIL() ends this helper at the first mismatch and marks the test failed.
void ExpectRowsArePositions(const EntryList* list) {
    for (int i = 0; i < EntryCount(list); ++i)
        if (EntryAt(list, i)->row.load() != i) FAIL() << "row of entry " << i;
}

// A full list drops its first entry on the next append, whatever that entry's status, once its
// worker has finished; the new entry takes the last row, MaxEntries − 1. The expected "all 30000"
// puts MaxEntries at 30000.
TEST(AppendEntry, BeyondTheCapDropsTheOldest) {
    RecordingDisplay display;
    OwnedEntryList list = FullList(display);
    ASSERT_EQ(MaxEntries, EntryCount(list.get()));
    EntryAt(list.get(), 0)->status = StatusStarting; // whatever its status

    ASSERT_EQ(MaxEntries - 1, AppendEntry(list.get(), &display, nullptr, NewVideoEntry("new")));
    EXPECT_EQ(MaxEntries, EntryCount(list.get()));
    EXPECT_STREQ("1", EntryAt(list.get(), 0)->source);
    EXPECT_STREQ("new", EntryAt(list.get(), MaxEntries - 1)->source);
    EXPECT_EQ(MaxEntries - 1, EntryAt(list.get(), MaxEntries - 1)->row.load());
    ExpectRowsArePositions(list.get());
    EXPECT_EQ("all 30000", display.calls.back());
    EXPECT_EQ(MaxEntries, display.rowCount);
}

// A running worker shields entry 0, so the oldest entry after it, "1", is dropped instead, and "2"
// moves up to row 1. Entry 0 is marked finished at the end so the list can go.
TEST(AppendEntry, NeverDropsAnEntryWhoseWorkerRuns) {
    RecordingDisplay display;
    OwnedEntryList list = FullList(display);
    // Entry 0's worker still runs (it finished its status but not its thread).
    EntryAt(list.get(), 0)->worker.finished = 0;
    ASSERT_EQ(MaxEntries - 1, AppendEntry(list.get(), &display, nullptr, NewVideoEntry("new")));
    EXPECT_EQ(MaxEntries, EntryCount(list.get()));
    EXPECT_STREQ("0", EntryAt(list.get(), 0)->source);
    EXPECT_STREQ("2", EntryAt(list.get(), 1)->source);
    ExpectRowsArePositions(list.get());
    EntryAt(list.get(), 0)->worker.finished = 1;
}

// With every worker running nothing can be dropped, so two appends take the list to MaxEntries +
// 2. Once all have ended, one more append drops enough of the oldest entries to get back to the
// cap: MaxEntries + 3 − MaxEntries = 3, namely "0", "1" and "2", so "3" comes first.
TEST(AppendEntry, ExceedsTheCapOnlyByRunningEntriesUntilTheyEnd) {
    RecordingDisplay display;
    OwnedEntryList list = FullList(display);
    for (int i = 0; i < MaxEntries; ++i) EntryAt(list.get(), i)->worker.finished = 0;
    // Each new entry's worker starts right after it is appended.
    int expectedRow = MaxEntries;
    for (const char* source : {"a", "b"}) {
        VideoEntry* entry = NewVideoEntry(source);
        ASSERT_EQ(expectedRow++, AppendEntry(list.get(), &display, nullptr, entry));
        entry->worker.finished = 0;
    }
    EXPECT_EQ(MaxEntries + 2, EntryCount(list.get()));
    EXPECT_EQ(MaxEntries + 2, display.rowCount);
    EXPECT_STREQ("0", EntryAt(list.get(), 0)->source);

    // Once they have ended, the next append brings the list back to the cap.
    for (int i = 0; i < EntryCount(list.get()); ++i) EntryAt(list.get(), i)->worker.finished = 1;
    ASSERT_EQ(MaxEntries - 1, AppendEntry(list.get(), &display, nullptr, NewVideoEntry("c")));
    EXPECT_EQ(MaxEntries, EntryCount(list.get()));
    EXPECT_EQ(MaxEntries, display.rowCount);
    EXPECT_STREQ("3", EntryAt(list.get(), 0)->source);
    EXPECT_STREQ("c", EntryAt(list.get(), MaxEntries - 1)->source);
    ExpectRowsArePositions(list.get());
}

// Filled directly to PtrListMaxCount with running workers, the list has nothing to drop and no
// room. AppendEntry returns -1 without changing the list, its changes counter or the display. The
// refused entry stays owned by the test.
TEST(AppendEntry, RefusedOnlyWhenTheListIsFullOfRunningEntries) {
    RecordingDisplay display;
    OwnedEntryList list(CreateEntryList());
    for (int i = 0; i < PtrListMaxCount; ++i) {
        VideoEntry* entry = NewVideoEntry("u");
        entry->worker.finished = 0;
        PtrList_Add(list->entries, entry);
    }
    const std::uint32_t changesBefore = list->changes;
    OwnedVideoEntry refused(NewVideoEntry("refused"));
    EXPECT_EQ(-1, AppendEntry(list.get(), &display, nullptr, refused.get()));
    EXPECT_EQ(PtrListMaxCount, EntryCount(list.get()));
    EXPECT_EQ(changesBefore, list->changes);
    EXPECT_TRUE(display.calls.empty());
    // Workers are marked over again before the list goes, as in every test that set them running.
    for (int i = 0; i < PtrListMaxCount; ++i) EntryAt(list.get(), i)->worker.finished = 1;
}

} // namespace
