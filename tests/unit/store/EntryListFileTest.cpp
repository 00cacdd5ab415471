/*
 * Checks the binary entry-list file from both sides. SaveEntryList must write an exact
 * little-endian layout: a 12-byte signature, a 32-bit reserved word, a 16-bit record count, then
 * one record per entry. LoadEntryList must rebuild entries from that layout, including from
 * truncated, damaged or random input. Lists are built with MakeList from EntryFields rows, and
 * expected bytes are assembled by hand or with RecordBytes and the FileBytes helpers, then written
 * into a Sandbox folder. Each loaded entry is checked with ExpectEntry, and a LoadOutcome
 * out-parameter reports whether the file was missing, whole or damaged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "common/Sandbox.h"
#include "entries/EntryList.h"
#include "entries/EntryListSnapshot.h"
#include "store/EntryListFile.h"
#include "support/FixedTexts.h"
#include "support/RecordStream.h"

namespace {

// sizeof on a string literal counts its terminating zero, so subtracting 1 gives the text length;
// the signature fills the first 12 bytes of the file, as the layout tests below expect.
static_assert(sizeof EntryListSignature - 1 == 12);
static_assert(sizeof EntryListFileName - 1 == 11);

// One entry's persisted fields, declared in the same order a record stores them, so RecordBytes
// can emit them from top to bottom.
struct EntryFields {
    std::int16_t sourceKind;
    std::int16_t preset;
    std::string source;
    std::string title;
    std::string outputPath;
    std::int16_t status;
    std::int16_t progressKind;
};

// Builds an entry through NewVideoEntry and the title and output-path setters, then sets the
// numeric fields directly; the callers here add the returned pointer to a list.
VideoEntry* MakeEntry(const EntryFields& fields) {
    VideoEntry* entry = NewVideoEntry(fields.source.c_str());
    entry->sourceKind = fields.sourceKind;
    entry->preset = fields.preset;
    SetEntryTitle(entry, fields.title.c_str());
    SetEntryOutputPath(entry, fields.outputPath.c_str());
    entry->status = fields.status;
    entry->progressKind = fields.progressKind;
    return entry;
}

// Creates an owned list holding one new entry per row, in row order, with the header's reserved
// word set so tests can check that it survives a save.
OwnedEntryList MakeList(const std::vector<EntryFields>& rows, std::uint32_t reserved = 0) {
    OwnedEntryList list(CreateEntryList());
    list->reserved = reserved;
    for (const EntryFields& row : rows) PtrList_Add(list->entries, MakeEntry(row));
    return list;
}

// Expected bytes of one record: 12 zero bytes, sourceKind and preset as 16-bit values, each of the
// three texts as a 32-bit length followed by its characters, then status and progressKind. The
// fixed part is 32 bytes, so texts of 1, 1 and 0 characters give 34. Negative fields are cast to
// uint16 first, so preset -1 is written as FF FF.
std::string RecordBytes(const EntryFields& fields) {
    return std::string(12, '\0') + U16Bytes(static_cast<std::uint16_t>(fields.sourceKind)) +
           U16Bytes(static_cast<std::uint16_t>(fields.preset)) + String32Bytes(fields.source) +
           String32Bytes(fields.title) + String32Bytes(fields.outputPath) +
           U16Bytes(static_cast<std::uint16_t>(fields.status)) +
           U16Bytes(static_cast<std::uint16_t>(fields.progressKind));
}

// Checks the saved fields, and also that everything not stored comes back reset: zero byte counts
// and elapsed time, no cancel request, no running worker, and a row equal to the entry's position.
// ASSERT_NE only returns from this helper, so the caller's test keeps running after a null entry.
void ExpectEntry(const EntryFields& expected, const VideoEntry* entry, int row) {
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(expected.sourceKind, entry->sourceKind);
    EXPECT_EQ(expected.preset, entry->preset);
    EXPECT_EQ(expected.source, entry->source);
    EXPECT_EQ(expected.title, entry->title);
    EXPECT_EQ(expected.outputPath, entry->outputPath);
    EXPECT_EQ(expected.status, entry->status.load());
    EXPECT_EQ(expected.progressKind, entry->progressKind.load());
    EXPECT_EQ(0, entry->bytesDone.load());
    EXPECT_EQ(0, entry->totalBytes.load());
    EXPECT_EQ(0u, entry->elapsedMs.load());
    EXPECT_EQ(0, entry->cancel.load());
    EXPECT_EQ(row, entry->row.load());
    EXPECT_FALSE(WorkerActive(entry->worker));
}

// Three records that between them cover both source kinds, empty title and output texts, a
// negative preset, and a preset whose two bytes differ, which exposes a swapped byte order.
const std::vector<EntryFields> ThreeEntries = {
    {SourceWatchPage, 1, "http://www.youtube.com/watch?v=a", "abc", "/d/abc.avi", StatusOk,
     ProgressCounts},
    {SourceLocalFile, -1, "/home/u/v.mp4", "", "", StatusConversionError, ProgressNone},
    {SourceWatchPage, 0x0102, "u", "t", "", StatusCancelled, ProgressNoCounts},
};

TEST(EntryListFile, SavesTheExactLayout) {
    Sandbox sandbox;
    const std::string path = sandbox.path(EntryListFileName);
    // A reserved word whose four bytes all differ shows that it is written low byte first, as D4
    // C3 B2 A1.
    OwnedEntryList list = MakeList(ThreeEntries, 0xA1B2C3D4);
    ASSERT_EQ(1, SaveEntryList(list.get(), path.c_str()));

    const unsigned char head[] = {'V',  'i', 'd', 'f', 'e',  'r',  'r',  'y',
                                  'L',  'i', 's', 't', 0xD4, 0xC3, 0xB2, 0xA1, // reserved
                                  0x03, 0x00};                                 // three records
    const unsigned char first[] = {
        0,    0,    0,    0,    0,   0,   0,   0,   0,   0,   0,   0, // reserved
        0x00, 0x00,                                                   // sourceKind
        0x01, 0x00,                                                   // preset
        0x20, 0x00, 0x00, 0x00, 'h', 't', 't', 'p', ':', '/', '/', 'w', 'w', 'w',
        '.',  'y',  'o',  'u',  't', 'u', 'b', 'e', '.', 'c', 'o', 'm', '/', 'w',
        'a',  't',  'c',  'h',  '?', 'v', '=',
        'a',                                                                      // source
        0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c',                                    // title
        0x0A, 0x00, 0x00, 0x00, '/', 'd', '/', 'a', 'b', 'c', '.', 'a', 'v', 'i', // outputPath
        0x05, 0x00,                                                               // status
        0x02, 0x00,                                                               // progressKind
    };
    const unsigned char second[] = {
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0x01, 0x00, 0xFF,
        0xFF, 0x0D, 0x00, 0x00, 0x00, '/',  'h',  'o',  'm',  'e',  '/',  'u',  '/',  'v',  '.',
        'm',  'p',  '4',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
    };
    // The third record's preset 0x0102 must appear as 02 01, low byte first like every other
    // field.
    const unsigned char third[] = {
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
        0x00, 0x00, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 'u',  0x01, 0x00, 0x00,
        0x00, 't',  0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00,
    };
    std::string expected;
    // Joins the four arrays in file order into one string, so a single comparison reports any byte
    // out of place.
    for (const auto& [bytes, size] :
         {std::pair{head, sizeof head}, std::pair{first, sizeof first},
          std::pair{second, sizeof second}, std::pair{third, sizeof third}})
        expected.append(reinterpret_cast<const char*>(bytes), size);
    // Each record is 32 bytes plus its texts.
    EXPECT_EQ(32u + 32 + 3 + 10, sizeof first);
    // The second record has 13 source characters and two empty texts, whose zero lengths still
    // take four bytes each.
    EXPECT_EQ(32u + 13, sizeof second);
    EXPECT_EQ(32u + 2, sizeof third);
    EXPECT_EQ(expected, Sandbox::read(path));
}

// Saves and reloads the three rows; the reserved word 77 must come back, and ExpectEntry requires
// each entry's row to equal its index and its run-time state to be reset.
TEST(EntryListFile, RoundTripsEntriesInOrderWithFreshRows) {
    Sandbox sandbox;
    const std::string path = sandbox.path(EntryListFileName);
    OwnedEntryList saved = MakeList(ThreeEntries, 77);
    ASSERT_EQ(1, SaveEntryList(saved.get(), path.c_str()));

    OwnedEntryList loaded(CreateEntryList());
    ASSERT_EQ(1, LoadEntryList(loaded.get(), path.c_str()));
    EXPECT_EQ(77u, loaded->reserved);
    ASSERT_EQ(3, EntryCount(loaded.get()));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectEntry(ThreeEntries[i], EntryAt(loaded.get(), i), i);
    }
}

// The auto-save writes from a snapshot taken on the UI thread: the file is the same, byte for
// byte, as one written from the list itself, and a snapshot reused for a smaller list keeps
// nothing of the larger one.
TEST(EntryListFile, ASnapshotSavesTheSameBytesAsItsList) {
    Sandbox sandbox;
    std::vector<EntryFields> rows = ThreeEntries;
    // A fourth row with a 300-character source, a title containing multi-byte UTF-8 characters and
    // a 255-character output path, all within the load limits, plus a fifth row with every text
    // empty.
    rows.push_back({SourceLocalFile, 7, std::string(300, 's'), "Caf\xC3\xA9 \xE2\x80\x94 t",
                    "/out/" + std::string(250, 'p'), StatusConversionError, ProgressCounts});
    rows.push_back({SourceWatchPage, 2, "", "", "", StatusStarting, ProgressNone});
    EntryListSnapshot snapshot;
    // The counts shrink from 5 to 2 to 0 while the same snapshot object is reused, so any entry or
    // reserved word left over from a larger list would change the bytes.
    for (const auto& [count, reserved] : {std::pair{5, 0xA1B2C3D4u}, std::pair{2, 9u},
                                          std::pair{0, 0u}}) {
        SCOPED_TRACE(count);
        OwnedEntryList list = MakeList({rows.begin(), rows.begin() + count}, reserved);
        // Both files are overwritten each round; comparing them with each other avoids spelling
        // out the expected bytes.
        const std::string direct = sandbox.path("direct.dat");
        const std::string viaSnapshot = sandbox.path("snapshot.dat");
        ASSERT_EQ(1, SaveEntryList(list.get(), direct.c_str()));
        // The snapshot path copies the list into the snapshot, rebuilds a list from it, and then
        // saves through the ordinary SaveEntryList.
        TakeEntryListSnapshot(list.get(), &snapshot);
        OwnedEntryList rebuilt(EntryListFromSnapshot(snapshot));
        ASSERT_EQ(1, SaveEntryList(rebuilt.get(), viaSnapshot.c_str()));
        EXPECT_EQ(Sandbox::read(direct), Sandbox::read(viaSnapshot));
    }
}

TEST(EntryListFile, EmptyListIsSignatureReservedAndZeroCount) {
    Sandbox sandbox;
    const std::string path = sandbox.path(EntryListFileName);
    OwnedEntryList empty(CreateEntryList());
    ASSERT_EQ(1, SaveEntryList(empty.get(), path.c_str()));
    // An empty list takes 18 bytes: the 12-character signature, a zero reserved word and a zero
    // count.
    EXPECT_EQ(std::string("VidferryList") + std::string(6, '\0'), Sandbox::read(path));

    OwnedEntryList loaded(CreateEntryList());
    // Loading that file succeeds with no entries, so a count of 0 with nothing after it is
    // accepted.
    EXPECT_EQ(1, LoadEntryList(loaded.get(), path.c_str()));
    EXPECT_EQ(0, EntryCount(loaded.get()));
}

// Texts longer than the load limits of 2001, 257 and 1001 characters, for source, title and
// outputPath in that order, are cut to the limit, and the next record must still be read from its
// own place.
TEST(EntryListFile, TextLimits) {
    struct Row {
        const char* name;
        std::size_t source, title, outputPath; // lengths stored
    };
    // Each row gives the lengths saved: exactly at each limit, one character over, and far over,
    // with 70000 source characters.
    const Row rows[] = {
        {"at the limits", 2001, 257, 1001},
        {"one beyond", 2002, 258, 1002},
        {"far beyond", 70000, 5000, 3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        // Each text starts with its own character followed by filler, so its total length equals
        // the row's value.
        const EntryFields longOne{SourceWatchPage,
                                  3,
                                  "h" + std::string(row.source - 1, 's'),
                                  "t" + std::string(row.title - 1, 'n'),
                                  "/" + std::string(row.outputPath - 1, 'o'),
                                  StatusOk,
                                  ProgressNone};
        // A normal record placed after the long one; it loads correctly only if the loader skipped
        // every surplus character.
        const EntryFields after = ThreeEntries[1];
        OwnedEntryList saved = MakeList({longOne, after});
        const std::string path = sandbox.path(EntryListFileName);
        ASSERT_EQ(1, SaveEntryList(saved.get(), path.c_str()));

        OwnedEntryList loaded(CreateEntryList());
        ASSERT_EQ(1, LoadEntryList(loaded.get(), path.c_str()));
        ASSERT_EQ(2, EntryCount(loaded.get()));
        // The expected texts are the saved ones trimmed to the limit; for the row one beyond, the
        // 2002-character source comes back as its first 2001 characters.
        EntryFields cut = longOne;
        cut.source.resize(std::min<std::size_t>(row.source, 2001));
        cut.title.resize(std::min<std::size_t>(row.title, 257));
        cut.outputPath.resize(std::min<std::size_t>(row.outputPath, 1001));
        ExpectEntry(cut, EntryAt(loaded.get(), 0), 0);
        // The surplus characters were skipped: the next record is read from its own place.
        ExpectEntry(after, EntryAt(loaded.get(), 1), 1);
    }
}

// A complete valid file for the truncation tests: signature, reserved word 5, count 3, and the
// three records built by RecordBytes.
std::string WholeFile() {
    std::string bytes = std::string("VidferryList") + U32Bytes(5) + U16Bytes(3);
    for (const EntryFields& fields : ThreeEntries) bytes += RecordBytes(fields);
    return bytes;
}

TEST(EntryListFile, FileCutAnywhereKeepsTheWholeRecordsBeforeTheCut) {
    const std::string whole = WholeFile();
    std::vector<std::size_t> recordEnds;
    // The 18-byte header comes first, and each record's end offset is accumulated after it.
    std::size_t end = 18;
    for (const EntryFields& fields : ThreeEntries)
        recordEnds.push_back(end += RecordBytes(fields).size());
    ASSERT_EQ(whole.size(), recordEnds.back());

    Sandbox sandbox;
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string path = sandbox.write(EntryListFileName, whole.substr(0, cut));
        OwnedEntryList loaded(CreateEntryList());
        // Loading reports success once the 12 signature bytes are present, even if nothing follows
        // them. The reserved word is taken only when all four of its bytes are there (cut of at
        // least 16); otherwise it stays 0.
        EXPECT_EQ(cut >= 12 ? 1 : 0, LoadEntryList(loaded.get(), path.c_str()));
        EXPECT_EQ(cut >= 16 ? 5u : 0u, loaded->reserved);
        // Counts the records that end at or before the cut. A cut one byte short of the first
        // record's end loads nothing; a cut exactly at that end loads one.
        int whole = 0;
        while (whole < 3 && recordEnds[whole] <= cut) ++whole;
        ASSERT_EQ(whole, EntryCount(loaded.get()));
        for (int i = 0; i < whole; ++i) ExpectEntry(ThreeEntries[i], EntryAt(loaded.get(), i), i);

        // A second load with the outcome out-parameter: only the complete file is Whole, and any
        // shorter prefix, even one ending between records, is Damaged.
        OwnedEntryList again(CreateEntryList());
        LoadOutcome outcome = LoadOutcome::NoFile;
        LoadEntryList(again.get(), path.c_str(), &outcome);
        EXPECT_EQ(outcome, cut == recordEnds.back() ? LoadOutcome::Whole : LoadOutcome::Damaged);
    }
}

// Each row is a hand-damaged file, with the expected load result and how many of ThreeEntries must
// come back intact at the front.
TEST(EntryListFile, DamagedFiles) {
    // Header with reserved word 0; each row appends its own count.
    const std::string head = std::string("VidferryList") + U32Bytes(0);
    const std::string records = RecordBytes(ThreeEntries[0]) + RecordBytes(ThreeEntries[1]);
    EntryFields hugeTitle = ThreeEntries[2];
    // The third record, taken apart below to place bad lengths in its text fields; its first 16
    // bytes are the fixed fields before the source length.
    std::string third = RecordBytes(ThreeEntries[2]);
    // The third record's title claims 4 GiB and the file ends soon after.
    const std::string hugeCount =
        third.substr(0, 16 + 4 + 1) + U32Bytes(0xFFFFFFFF) + "only a few characters";

    struct Row {
        const char* name;
        std::string bytes;
        int result;
        int entries; // the first this many of ThreeEntries come back
    };
    // The rows show that a non-negative count, whether too high, too low or 0, does not limit
    // loading: records are read while they parse. A count with the top bit set, such as 0x8000 or
    // 0xFFFF, loads none. A text length of 4 GiB, or one with the top bit set, stops loading at
    // the record holding it and keeps the two records before it.
    const std::vector<Row> rows = {
        {"another signature", "VidferryLisT" + U32Bytes(0) + U16Bytes(2) + records, 0, 0},
        {"count beyond the records", head + U16Bytes(5) + records, 1, 2},
        {"negative count", head + U16Bytes(0x8000) + records, 1, 0},
        {"count -1", head + U16Bytes(0xFFFF) + records, 1, 0},
        {"unreadable count", head + "\x02", 1, 0},
        {"4 GiB text count", head + U16Bytes(3) + records + hugeCount, 1, 2},
        {"negative source count",
         head + U16Bytes(3) + records + third.substr(0, 16) + U32Bytes(0x80000000) +
             third.substr(20),
         1, 2},
        {"bytes after the last record", head + U16Bytes(2) + records + "more", 1, 2},
        // A count lowered by damage hides nothing: every record that parses comes back.
        {"count below the records", head + U16Bytes(1) + records + third, 1, 3},
        {"count 0 before records", head + U16Bytes(0) + records, 1, 2},
        {"count below, last record cut", head + U16Bytes(1) + records + third.substr(0, 30), 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        const std::string path = sandbox.write(EntryListFileName, row.bytes);
        OwnedEntryList loaded(CreateEntryList());
        LoadOutcome outcome = LoadOutcome::NoFile;
        // A wrong signature is the only row returning 0; every other row loads what it can and
        // reports success.
        EXPECT_EQ(row.result, LoadEntryList(loaded.get(), path.c_str(), &outcome));
        // Nothing follows the last record of a whole file: anything there is damage too.
        EXPECT_EQ(outcome, LoadOutcome::Damaged);
        // ASSERT on the count, so the loop below never reads past the loaded entries.
        ASSERT_EQ(row.entries, EntryCount(loaded.get()));
        for (int i = 0; i < row.entries; ++i)
            ExpectEntry(ThreeEntries[i], EntryAt(loaded.get(), i), i);
    }
}

// Any bytes after a valid signature must load without failing, with rows numbered in order and
// each text within its limit.
TEST(EntryListFile, RandomBytesAfterTheSignatureNeverBreakTheLoader) {
    std::mt19937 random(20240601);
    Sandbox sandbox;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string bytes = "VidferryList";
        // Each round adds up to 3999 random bytes, and the fixed seed gives every run the same 200
        // files.
        const std::size_t length = random() % 4000;
        for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>(random() & 0xFF);
        const std::string path = sandbox.write(EntryListFileName, bytes);
        OwnedEntryList loaded(CreateEntryList());
        // The result is 1 whatever follows the signature, matching the truncation test, where the
        // signature alone is enough.
        EXPECT_EQ(1, LoadEntryList(loaded.get(), path.c_str()));
        for (int i = 0; i < EntryCount(loaded.get()); ++i) {
            const VideoEntry* entry = EntryAt(loaded.get(), i);
            EXPECT_EQ(i, entry->row.load());
            EXPECT_LE(std::strlen(entry->source), 2001u);
            EXPECT_LE(std::strlen(entry->title), 257u);
            EXPECT_LE(std::strlen(entry->outputPath), 1001u);
        }
    }
}

// Only a finished status (Ok, Cancelled, CancelledNotFound, ConversionError) survives loading
// unchanged; every in-progress status, and every value outside the known set, whether negative or
// large, loads as StatusCancelled.
TEST(EntryListFile, StatusesNoFinishedRunLeftLoadAsCancelled) {
    // A list saved while jobs ran, or a flipped bit, must not bring back an entry that counts as
    // working (and so could never be deleted) or whose output the shutdown would delete.
    const struct {
        std::int16_t stored;
        std::int16_t loaded;
    } rows[] = {
        {StatusStarting, StatusCancelled},
        {StatusGetVideoInfo, StatusCancelled},
        {StatusDownloading, StatusCancelled},
        {StatusNotFound, StatusCancelled},
        {StatusConverting, StatusCancelled},
        {StatusOk, StatusOk},
        {StatusCancelled, StatusCancelled},
        {StatusCancelledNotFound, StatusCancelledNotFound},
        {StatusConversionError, StatusConversionError},
        {-5, StatusCancelled},
        {-1, StatusCancelled},
        {9, StatusCancelled},
        {0x7FFF, StatusCancelled},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        Sandbox sandbox;
        EntryFields fields = ThreeEntries[0];
        fields.status = row.stored;
        // A one-record file built by hand, so that any 16-bit status can be stored, including
        // negative and out-of-range values.
        const std::string path = sandbox.write(
            EntryListFileName, std::string("VidferryList") + U32Bytes(0) + U16Bytes(1) +
                                   RecordBytes(fields));
        OwnedEntryList loaded(CreateEntryList());
        ASSERT_EQ(1, LoadEntryList(loaded.get(), path.c_str()));
        ASSERT_EQ(1, EntryCount(loaded.get()));
        // The rest of the record must load unchanged; only the status is mapped.
        fields.status = row.loaded;
        ExpectEntry(fields, EntryAt(loaded.get(), 0), 0);
        // No loaded entry may count as active or in use after the status is mapped.
        EXPECT_EQ(0, CountActiveEntries(loaded.get()));
        EXPECT_FALSE(EntryInUse(EntryAt(loaded.get(), 0)));
    }
}

TEST(EntryListFile, LoadsNoMoreThanTheListCanHold) {
    // A count of 32767, the largest positive 16-bit value, followed by that many records.
    std::string bytes = std::string("VidferryList") + U32Bytes(0) + U16Bytes(32767);
    // Each of these records is 32 fixed bytes plus a 1-character source, 33 bytes in all.
    const std::string record = RecordBytes({SourceWatchPage, 1, "u", "", "", StatusOk, 0});
    for (int i = 0; i < 32767; ++i) bytes += record;
    Sandbox sandbox;
    const std::string path = sandbox.write(EntryListFileName, bytes);
    OwnedEntryList loaded(CreateEntryList());
    EXPECT_EQ(1, LoadEntryList(loaded.get(), path.c_str()));
    // The loader stops at PtrListMaxCount entries, and the last one gets row PtrListMaxCount - 1.
    EXPECT_EQ(PtrListMaxCount, EntryCount(loaded.get()));
    EXPECT_EQ(PtrListMaxCount - 1, EntryAt(loaded.get(), PtrListMaxCount - 1)->row.load());
}

TEST(EntryListFile, MissingFileLeavesTheListEmpty) {
    Sandbox sandbox;
    OwnedEntryList loaded(CreateEntryList());
    // The outcome starts as Whole, so the check proves the call wrote NoFile rather than leaving
    // the value alone.
    LoadOutcome outcome = LoadOutcome::Whole;
    EXPECT_EQ(0, LoadEntryList(loaded.get(), sandbox.path(EntryListFileName).c_str(), &outcome));
    // A missing file returns 0, unlike a present but damaged one, and adds no entries.
    EXPECT_EQ(0, EntryCount(loaded.get()));
    EXPECT_EQ(outcome, LoadOutcome::NoFile);
}

// LoadEntryRecord reads one record from an open stream and still yields an entry when the stream
// ends inside it.
TEST(EntryListRecord, LoadRecordAlwaysReturnsAnEntry) {
    Sandbox sandbox;
    // A whole first record, then the first 24 bytes of the second: its 16 fixed bytes, the 4-byte
    // source length of 13, and only 4 of those characters.
    const std::string path = sandbox.write(
        "record", RecordBytes(ThreeEntries[0]) + RecordBytes(ThreeEntries[1]).substr(0, 24));
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(
        RecordStream_Open(path.c_str(), StreamRead));
    ASSERT_TRUE(stream);
    OwnedVideoEntry first(LoadEntryRecord(stream.get()));
    // The whole record reads back with every field, and its row is 0.
    ExpectEntry(ThreeEntries[0], first.get(), 0);
    // The cut record still comes back: sourceKind read in full, source holding the 4 characters
    // present, and title left empty.
    OwnedVideoEntry cut(LoadEntryRecord(stream.get()));
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(SourceLocalFile, cut->sourceKind);
    EXPECT_STREQ("/hom", cut->source);
    EXPECT_STREQ("", cut->title);
}

// A failed save returns 0 and leaves the path as it was: either absent, or holding the previous
// file.
TEST(EntryListSave, FailuresReturnZeroAndKeepTheOldFile) {
    OwnedEntryList list = MakeList(ThreeEntries);
    {
        SCOPED_TRACE("missing folder");
        Sandbox sandbox;
        // The parent folder does not exist, so nothing can be created at this path.
        const std::string path = sandbox.path("missing/" + std::string(EntryListFileName));
        EXPECT_EQ(0, SaveEntryList(list.get(), path.c_str()));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    {
        SCOPED_TRACE("disk full while writing");
        Sandbox sandbox;
        // The old file is a valid saved list, and it is read back byte for byte after the failure.
        const std::string old = WholeFile();
        const std::string path = sandbox.write(EntryListFileName, old);
        OwnedEntryList big(CreateEntryList());
        // 2000 records of at least 85 bytes each, over 170000 bytes in all, far past the
        // 30000-byte limit below.
        for (int i = 0; i < 2000; ++i)
            PtrList_Add(big->entries,
                        MakeEntry({SourceWatchPage, 1,
                                   "http://www.youtube.com/watch?v=" + std::to_string(i), "A title",
                                   "/d/A title.avi", StatusOk, 0}));
        {
            // The limit is lifted when this block ends, before the old file is read back.
            FileSizeLimit limit(30000);
            EXPECT_EQ(0, SaveEntryList(big.get(), path.c_str()));
        }
        EXPECT_EQ(old, Sandbox::read(path));
        // A single file in the folder means no partial or temporary file was left beside the old
        // one.
        EXPECT_EQ(1u, FileCount(sandbox.root()));
    }
}

} // namespace
