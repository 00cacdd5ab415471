/*
 * Tests the helpers that draw an entry's status column: the progress bar fill, the tooltip with
 * speed and time left, the cell text, and the duration and rate formatters. Tables of states are
 * turned into fresh entries by MakeEntry or MakeConversion, which store each figure into the
 * entry's atomic fields. Each row is then checked against the expected output. Every helper is
 * also called with the closing flag set, and that call always yields no bar (-1) or no text. Tip
 * adds a guard byte after the buffer so that any write past the given size fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/EntryList.h"
#include "entries/StatusCell.h"

namespace {

// One row's transfer figures: done and total are byte counts (a total of -1 or 0 means no known
// length) and elapsedMs is the time the transfer has run.
struct EntryState {
    EntryStatus status;
    ProgressKind kind;
    std::int64_t done;
    std::int64_t total;
    std::uint32_t elapsedMs;
};

// Every entry gets the same source URL, since only the stored status and progress figures affect
// the outputs under test.
OwnedVideoEntry MakeEntry(const EntryState& state) {
    OwnedVideoEntry entry(NewVideoEntry("http://www.youtube.com/watch?v=a"));
    entry->status.store(state.status);
    entry->progressKind.store(state.kind);
    entry->bytesDone.store(state.done);
    entry->totalBytes.store(state.total);
    entry->elapsedMs.store(state.elapsedMs);
    return entry;
}

// Allocates size + 1 bytes of '#' but passes only size, so the last byte is a guard that must
// still be '#' afterwards; the returned length must also equal the length of the text actually
// written.
std::string Tip(const VideoEntry* entry, int size = 64, bool closing = false) {
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
    const int length = StatusTipText(buffer.data(), size, entry, closing);
    EXPECT_EQ('#', buffer[static_cast<std::size_t>(size)]) << "wrote past the buffer";
    EXPECT_EQ(static_cast<std::size_t>(length), std::string(buffer.data()).size());
    return buffer.data();
}

// A bar exists only while the page or stream is being fetched with counts and a positive total;
// for example 1 of 3 bytes gives 333, so the fill rounds down, and more bytes than announced are
// capped at full. The two 64-bit rows expect 500 where a plain done * 1000 product of INT64_MAX /
// 2 would overflow.
TEST(StatusBarFill, OnlyTransfersWithAKnownLengthHaveABar) {
    struct Row {
        const char* name;
        EntryState state;
        int fill;
    };
    const Row rows[] = {
        {"page half", {StatusGetVideoInfo, ProgressCounts, 500, 1000, 10}, 500},
        {"stream start", {StatusDownloading, ProgressCounts, 0, 1000, 0}, 0},
        {"stream a third", {StatusDownloading, ProgressCounts, 1, 3, 10}, 333},
        {"stream done", {StatusDownloading, ProgressCounts, 1000, 1000, 10}, StatusBarFull},
        {"more than announced", {StatusDownloading, ProgressCounts, 3000, 1000, 10}, StatusBarFull},
        {"beyond 32 bits",
         {StatusDownloading, ProgressCounts, 3221225472LL, 6442450944LL, 10},
         500},
        {"huge total", {StatusDownloading, ProgressCounts, INT64_MAX / 2, INT64_MAX, 10}, 500},
        {"no length", {StatusDownloading, ProgressCounts, 5000, -1, 10}, -1},
        {"headers not in", {StatusDownloading, ProgressCounts, 0, 0, 0}, -1},
        {"no counts yet", {StatusDownloading, ProgressNoCounts, 500, 1000, 10}, -1},
        {"starting", {StatusStarting, ProgressCounts, 500, 1000, 10}, -1},
        {"converting", {StatusConverting, ProgressCounts, 1000, 1000, 10}, -1},
        {"ok", {StatusOk, ProgressCounts, 1000, 1000, 10}, -1},
        {"cancelled", {StatusCancelled, ProgressCounts, 500, 1000, 10}, -1},
    };
    // Each row is checked twice: as shown, and with closing set, which must hide the bar.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedVideoEntry entry = MakeEntry(row.state);
        EXPECT_EQ(StatusBarFill(entry.get(), false), row.fill);
        EXPECT_EQ(StatusBarFill(entry.get(), true), -1);
    }
}

TEST(StatusTipText, SpeedAndTimeLeftOfATransfer) {
    struct Row {
        const char* name;
        EntryState state;
        const char* tip;
    };
    // Rate is bytes per elapsed second and time left is remaining bytes over that rate; for
    // "minutes", 10240 B/s prints as 10 KB/s and 10240 * 750 bytes left take 750 s, shown as
    // 12:30. For "beyond 32 bits", 4294967296 bytes in 4000 s is about 1073742 B/s, which prints
    // as 1048 KB/s, and the same amount left takes 4000 s, shown as 1:06:40.
    const Row rows[] = {
        // 1 MiB in one second, 3 MiB to go.
        {"known length",
         {StatusDownloading, ProgressCounts, 1048576, 4194304, 1000},
         "1024 KB/s - 0:03 left"},
        {"the page", {StatusGetVideoInfo, ProgressCounts, 2048, 4096, 2000}, "1 KB/s - 0:02 left"},
        {"slow", {StatusDownloading, ProgressCounts, 500, 1000, 1000}, "500 B/s - 0:01 left"},
        {"minutes",
         {StatusDownloading, ProgressCounts, 10240, 10240 * 751, 1000},
         "10 KB/s - 12:30 left"},
        {"hours",
         {StatusDownloading, ProgressCounts, 1000, 1000 + 3725 * 1000, 1000},
         "1000 B/s - 1:02:05 left"},
        {"no length", {StatusDownloading, ProgressCounts, 1048576, -1, 2000}, "512 KB/s"},
        {"all in", {StatusDownloading, ProgressCounts, 1000, 1000, 1000}, "1000 B/s"},
        {"beyond 32 bits",
         {StatusDownloading, ProgressCounts, 4294967296LL, 8589934592LL, 4000000},
         "1048 KB/s - 1:06:40 left"},
        {"no time yet", {StatusDownloading, ProgressCounts, 10240, 20480, 0}, ""},
        {"no byte yet", {StatusDownloading, ProgressCounts, 0, 20480, 0}, ""},
        {"no counts", {StatusDownloading, ProgressNoCounts, 10240, 20480, 100}, ""},
        {"converting", {StatusConverting, ProgressCounts, 10240, 20480, 100}, ""},
        {"ok", {StatusOk, ProgressCounts, 20480, 20480, 100}, ""},
        {"cancelled", {StatusCancelled, ProgressCounts, 10240, 20480, 100}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedVideoEntry entry = MakeEntry(row.state);
        EXPECT_EQ(Tip(entry.get()), row.tip);
        EXPECT_EQ(Tip(entry.get(), 64, true), "");
    }
}

// Conversion progress in microseconds of input against the input's total duration; waiting
// defaults to false so most rows can omit it.
struct ConversionState {
    std::int64_t doneUs;
    std::int64_t totalUs;
    std::uint32_t elapsedMs;
    bool waiting = false;
};

// Starts from a converting entry with no byte counts, so any bar or tip can only come from the
// conversion fields; waiting is stored as 1 or 0.
OwnedVideoEntry MakeConversion(const ConversionState& state) {
    OwnedVideoEntry entry = MakeEntry({StatusConverting, ProgressNoCounts, 0, 0, 0});
    entry->convertDoneUs.store(state.doneUs);
    entry->convertTotalUs.store(state.totalUs);
    entry->convertElapsedMs.store(state.elapsedMs);
    entry->waiting.store(state.waiting ? 1 : 0);
    return entry;
}

// Fill is done over total duration: 4.2 s of 10 s gives 420. A zero duration or an entry waiting
// for a slot gets no bar.
TEST(StatusBarFill, ConversionsWithAKnownDurationHaveABar) {
    const struct {
        const char* name;
        ConversionState state;
        int fill;
    } rows[] = {
        {"start", {0, 10000000, 0}, 0},
        {"under way", {4200000, 10000000, 900}, 420},
        {"past the duration", {11000000, 10000000, 900}, StatusBarFull},
        {"duration unknown", {4200000, 0, 900}, -1},
        {"waiting for a slot", {4200000, 10000000, 900, true}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedVideoEntry entry = MakeConversion(row.state);
        EXPECT_EQ(StatusBarFill(entry.get(), false), row.fill);
        EXPECT_EQ(StatusBarFill(entry.get(), true), -1);
    }
    // Leftover figures of a finished conversion draw nothing.
    OwnedVideoEntry finished = MakeConversion({4200000, 10000000, 900});
    // Only the status changes here, so the -1 shows that the status alone decides whether
    // conversion figures are drawn.
    finished->status.store(StatusOk);
    EXPECT_EQ(StatusBarFill(finished.get(), false), -1);
}

TEST(StatusTipText, SpeedAndTimeLeftOfAConversion) {
    const struct {
        const char* name;
        ConversionState state;
        const char* tip;
    } rows[] = {
        // 5 s of the input in 2 s: two and a half times as fast as it plays, 2 s to go.
        {"faster than it plays", {5000000, 10000000, 2000}, "2.5x - 0:02 left"},
        {"slower than it plays", {1000000, 10000000, 4000}, "0.2x - 0:36 left"},
        {"minutes", {60000000, 3600000000LL, 60000}, "1.0x - 59:00 left"},
        {"done", {10000000, 10000000, 5000}, "2.0x"},
        {"no report yet", {0, 10000000, 0}, ""},
        {"no time yet", {100000, 10000000, 0}, ""},
        {"duration unknown", {5000000, 0, 2000}, ""},
        {"waiting for a slot", {5000000, 10000000, 2000, true}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedVideoEntry entry = MakeConversion(row.state);
        EXPECT_EQ(Tip(entry.get()), row.tip);
        EXPECT_EQ(Tip(entry.get(), 64, true), "");
        // A 5-byte buffer keeps the first four characters plus the terminator.
        EXPECT_EQ(Tip(entry.get(), 5), std::string(row.tip).substr(0, 4));
    }
}

// A buffer of size n keeps at most n - 1 characters. Size 1 leaves only the terminator, and a null
// buffer of size 0 writes nothing and returns 0.
TEST(StatusTipText, CutToTheBuffer) {
    OwnedVideoEntry entry = MakeEntry({StatusDownloading, ProgressCounts, 1048576, 4194304, 1000});
    EXPECT_EQ(Tip(entry.get(), 10), "1024 KB/s");
    EXPECT_EQ(Tip(entry.get(), 14), "1024 KB/s - 0");
    EXPECT_EQ(Tip(entry.get(), 1), "");
    EXPECT_EQ(StatusTipText(nullptr, 0, entry.get(), false), 0);
}

// Under an hour the format is m:ss, from an hour on it is h:mm:ss with hours never wrapped (360000
// s gives 100:00:00), and negative seconds print as 0:00.
TEST(FormatDuration, MinutesAndHours) {
    struct Row {
        std::int64_t seconds;
        const char* text;
    };
    const Row rows[] = {{0, "0:00"},       {7, "0:07"},           {60, "1:00"},
                        {750, "12:30"},    {3599, "59:59"},       {3600, "1:00:00"},
                        {3725, "1:02:05"}, {360000, "100:00:00"}, {-5, "0:00"}};
    for (const Row& row : rows) {
        char text[32];
        FormatDuration(text, sizeof text, row.seconds);
        EXPECT_STREQ(text, row.text) << row.seconds;
    }
}

// Below 1024 bytes the rate stays in B/s; from 1024 up it is divided by 1024 and truncated, so
// 1048575 gives 1023 KB/s, not 1024.
TEST(FormatRate, BytesAndKilobytesPerSecond) {
    struct Row {
        std::int64_t rate;
        const char* text;
    };
    const Row rows[] = {{0, "0 B/s"}, {1023, "1023 B/s"}, {1024, "1 KB/s"}, {1048575, "1023 KB/s"}};
    for (const Row& row : rows) {
        char text[32];
        FormatRate(text, sizeof text, row.rate);
        EXPECT_STREQ(text, row.text) << row.rate;
    }
}

} // namespace

// The cell says what the tooltip says: a moving run its speed and time left, a bad end its
// reason; everything else only its status text.
TEST(StatusCellText, StatusTextThenSpeedOrReason) {
    struct Row {
        const char* name;
        EntryState state;
        const char* reason;
        const char* cell;
    };
    // A downloading cell adds the bytes done and the percent of the total before the tip (1048576
    // of 4194304 is 25%). A bad end adds its reason after a colon. An unknown status code gives an
    // empty cell even though a reason is set.
    const Row rows[] = {
        {"downloading",
         {StatusDownloading, ProgressCounts, 1048576, 4194304, 1000},
         "",
         "Downloading  1024 KB - 25% - 1024 KB/s - 0:03 left"},
        {"no speed yet",
         {StatusDownloading, ProgressCounts, 0, 4194304, 0},
         "",
         "Downloading  0 B - 0%"},
        {"no counts", {StatusGetVideoInfo, ProgressNoCounts, 0, 0, 0}, "", "Get Video Info  "},
        {"not found",
         {StatusCancelledNotFound, ProgressCounts, 500, 1000, 10},
         "the page holds no video",
         "Cancelled (not found): the page holds no video"},
        {"conversion error",
         {StatusConversionError, ProgressNone, 0, 0, 0},
         "FFmpeg ended with exit code 1",
         "Conversion Error: FFmpeg ended with exit code 1"},
        {"stopped", {StatusCancelled, ProgressCounts, 500, 1000, 10}, "", "Cancelled"},
        {"ok", {StatusOk, ProgressCounts, 1000, 1000, 10}, "", "OK"},
        {"unknown code", {static_cast<EntryStatus>(9), ProgressNone, 0, 0, 0}, "kept", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedVideoEntry entry = MakeEntry(row.state);
        SetEntryReason(entry.get(), row.reason);
        // The cell starts as "untouched" so that an empty expected cell proves the call wrote its
        // terminator.
        char cell[260] = "untouched";
        EXPECT_EQ(EntryCellText(entry.get(), ColumnStatus, cell, sizeof cell, false), 1);
        EXPECT_STREQ(cell, row.cell);
        // Cut to the buffer, never past it.
        char small[12];
        // A 12-byte buffer must hold exactly the first 11 characters of the full cell, whatever
        // the row.
        StatusCellText(small, sizeof small, entry.get(), false);
        EXPECT_EQ(std::string(small), std::string(row.cell).substr(0, sizeof small - 1));
        char closing[8] = "kept";
        // With closing set the call writes nothing, so the earlier contents of the buffer stay as
        // they were.
        StatusCellText(closing, sizeof closing, entry.get(), true);
        EXPECT_STREQ(closing, "kept");
    }
}
