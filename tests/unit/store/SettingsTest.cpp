/*
 * Checks the binary settings file and the setting defaults. SaveSettings writes a 15-character
 * signature, 100 reserved zero bytes, then the fields in a fixed order: folders as a 16-bit length
 * followed by characters, other values little-endian. LoadSettings fills an AppSettings that
 * callers first set up with SetDefaultSettings, so any field that a short, old or damaged file
 * does not supply, or supplies out of range, keeps its default. A LoadOutcome reports whether the
 * file was missing, whole or damaged. The last tests cover save failures and
 * RepairSettingsFolders, which replaces unusable folders with subfolders of a data folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "common/Sandbox.h"
#include "presets/Presets.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"

namespace {

// Length checks on the two name constants; the signature's 15 characters are followed by the 100
// reserved bytes that Header() builds.
static_assert(sizeof SettingsSignature - 1 == 15);
static_assert(sizeof SettingsFileName - 1 == 11);

// A record whose every field differs from the defaults.
AppSettings StoredSettings() {
    // Starts from the defaults and then assigns all 19 stored fields.
    AppSettings settings;
    SetDefaultSettings(&settings);
    std::strcpy(settings.destFolder, "/dest");
    std::strcpy(settings.tempFolder, "/tmp/x");
    std::strcpy(settings.localFolder, "");
    // Negative, so the save must write it as FE FF.
    settings.preset = -2;
    settings.showToolbar = 0;
    settings.showUrlEntry = 1;
    settings.showMainSettings = 0;
    // Four distinct bytes, which the file holds low byte first as 04 03 02 01.
    settings.lastUpdateCheckDay = 0x01020304;
    settings.showTips = 0;
    settings.checkForUpdates = 0;
    settings.maxConversions = 3;
    settings.maxTransfers = 17;
    settings.updateExtractorWeekly = 0;
    settings.cookiesBrowser = 2;
    settings.keepDays = 30;
    settings.keepGigabytes = 12;
    settings.keepTags = 0;
    settings.embedCover = 0;
    settings.squareCover = 1;
    return settings;
}

// Compares all 19 stored fields; the folders are compared as C strings, so bytes after a
// terminator are ignored.
void ExpectSameSettings(const AppSettings& expected, const AppSettings& actual) {
    EXPECT_STREQ(expected.destFolder, actual.destFolder);
    EXPECT_STREQ(expected.tempFolder, actual.tempFolder);
    EXPECT_STREQ(expected.localFolder, actual.localFolder);
    EXPECT_EQ(expected.preset, actual.preset);
    EXPECT_EQ(expected.showToolbar, actual.showToolbar);
    EXPECT_EQ(expected.showUrlEntry, actual.showUrlEntry);
    EXPECT_EQ(expected.showMainSettings, actual.showMainSettings);
    EXPECT_EQ(expected.lastUpdateCheckDay, actual.lastUpdateCheckDay);
    EXPECT_EQ(expected.showTips, actual.showTips);
    EXPECT_EQ(expected.checkForUpdates, actual.checkForUpdates);
    EXPECT_EQ(expected.maxConversions, actual.maxConversions);
    EXPECT_EQ(expected.maxTransfers, actual.maxTransfers);
    EXPECT_EQ(expected.updateExtractorWeekly, actual.updateExtractorWeekly);
    EXPECT_EQ(expected.cookiesBrowser, actual.cookiesBrowser);
    EXPECT_EQ(expected.keepDays, actual.keepDays);
    EXPECT_EQ(expected.keepGigabytes, actual.keepGigabytes);
    EXPECT_EQ(expected.keepTags, actual.keepTags);
    EXPECT_EQ(expected.embedCover, actual.embedCover);
    EXPECT_EQ(expected.squareCover, actual.squareCover);
}

TEST(SettingsDefaults, WithoutDataFolderAllFoldersAreEmpty) {
    AppSettings settings;
    // Filling the record with 0x5A first shows that SetDefaultSettings writes every checked field
    // itself, terminators included, rather than relying on zeroed memory.
    std::memset(&settings, 0x5A, sizeof settings);
    SetDefaultSettings(&settings);
    EXPECT_STREQ("", settings.destFolder);
    EXPECT_STREQ("", settings.tempFolder);
    EXPECT_STREQ("", settings.localFolder);
    EXPECT_EQ(DefaultPresetId, settings.preset);
    EXPECT_EQ(1, settings.showToolbar);
    EXPECT_EQ(1, settings.showUrlEntry);
    EXPECT_EQ(1, settings.showMainSettings);
    EXPECT_EQ(0, settings.lastUpdateCheckDay);
    EXPECT_EQ(1, settings.showTips);
    EXPECT_EQ(1, settings.checkForUpdates);
    // hardware_concurrency may report 0 when the count is unknown; the clamp turns that into 1 and
    // caps large counts at 99.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    EXPECT_EQ(std::clamp(cores, 1, 99), settings.maxConversions);
    EXPECT_EQ(4, settings.maxTransfers);
    EXPECT_EQ(1, settings.keepTags);
    EXPECT_EQ(1, settings.embedCover);
    EXPECT_EQ(0, settings.squareCover);
}

TEST(SettingsDefaults, DataFolderGivesItsDownloadAndTempSubfolders) {
    // With and without a trailing slash, the subfolders come out with a single separator.
    for (const char* data : {"/home/u/.local/share/Vidferry", "/home/u/.local/share/Vidferry/"}) {
        SCOPED_TRACE(data);
        AppSettings settings;
        SetDefaultSettings(&settings, data);
        EXPECT_STREQ("/home/u/.local/share/Vidferry/Download", settings.destFolder);
        EXPECT_STREQ("/home/u/.local/share/Vidferry/Temp", settings.tempFolder);
        EXPECT_STREQ("", settings.localFolder);
        EXPECT_EQ(DefaultPresetId, settings.preset);
    }
}

TEST(SettingsFile, SavesTheExactLayout) {
    Sandbox sandbox;
    const std::string path = sandbox.path(SettingsFileName);
    const AppSettings settings = StoredSettings();
    ASSERT_EQ(1, SaveSettings(&settings, path.c_str()));

    // The 115-byte header: the signature, then 100 zero bytes.
    std::string expected = "VidferrySetting";
    expected += std::string(100, '\0');
    // Folder texts carry a 16-bit length, unlike the 32-bit lengths in entry-list records; flags
    // and switches take one byte, counts two, and the day four.
    const unsigned char tail[] = {
        0x05, 0x00, '/',  'd',  'e', 's', 't',      // destFolder
        0x06, 0x00, '/',  't',  'm', 'p', '/', 'x', // tempFolder
        0x00, 0x00,                                 // localFolder
        0xFE, 0xFF,                                 // preset -2
        0x00, 0x01, 0x00,                           // the three panel flags
        0x04, 0x03, 0x02, 0x01,                     // lastUpdateCheckDay
        0x00,                                       // showTips
        0x00,                                       // checkForUpdates
        0x03, 0x00,                                 // maxConversions
        0x11, 0x00,                                 // maxTransfers
        0x00,                                       // updateExtractorWeekly
        0x02,                                       // cookiesBrowser
        0x1E, 0x00,                                 // keepDays
        0x0C, 0x00,                                 // keepGigabytes
        0x00, 0x00, 0x01,                           // keepTags, embedCover, squareCover
    };
    expected.append(reinterpret_cast<const char*>(tail), sizeof tail);
    // 156 bytes in all: 115 of header, 11 folder characters, and 30 bytes of lengths and values.
    EXPECT_EQ(131u + 1 + 4 + 5 + 6 + 2 + 4 + 3, expected.size());
    EXPECT_EQ(expected, Sandbox::read(path));
}

TEST(SettingsFile, RoundTripsEveryField) {
    Sandbox sandbox;
    const std::string path = sandbox.path(SettingsFileName);
    AppSettings stored = StoredSettings();
    // A non-empty local folder with a trailing slash, which the stored record otherwise leaves
    // empty.
    std::strcpy(stored.localFolder, "/home/u/Videos/");
    ASSERT_EQ(1, SaveSettings(&stored, path.c_str()));
    AppSettings loaded;
    // Loading over defaults built from /data means any field the file failed to supply would show
    // those defaults instead.
    SetDefaultSettings(&loaded, "/data");
    ASSERT_EQ(1, LoadSettings(&loaded, path.c_str()));
    ExpectSameSettings(stored, loaded);
}

// Checks the upper bound on folder length at load: 260 characters come back, 261 do not.
TEST(SettingsFile, FolderLimits) {
    struct Row {
        int length;
        bool comesBack;
    };
    // Lengths 0, 1, 259, 260 and 261, each tried in each of the three folders in turn.
    for (const Row row :
         {Row{0, true}, Row{1, true}, Row{259, true}, Row{260, true}, Row{261, false}}) {
        SCOPED_TRACE(row.length);
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(field);
            Sandbox sandbox;
            const std::string path = sandbox.path(SettingsFileName);
            AppSettings stored = StoredSettings();
            char* folders[] = {stored.destFolder, stored.tempFolder, stored.localFolder};
            // Builds a folder of exactly row.length characters, a slash followed by length - 1
            // letters; for 0 the subtraction is skipped and the empty text is copied instead.
            const std::string folder = "/" + std::string(row.length - (row.length > 0), 'f');
            std::strcpy(folders[field], row.length == 0 ? "" : folder.c_str());
            ASSERT_EQ(1, SaveSettings(&stored, path.c_str()));

            AppSettings loaded;
            SetDefaultSettings(&loaded, "/data");
            ASSERT_EQ(1, LoadSettings(&loaded, path.c_str()));
            // A folder that does not come back is empty, and every later field is intact.
            if (!row.comesBack) folders[field][0] = '\0';
            ExpectSameSettings(stored, loaded);
        }
    }
}

// Which fields of the stored record a damaged file still yields; the others keep the defaults.
struct DamageRow {
    const char* name;
    std::string bytes;
    // Expected return of LoadSettings: 0 when the signature is missing or wrong, otherwise 1.
    int result;
    // destFolder, tempFolder, localFolder, preset, three flags, day, tips, updates, two limits,
    // extractor update, browser, kept days and gigabytes, tags, cover, square cover
    int fieldsLoaded;
    // Index of a folder the loader left empty because it was over-long, or -1 when there is none.
    int emptiedFolder = -1;
};

// The 115-byte header that every valid file starts with.
std::string Header() {
    return std::string("VidferrySetting") + std::string(100, '\0');
}
// The three folder texts, 24 bytes including their length prefixes.
std::string Folders() {
    return String16Bytes("/dest") + String16Bytes("/tmp/x") + String16Bytes("/local/");
}
// Preset -2, the three panel flags and the day, then showTips and checkForUpdates as two zero
// bytes: 11 bytes in all.
std::string Values() {
    return U16Bytes(0xFFFE) + std::string("\x00\x01\x00", 3) + U32Bytes(0x01020304) +
           std::string(2, '\0');
}
// The two 16-bit limits, maxConversions first.
std::string Limits(std::uint16_t conversions, std::uint16_t transfers) {
    return U16Bytes(conversions) + U16Bytes(transfers);
}

TEST(SettingsFile, DamagedFiles) {
    // A file written before the two limits existed ends after showTips.
    const std::string older = Header() + Folders() + Values();
    // Each longer variant appends the next group of fields in file order: the limits, then the
    // extractor switch and browser, then the kept days and gigabytes, then the three tag and cover
    // choices.
    const std::string limited = older + Limits(3, 17);
    const std::string extractor = limited + std::string("\x00\x02", 2);
    const std::string kept = extractor + U16Bytes(30) + U16Bytes(12);
    const std::string whole = kept + std::string("\x00\x00\x01", 3);
    // Fields load in order until the file ends or a length runs past it. A length with the top bit
    // set stops loading, so 0x8000 for tempFolder leaves only destFolder. An over-long folder is
    // emptied without stopping the fields after it: that row still yields 16.
    const std::vector<DamageRow> rows = {
        {"no file content", "", 0, 0},
        {"shorter than the signature", "VidferrySett", 0, 0},
        {"another signature", "VidferrySettinG" + whole.substr(15), 0, 0},
        {"ends after the signature", "VidferrySetting", 1, 0},
        {"ends inside the reserved block", Header().substr(0, 60), 1, 0},
        {"ends inside the first folder's count", Header() + "\x05", 1, 0},
        {"ends inside the first folder", Header() + String16Bytes("/dest").substr(0, 4), 1, 0},
        {"negative count", Header() + String16Bytes("/dest") + U16Bytes(0x8000) + "/tmp/x", 1, 1},
        {"count beyond the file", Header() + U16Bytes(0x7FFF) + "/dest", 1, 0},
        {"ends inside preset", Header() + Folders() + "\xFE", 1, 3},
        {"ends after the panel flags", older.substr(0, older.size() - 6), 1, 7},
        {"ends inside the day", older.substr(0, older.size() - 4), 1, 7},
        {"ends before showTips", older.substr(0, older.size() - 2), 1, 8},
        {"written before the update switch", older.substr(0, older.size() - 1), 1, 9},
        {"written before the limits", older, 1, 10},
        {"ends inside the conversions limit", older + "\x03", 1, 10},
        {"ends before the transfers limit", older + U16Bytes(3), 1, 11},
        {"over-long folder is skipped",
         Header() + String16Bytes(std::string(300, 'x')) + String16Bytes("/tmp/x") +
             String16Bytes("/local/") + Values() + Limits(3, 17) + std::string("\x00\x02", 2) +
             U16Bytes(30) + U16Bytes(12),
         1, 16, 0},
        {"written before the extractor fields", limited, 1, 12},
        {"written before the cookies' browser", limited + std::string(1, '\0'), 1, 13},
        {"a browser the list lacks keeps the default", limited + std::string("\x00\x63", 2), 1, 13},
        {"written before the kept downloads' bounds", extractor, 1, 14},
        {"ends inside the days", extractor + "\x1E", 1, 14},
        {"written before the gigabytes", extractor + U16Bytes(30), 1, 15},
        {"days and gigabytes out of range keep the defaults",
         extractor + U16Bytes(0) + U16Bytes(0xFFFF), 1, 14},
        {"written before the tag and cover choices", kept, 1, 16},
        {"written before the square cover", kept + std::string("\x00\x00", 2), 1, 18},
        {"a choice other than on or off keeps the default", kept + "\x02", 1, 16},
        {"bytes after the last field", whole + "trailing garbage", 1, 19},
        {"whole file", whole, 1, 19},
    };
    for (const DamageRow& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        const std::string path = sandbox.write(SettingsFileName, row.bytes);
        AppSettings loaded;
        SetDefaultSettings(&loaded, "/data");
        EXPECT_EQ(row.result, LoadSettings(&loaded, path.c_str()));

        AppSettings expected;
        SetDefaultSettings(&expected, "/data");
        // n counts fields from the start of the record in file order, so each test below adds one
        // more stored value.
        const int n = row.fieldsLoaded;
        // destFolder is expected empty when the row names folder 0 as the one dropped for its
        // length.
        if (n > 0) std::strcpy(expected.destFolder, row.emptiedFolder == 0 ? "" : "/dest");
        if (n > 1) std::strcpy(expected.tempFolder, "/tmp/x");
        if (n > 2) std::strcpy(expected.localFolder, "/local/");
        if (n > 3) expected.preset = -2;
        if (n > 4) expected.showToolbar = 0;
        if (n > 5) expected.showUrlEntry = 1;
        if (n > 6) expected.showMainSettings = 0;
        if (n > 7) expected.lastUpdateCheckDay = 0x01020304;
        if (n > 8) expected.showTips = 0;
        if (n > 9) expected.checkForUpdates = 0;
        if (n > 10) expected.maxConversions = 3;
        if (n > 11) expected.maxTransfers = 17;
        if (n > 12) expected.updateExtractorWeekly = 0;
        if (n > 13) expected.cookiesBrowser = 2;
        if (n > 14) expected.keepDays = 30;
        if (n > 15) expected.keepGigabytes = 12;
        if (n > 16) expected.keepTags = 0;
        if (n > 17) expected.embedCover = 0;
        if (n > 18) expected.squareCover = 1;
        ExpectSameSettings(expected, loaded);

        // Only a file that gave every field up to showTips loaded whole.
        AppSettings again;
        // A fresh record, because only the outcome is compared on this second load. For example,
        // ending right after the signature returns 1 but is Damaged, while the file written before
        // the limits, with 10 fields, is Whole.
        SetDefaultSettings(&again);
        LoadOutcome outcome = LoadOutcome::NoFile;
        LoadSettings(&again, path.c_str(), &outcome);
        // A file written before an appended field still loaded whole.
        EXPECT_EQ(outcome, n >= 9 ? LoadOutcome::Whole : LoadOutcome::Damaged);
    }
}

// Both limits are taken only from 1 to 99; 0, 100 and values with the top bit set keep the
// defaults.
TEST(SettingsFile, LimitsOutsideTheAcceptedRangeKeepTheDefaults) {
    struct Row {
        std::uint16_t stored;
        bool taken;
    };
    for (const Row row : {Row{0, false}, Row{1, true}, Row{99, true}, Row{100, false},
                          Row{0xFFFF, false}, Row{0x8000, false}}) {
        SCOPED_TRACE(row.stored);
        Sandbox sandbox;
        // The same value goes into both limit fields, so each bound is checked for both.
        const std::string path = sandbox.write(
            SettingsFileName, Header() + Folders() + Values() + Limits(row.stored, row.stored));
        AppSettings loaded;
        SetDefaultSettings(&loaded);
        // A copy of the defaults made before loading: the values an out-of-range limit must leave
        // in place.
        AppSettings defaults = loaded;
        ASSERT_EQ(1, LoadSettings(&loaded, path.c_str()));
        EXPECT_EQ(row.taken ? row.stored : defaults.maxConversions, loaded.maxConversions);
        EXPECT_EQ(row.taken ? row.stored : defaults.maxTransfers, loaded.maxTransfers);
    }
}

// A missing file returns 0 and changes nothing in the record, not even to the defaults.
TEST(SettingsFile, MissingFileLeavesTheRecordUntouched) {
    Sandbox sandbox;
    AppSettings loaded = StoredSettings();
    LoadOutcome outcome = LoadOutcome::Whole;
    EXPECT_EQ(0, LoadSettings(&loaded, sandbox.path(SettingsFileName).c_str(), &outcome));
    ExpectSameSettings(StoredSettings(), loaded);
    EXPECT_EQ(outcome, LoadOutcome::NoFile);
}

// Saving over an existing file of any content succeeds, and the folder holds exactly one file
// afterwards.
TEST(SettingsSave, ReplacesTheOldFileAndLeavesNothingElse) {
    Sandbox sandbox;
    const std::string path = sandbox.write(SettingsFileName, "old contents");
    const AppSettings settings = StoredSettings();
    ASSERT_EQ(1, SaveSettings(&settings, path.c_str()));
    EXPECT_EQ(1u, FileCount(sandbox.root()));
    AppSettings loaded;
    SetDefaultSettings(&loaded);
    EXPECT_EQ(1, LoadSettings(&loaded, path.c_str()));
    ExpectSameSettings(settings, loaded);
}

TEST(SettingsSave, KeepsThePermissionsOfTheReplacedFile) {
    namespace fs = std::filesystem;
    Sandbox sandbox;
    const AppSettings settings = StoredSettings();
    const std::string path = sandbox.path(SettingsFileName);
    ASSERT_EQ(1, SaveSettings(&settings, path.c_str()));
    // A newly created settings file is readable and writable by its owner only.
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(path).permissions());

    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read;
    // After the mode is widened to let group and others read, a second save keeps that mode
    // instead of resetting it.
    fs::permissions(path, shared);
    ASSERT_EQ(1, SaveSettings(&settings, path.c_str()));
    EXPECT_EQ(shared, fs::status(path).permissions());
}

TEST(SettingsSave, FailuresReturnZeroAndKeepTheOldFile) {
    const AppSettings settings = StoredSettings();
    {
        SCOPED_TRACE("missing folder");
        Sandbox sandbox;
        const std::string path = sandbox.path("missing/" + std::string(SettingsFileName));
        EXPECT_EQ(0, SaveSettings(&settings, path.c_str()));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    {
        SCOPED_TRACE("a folder stands where the file should go");
        Sandbox sandbox;
        const std::string path = sandbox.path(SettingsFileName);
        // A directory, with content inside it, occupies the settings path.
        std::filesystem::create_directories(path + "/inside");
        EXPECT_EQ(0, SaveSettings(&settings, path.c_str()));
        EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
        // The save neither removed the directory nor left a temporary file next to it.
        EXPECT_EQ(1u, FileCount(sandbox.root()));
    }
    {
        SCOPED_TRACE("disk full while writing");
        Sandbox sandbox;
        const std::string old = Header() + Folders() + Values();
        const std::string path = sandbox.write(SettingsFileName, old);
        AppSettings longer = settings;
        // A 251-character destFolder makes the file 402 bytes, past the 200-byte limit; the
        // 150-byte old file was written before the limit applied.
        std::strcpy(longer.destFolder, ("/" + std::string(250, 'd')).c_str());
        {
            FileSizeLimit limit(200);
            EXPECT_EQ(0, SaveSettings(&longer, path.c_str()));
        }
        // The failed save left the old bytes in place.
        EXPECT_EQ(old, Sandbox::read(path));
        EXPECT_EQ(1u, FileCount(sandbox.root()));
    }
}

// Empty or missing dest and temp folders are replaced by Download and Temp under the data folder,
// and those folders are created.
TEST(SettingsRepair, EmptyOrMissingFoldersBecomeTheDataSubfolders) {
    Sandbox sandbox;
    const std::string data = sandbox.path("data");
    // An existing folder that a later call must keep.
    std::filesystem::create_directories(sandbox.path("kept"));

    AppSettings settings;
    SetDefaultSettings(&settings);
    // A path under the sandbox that does not exist.
    std::strcpy(settings.tempFolder, sandbox.path("removed-since").c_str());
    RepairSettingsFolders(&settings, data.c_str(), nullptr);
    EXPECT_EQ(data + "/Download", std::string(settings.destFolder));
    EXPECT_EQ(data + "/Temp", std::string(settings.tempFolder));
    EXPECT_TRUE(std::filesystem::is_directory(data + "/Download"));
    EXPECT_TRUE(std::filesystem::is_directory(data + "/Temp"));

    // Once destFolder names an existing folder it is kept, and temp, already repaired, stays;
    // neither folder is reported as refused.
    std::strcpy(settings.destFolder, sandbox.path("kept").c_str());
    RefusedFolders refused;
    RepairSettingsFolders(&settings, data.c_str(), nullptr, &refused);
    EXPECT_EQ(sandbox.path("kept"), std::string(settings.destFolder));
    EXPECT_EQ(data + "/Temp", std::string(settings.tempFolder));
    EXPECT_EQ(FolderProblem::None, refused.dest.problem);
    EXPECT_EQ(FolderProblem::None, refused.temp.problem);
}

// A folder that is there but cannot take files is replaced too, and named so the user can be
// told; a missing one is replaced without a word.
TEST(SettingsRepair, FoldersThatCannotTakeFilesAreReplacedAndNamed) {
    Sandbox sandbox;
    const std::string data = sandbox.path("data");
    // A regular file standing where a folder is named.
    const std::string file = sandbox.write("videos", "a file where the folder was");
    struct Row {
        std::string dest;
        std::string temp;
        FolderProblem destProblem;
        FolderProblem tempProblem;
    };
    // One row pairs a file with a non-writable folder, the other a non-writable folder with a
    // missing one; /proc/self exists as a directory on Linux but does not accept new files.
    const Row rows[] = {
        {file, "/proc/self", FolderProblem::NotAFolder, FolderProblem::NotWritable},
        {"/proc/self", sandbox.path("gone"), FolderProblem::NotWritable, FolderProblem::None},
    };
    for (const Row& row : rows) {
        AppSettings settings;
        SetDefaultSettings(&settings);
        std::strcpy(settings.destFolder, row.dest.c_str());
        std::strcpy(settings.tempFolder, row.temp.c_str());
        RefusedFolders refused;
        RepairSettingsFolders(&settings, data.c_str(), nullptr, &refused);
        EXPECT_EQ(data + "/Download", std::string(settings.destFolder)) << row.dest;
        EXPECT_EQ(data + "/Temp", std::string(settings.tempFolder)) << row.temp;
        EXPECT_EQ(row.destProblem, refused.dest.problem) << row.dest;
        EXPECT_EQ(row.tempProblem, refused.temp.problem) << row.temp;
        // The refused record names the original path only when a problem was found; a missing
        // folder leaves it empty.
        EXPECT_EQ(row.destProblem == FolderProblem::None ? "" : row.dest,
                  std::string(refused.dest.folder));
        EXPECT_EQ(row.tempProblem == FolderProblem::None ? "" : row.temp,
                  std::string(refused.temp.folder));
    }
    // The file in the folder's place is left as it was.
    EXPECT_EQ("a file where the folder was", Sandbox::read(file));
}

} // namespace
