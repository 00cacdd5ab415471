// The user's settings record and the settings file in the data folder.
#pragma once

#include <cstdint>

#include "store/LoadOutcome.h"
#include "support/FolderCheck.h"
#include "support/Strings.h"

// Folder buffers hold ProgramPathBufferSize bytes; every writer bounds them at PathBufferSize
// (StrCopyN/StrCatN with PathBufferSize), so they hold at most 261 characters.
inline constexpr int SettingsFolderSize = ProgramPathBufferSize;
// The file accepts at most this many characters per folder; a longer one is read back empty.
inline constexpr int SettingsFolderMaxStored = PathBufferSize - 2;
// The data folder's subfolder that holds the temporary files of downloads by default.
inline constexpr char DefaultTempFolderName[] = "Temp";
// The data folder's subfolder for results in portable mode (and where no videos folder exists).
inline constexpr char DownloadFolderName[] = "Download";
// The data folder's subfolder for what is kept between runs only to save time (it follows the
// data folder, portable or not, so that a window or a test with a folder of its own keeps its
// answers there).
inline constexpr char CacheFolderName[] = "cache";

struct AppSettings {
    char destFolder[SettingsFolderSize];
    char tempFolder[SettingsFolderSize];
    char localFolder[SettingsFolderSize];
    std::int16_t preset;
    std::uint8_t showToolbar;
    std::uint8_t showUrlEntry;
    std::uint8_t showMainSettings;
    std::int32_t lastUpdateCheckDay;
    std::uint8_t showTips;
    // Appended after the original fields: files written before it load with the default (on).
    std::uint8_t checkForUpdates;
    // At most this many conversions and transfers run at once; the others wait in the queue.
    std::int16_t maxConversions;
    std::int16_t maxTransfers;
    // Appended later still: the window updates the extractor's own copy once a week (default on),
    // and the browser whose cookies the extractor reads (an index of CookieBrowsers, 0: none).
    std::uint8_t updateExtractorWeekly;
    std::uint8_t cookiesBrowser;
    // Appended after those: downloads kept for converting again and for Resume go once they are
    // older than keepDays days, and the oldest go while all of them take more than keepGigabytes.
    std::int16_t keepDays;
    std::int16_t keepGigabytes;
    // Appended after those: what a download's output carries besides picture and sound: its
    // tags (default on), the thumbnail as a sound file's cover (on), that cover cut to a square
    // (off).
    std::uint8_t keepTags;
    std::uint8_t embedCover;
    std::uint8_t squareCover;
};

// The limits that the settings accept; a stored value outside them loads as the default.
inline constexpr int MinJobLimit = 1;
inline constexpr int MaxJobLimit = 99;
inline constexpr int DefaultTransferLimit = 4;
inline constexpr int MinKeepDays = 1;
inline constexpr int MaxKeepDays = 365;
inline constexpr int DefaultKeepDays = 7;
inline constexpr int MinKeepGigabytes = 1;
inline constexpr int MaxKeepGigabytes = 9999;
inline constexpr int DefaultKeepGigabytes = 5;
// The number of processor cores, within MinJobLimit .. MaxJobLimit.
int DefaultConversionLimit();

// Preset 1, all panels and tips shown, never checked for updates, the update check on, one
// conversion per core and DefaultTransferLimit transfers at once, the weekly extractor update on,
// no browser's cookies, downloads kept DefaultKeepDays days and DefaultKeepGigabytes GB at most,
// tags and covers kept, covers not cut to a square.
// With a data folder the
// destination and temporary folders default to its "Download" and "Temp" subfolders; without
// one (nullptr or empty) all three folders are empty.
void SetDefaultSettings(AppSettings* settings, const char* dataFolder = nullptr);

// 1 when the file was opened and its signature matched, else 0 with the record untouched.
// A damaged file never crashes the reader: a field that is cut short or unreadable keeps its
// previous value, and nothing after it is read. A folder stored with more characters than
// SettingsFolderMaxStored is read back empty and the fields after it stay intact. outcome, when
// given, says whether every field was read (see LoadOutcome).
int LoadSettings(AppSettings* settings, const char* path, LoadOutcome* outcome = nullptr);

// 1 when the whole file was written and has replaced the previous one, else 0. The file is
// written beside the old one and renamed over it, so a failed save leaves the old file whole.
int SaveSettings(const AppSettings* settings, const char* path);

// A folder that the start-up repair replaced although it was there: a file in its place, or a
// folder that cannot be written. problem is FolderProblem::None when nothing was refused.
struct RefusedFolder {
    char folder[SettingsFolderSize] = {};
    FolderProblem problem = FolderProblem::None;
};
struct RefusedFolders {
    RefusedFolder dest;
    RefusedFolder temp;
};

// The start-up repair: a destination or temporary folder that is empty, does not exist, is not
// a folder or cannot be written becomes destinationDefault (dataFolder's "Download" when null or
// empty; see DefaultDestinationFor) or dataFolder's "Temp", created with its missing parents.
// refused, when given, names the folders replaced although they were there, so that the user
// can be told; a missing folder is replaced without a word.
void RepairSettingsFolders(AppSettings* settings, const char* dataFolder,
                           const char* destinationDefault, RefusedFolders* refused = nullptr);
