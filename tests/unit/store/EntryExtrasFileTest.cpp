/*
 * Tests the extras file stored next to the entry-list file: for each entry, a list item id, a
 * failure reason, a range and kept download files, matched by position and source. MakeList builds
 * a three-entry list with varied extras. Round trips save it, load into a list of the same sources
 * and compare with ExpectExtrasOf. Hand-built and damaged files check that loading only adds
 * extras that fit and never alters sources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "common/Sandbox.h"
#include "entries/EntryList.h"
#include "entries/EntryListSnapshot.h"
#include "store/EntryExtrasFile.h"
#include "store/EntryListFile.h"
#include "support/FixedTexts.h"
#include "support/Strings.h"

namespace {

// Builds a complete kept download: a picture file with a size and two further strings, and a sound
// file with a size only. Both names come from KeptDownloadName, so IsKeptDownloadName accepts
// them.
KeptDownload KeptPair(const std::string& source) {
    KeptDownload kept;
    kept.files[KeptPicture] = {KeptDownloadName(source, "", KeptPicture), 174321, "\"v1\"",
                               "Mon, 07 Dec 2026 10:00:00 GMT"};
    kept.files[KeptSound] = {KeptDownloadName(source, "", KeptSound), 5123, "", ""};
    kept.complete = true;
    return kept;
}

// Three entries: one with every extra, one with none, one with a list item and a reason.
OwnedEntryList MakeList() {
    OwnedEntryList list(CreateEntryList());
    const char* sources[] = {"https://videos.example/page/a", "https://videos.example/page/b",
                             "https://videos.example/list"};
    for (const char* source : sources) PtrList_Add(list->entries, NewVideoEntry(source));
    // The first entry carries a kept download and a reason with its raw line; the third carries a
    // list item, a range and a reason. The second has no extras.
    VideoEntry* first = EntryAt(list.get(), 0);
    SetKeptDownload(first, KeptPair(first->source));
    SetEntryReason(first, "the server answered with HTTP status 500", "raw line");
    VideoEntry* third = EntryAt(list.get(), 2);
    third->listItemId = "item-7";
    third->range = {60000, 90500};
    SetEntryReason(third, "the page holds no video");
    RenumberEntries(list.get());
    return list;
}

// The buffer holds EntryReasonMaximum characters plus the terminator.
std::string Reason(const VideoEntry* entry) {
    char text[EntryReasonMaximum + 1];
    CopyEntryReason(entry, text, sizeof text);
    return text;
}

// A fresh list of the same sources, as the entry-list file gives it back.
OwnedEntryList SameSources(const EntryList* list) {
    OwnedEntryList fresh(CreateEntryList());
    for (int i = 0; i < EntryCount(list); ++i)
        PtrList_Add(fresh->entries, NewVideoEntry(EntryAt(list, i)->source));
    RenumberEntries(fresh.get());
    return fresh;
}

// Compares the extras entry by entry. The index is streamed into every failure so the failing
// entry is named.
void ExpectExtrasOf(const EntryList* expected, const EntryList* loaded) {
    ASSERT_EQ(EntryCount(expected), EntryCount(loaded));
    for (int i = 0; i < EntryCount(expected); ++i) {
        const VideoEntry* want = EntryAt(expected, i);
        const VideoEntry* got = EntryAt(loaded, i);
        EXPECT_EQ(want->listItemId, got->listItemId) << i;
        EXPECT_EQ(Reason(want), Reason(got)) << i;
        EXPECT_EQ(CopyKeptDownload(want), CopyKeptDownload(got)) << i;
        EXPECT_EQ(want->range, got->range) << i;
    }
}

// -extras goes before the last component's extension, or at its end when there is none. The dot in
// a folder name is not treated as an extension.
TEST(EntryExtrasFile, LiesBesideTheListUnderItsOwnName) {
    EXPECT_EQ("/data/entries-extras.dat", EntryExtrasPath("/data/entries.dat"));
    EXPECT_EQ("/data.d/list-extras", EntryExtrasPath("/data.d/list"));
}

// The list file written alongside the extras is byte for byte the same as one written by
// SaveEntryList alone. LoadEntryExtras returns 2 for this list, in which two entries carry extras.
TEST(EntryExtrasFile, SavedWithTheListAndGivenBackByPosition) {
    Sandbox box;
    const OwnedEntryList list = MakeList();
    const std::string path = box.path(EntryListFileName);
    ASSERT_EQ(1, SaveEntryListAndExtras(list.get(), path.c_str()));
    // The list file alone is the one it always was.
    OwnedEntryList loaded(CreateEntryList());
    ASSERT_EQ(1, LoadEntryList(loaded.get(), path.c_str()));
    EXPECT_EQ(Sandbox::read(path), [&] {
        const std::string other = box.path("plain.dat");
        SaveEntryList(list.get(), other.c_str());
        return Sandbox::read(other);
    }());
    EXPECT_EQ(2, LoadEntryExtras(loaded.get(), EntryExtrasPath(path.c_str()).c_str()));
    ExpectExtrasOf(list.get(), loaded.get());
}

// A list rebuilt from the snapshot taken for automatic saving keeps every extra of the original.
TEST(EntryExtrasFile, TheSnapshotOfTheAutomaticSaveCarriesTheExtras) {
    const OwnedEntryList list = MakeList();
    EntryListSnapshot snapshot;
    TakeEntryListSnapshot(list.get(), &snapshot);
    const OwnedEntryList copy(EntryListFromSnapshot(snapshot));
    ExpectExtrasOf(list.get(), copy.get());
}

// Records that no longer fit the list (another source at the position, a position past the end)
// and names that are not kept downloads' are ignored; the entries stay as they are.
TEST(EntryExtrasFile, RecordsThatDoNotFitAreIgnored) {
    Sandbox box;
    const std::string path = box.path("entries-extras.dat");
    const std::string pictureName = KeptDownloadName("https://a", "", KeptPicture);
    // A record is a position, a source, a field count, then tag and value pairs, each encoded with
    // the FileBytes helpers. The checks show tag 1 landing in listItemId and tag 10 in the
    // picture's name.
    const auto record = [](std::uint32_t position, const std::string& source,
                           const std::vector<std::pair<std::uint16_t, std::string>>& fields) {
        std::string bytes = U32Bytes(position) + String32Bytes(source) +
                            U16Bytes(static_cast<std::uint16_t>(fields.size()));
        for (const auto& [tag, value] : fields) bytes += U16Bytes(tag) + String32Bytes(value);
        return bytes;
    };
    // The header is the signature followed by the current version, then the record count.
    const std::string header = std::string(EntryExtrasSignature) + U32Bytes(EntryExtrasVersion);
    const std::vector<std::string> records = {
        // Another source at position 0.
        record(0, "https://other", {{1, "stolen"}}),
        // Names outside the temporary folder, or files of anyone else.
        record(0, "https://a", {{10, "../../.bashrc"}, {11, "100"}}),
        record(1, "https://b", {{10, "/etc/passwd"}, {11, "100"}}),
        record(1, "https://b", {{10, pictureName}, {20, "notes.txt"}}),
        // Past the list's end.
        record(5, "https://a", {{2, "far away"}}),
        // Fields of a later version are skipped, the known ones kept; a reversed or damaged
        // range is no range.
        record(2, "https://c", {{900, "something new"}, {1, "item-3"}, {10, pictureName}}),
        record(0, "https://a", {{30, "90000"}, {31, "60000"}}),
        record(1, "https://b", {{30, "-5"}}),
        record(1, "https://b", {{30, "99999999999999999999"}, {31, "5"}}),
    };
    std::string bytes = header + U32Bytes(static_cast<std::uint32_t>(records.size()));
    for (const std::string& one : records) bytes += one;
    box.write("entries-extras.dat", bytes);

    OwnedEntryList list(CreateEntryList());
    for (const char* source : {"https://a", "https://b", "https://c"})
        PtrList_Add(list->entries, NewVideoEntry(source));
    RenumberEntries(list.get());
    // The return value is not checked here; only the entries' state matters.
    LoadEntryExtras(list.get(), path.c_str());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(CopyKeptDownload(EntryAt(list.get(), i)).empty()) << i;
        EXPECT_TRUE(EntryAt(list.get(), i)->listItemId.empty()) << i;
    }
    EXPECT_EQ("item-3", EntryAt(list.get(), 2)->listItemId);
    // A kept download with one bad name is dropped whole: entry 1 ends up with none, even though
    // one of its records named a valid picture.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(EntryAt(list.get(), i)->range.whole()) << i;
    EXPECT_EQ(pictureName, CopyKeptDownload(EntryAt(list.get(), 2)).files[KeptPicture].name);
}

// Cut at every length, with a byte changed, or of another version: never more than the file
// held, and no entry is touched beyond its extras.
TEST(EntryExtrasFile, ADamagedFileLosesOnlyExtras) {
    Sandbox box;
    const OwnedEntryList list = MakeList();
    const std::string whole = box.path("whole.dat");
    ASSERT_EQ(1, SaveEntryExtras(list.get(), whole.c_str()));
    const std::string bytes = Sandbox::read(whole);
    std::vector<std::string> damaged;
    // Every proper prefix of the file is tried, from zero bytes up.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        damaged.push_back(bytes.substr(0, length));
    std::string otherVersion = bytes;
    // Index sizeof EntryExtrasSignature - 1 is the first byte after the signature text, inside the
    // version field, so setting it makes the file another version.
    otherVersion[sizeof EntryExtrasSignature - 1] = 2;
    damaged.push_back(otherVersion);
    // Every seventh byte is flipped with XOR 0x5A, one damaged copy per byte.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        damaged.push_back(flipped);
    }
    for (const std::string& content : damaged) {
        const std::string path = box.write("damaged.dat", content);
        OwnedEntryList loaded = SameSources(list.get());
        const int given = LoadEntryExtras(loaded.get(), path.c_str());
        // At most the two entries that had extras may get any back.
        EXPECT_LE(given, 2);
        ASSERT_EQ(3, EntryCount(loaded.get()));
        for (int i = 0; i < 3; ++i) {
            const VideoEntry* entry = EntryAt(loaded.get(), i);
            EXPECT_STREQ(EntryAt(list.get(), i)->source, entry->source);
            const KeptDownload kept = CopyKeptDownload(entry);
            // Any kept file name that survives loading must still pass IsKeptDownloadName.
            for (const KeptFile& file : kept.files)
                EXPECT_TRUE(file.name.empty() || IsKeptDownloadName(file.name)) << file.name;
        }
    }
    // A missing extras file gives nothing and returns 0.
    EXPECT_EQ(0, LoadEntryExtras(SameSources(list.get()).get(), box.path("missing.dat").c_str()));
}

// Names depend only on source, id, kind and the optional number, so equal inputs give equal names.
// The half name derived with KeptHalfName passes as well. IsKeptDownloadName refuses each variant
// listed: empty, the bare prefix, path parts before or after, upper-case hex, another extension
// and an unrelated name. KeptDownloadPath refuses a name that is not a kept name, and joins a
// folder ending in a slash without doubling it.
TEST(EntryExtrasFile, KeptNamesAreOursAlone) {
    const std::string name = KeptDownloadName("https://a", "id", KeptPicture);
    EXPECT_TRUE(IsKeptDownloadName(name));
    EXPECT_TRUE(IsKeptDownloadName(KeptHalfName(name, KeptSound)));
    EXPECT_EQ(name, KeptDownloadName("https://a", "id", KeptPicture));
    EXPECT_NE(name, KeptDownloadName("https://a", "other", KeptPicture));
    EXPECT_NE(name, KeptDownloadName("https://a", "id", KeptPicture, 1));
    for (const char* foreign : {"", "vidferry-", "../vidferry-0123456789abcdef-picture.part",
                                "vidferry-0123456789abcdef-picture.part/..",
                                "vidferry-0123456789ABCDEF-picture.part",
                                "vidferry-0123456789abcdef-picture.mp4", "flvAbC123.tmp"})
        EXPECT_FALSE(IsKeptDownloadName(foreign)) << foreign;
    char path[PathBufferSize];
    EXPECT_FALSE(KeptDownloadPath("/tmp", "../etc/passwd", path, sizeof path));
    ASSERT_TRUE(KeptDownloadPath("/tmp/", name, path, sizeof path));
    EXPECT_EQ("/tmp/" + name, std::string(path));
}

} // namespace
