/*
 * Reads and writes the settings file and repairs its two working folders at start-up. SaveSettings
 * writes a signature, a zeroed reserved block, three folder texts and then fixed-width fields in
 * declaration order; LoadSettings reads them back in the same order, so the two sequences must
 * change together. Fields are read into the caller's record, and a field never read keeps what was
 * there, so the record normally holds SetDefaultSettings' values first. RepairSettingsFolders then
 * swaps an unusable destination or temporary folder for a default under the data folder.
 */
#include "store/Settings.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <thread>

#include "presets/Presets.h"
#include "store/AtomicFile.h"
#include "store/CookieBrowsers.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"
#include "support/RecordStream.h"

namespace {

// The reserved block's length: written as zeros and read back only to be skipped.
constexpr int SettingsReservedSize = 100;

// dataFolder joined with name into a folder buffer, bounded like every folder writer.
void DataSubfolder(char* out, const char* dataFolder, const char* name) {
    StrCopyN(out, dataFolder, PathBufferSize);
    const std::size_t length = std::strlen(out);
    // "data" and "Temp" give "data", a separator, "Temp"; a folder already ending in the separator
    // gets no second one, and an empty one gives the separator followed by name.
    if (length == 0 || out[length - 1] != PathSeparator) {
        const char separator[] = {PathSeparator, '\0'};
        StrCatN(out, separator, PathBufferSize);
    }
    StrCatN(out, name, PathBufferSize);
}

void RepairFolder(char* folder, const char* replacement, RefusedFolder* refused) {
    const FolderProblem problem = CheckWritableFolder(folder);
    if (problem == FolderProblem::None) return;
    // Only a folder that is there but unusable is reported; a missing one is replaced silently.
    if (problem != FolderProblem::Missing) {
        StrCopyN(refused->folder, folder, PathBufferSize);
        refused->problem = problem;
    }
    StrCopyN(folder, replacement, PathBufferSize);
    // MakeFolderPath's result is not checked, so the replacement stands even when it could not be
    // created.
    MakeFolderPath(folder);
}

// Each field is taken only when it was read whole; once a read fails, nothing after it is
// usable and the remaining fields keep their values.
bool ReadFolder(RecordStream* stream, char* folder) {
    // The text goes to a local buffer first, so a failed read leaves the stored folder as it was.
    char text[PathBufferSize] = {};
    RecordStream_ReadString16(stream, text, sizeof text);
    if (RecordStream_Failed(stream)) return false;
    StrCopyN(folder, text, PathBufferSize);
    return true;
}

template <typename Field> bool ReadField(RecordStream* stream, Field* field) {
    unsigned char bytes[sizeof(Field)];
    if (RecordStream_Read(stream, bytes, sizeof bytes) != static_cast<int>(sizeof bytes))
        return false;
    std::uint32_t value = 0;
    // Bytes are little-endian: for an int16, FF FF gives 65535, which the cast turns into -1. The
    // 32-bit accumulator limits Field to at most 4 bytes.
    for (std::size_t i = 0; i < sizeof bytes; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
    *field = static_cast<Field>(value);
    return true;
}

// A limit is taken only when it lies in the accepted range; otherwise the default stays.
bool ReadLimit(RecordStream* stream, std::int16_t* limit) {
    std::int16_t stored = 0;
    if (!ReadField(stream, &stored)) return false;
    // An out-of-range value such as 0 or 100 still returns true, so the fields after it are read.
    if (stored >= MinJobLimit && stored <= MaxJobLimit) *limit = stored;
    return true;
}

// A count of days or gigabytes is taken only within its range; otherwise the default stays.
bool ReadBounded(RecordStream* stream, std::int16_t* value, int lowest, int highest) {
    std::int16_t stored = 0;
    if (!ReadField(stream, &stored)) return false;
    if (stored >= lowest && stored <= highest) *value = stored;
    return true;
}

// A choice from a list is taken only when the list has it; otherwise the default stays.
bool ReadChoice(RecordStream* stream, std::uint8_t* choice, int count) {
    std::uint8_t stored = 0;
    if (!ReadField(stream, &stored)) return false;
    // The field is unsigned, so only the upper bound matters: with count 2, a stored 2 is
    // rejected.
    if (stored < count) *choice = stored;
    return true;
}

void WriteFolder(RecordStream* stream, const char* folder) {
    char text[SettingsFolderSize];
    // Copying into a SettingsFolderSize buffer bounds the text that WriteString16 receives.
    StrCopyN(text, folder, sizeof text);
    RecordStream_WriteString16(stream, text);
}

} // namespace

int DefaultConversionLimit() {
    // hardware_concurrency returns 0 when the count is unknown, which the clamp raises to 1; 128
    // cores give 99.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), MinJobLimit,
                      MaxJobLimit);
}

void SetDefaultSettings(AppSettings* settings, const char* dataFolder) {
    // Zeroing first leaves every field not set below at 0 and localFolder empty.
    std::memset(settings, 0, sizeof *settings);
    if (dataFolder != nullptr && dataFolder[0] != '\0') {
        DataSubfolder(settings->destFolder, dataFolder, DownloadFolderName);
        DataSubfolder(settings->tempFolder, dataFolder, DefaultTempFolderName);
    }
    settings->preset = DefaultPresetId;
    settings->showToolbar = 1;
    settings->showUrlEntry = 1;
    settings->showMainSettings = 1;
    settings->lastUpdateCheckDay = 0;
    settings->showTips = 1;
    settings->checkForUpdates = 1;
    settings->maxConversions = static_cast<std::int16_t>(DefaultConversionLimit());
    settings->maxTransfers = DefaultTransferLimit;
    settings->updateExtractorWeekly = 1;
    settings->cookiesBrowser = 0;
    settings->keepDays = DefaultKeepDays;
    settings->keepGigabytes = DefaultKeepGigabytes;
    settings->keepTags = 1;
    settings->embedCover = 1;
    settings->squareCover = 0;
}

int LoadSettings(AppSettings* settings, const char* path, LoadOutcome* outcome) {
    LoadOutcome ignored = LoadOutcome::NoFile;
    LoadOutcome& result = outcome != nullptr ? *outcome : ignored;
    result = LoadOutcome::NoFile;
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(RecordStream_Open(path, StreamRead));
    if (!stream) {
        struct stat status {};
        // An open that fails on a regular file counts as damage; a folder, a FIFO or nothing at
        // all stays NoFile.
        if (::stat(path, &status) == 0 && S_ISREG(status.st_mode)) result = LoadOutcome::Damaged;
        return 0;
    }
    RecordStream* in = stream.get();
    // From here every early return reports damage; only reading all the original fields below
    // turns it into Whole.
    result = LoadOutcome::Damaged;
    if (!RecordStream_CheckSignature(in, SettingsSignature)) return 0;

    unsigned char reserved[SettingsReservedSize];
    // A cut-short reserved block still returns 1 because the signature matched, but no field is
    // changed.
    if (RecordStream_Read(in, reserved, sizeof reserved) != SettingsReservedSize) return 1;
    // && stops at the first failed read; fields read before it keep their new values.
    const bool whole =
        ReadFolder(in, settings->destFolder) && ReadFolder(in, settings->tempFolder) &&
        ReadFolder(in, settings->localFolder) && ReadField(in, &settings->preset) &&
        ReadField(in, &settings->showToolbar) && ReadField(in, &settings->showUrlEntry) &&
        ReadField(in, &settings->showMainSettings) &&
        ReadField(in, &settings->lastUpdateCheckDay) && ReadField(in, &settings->showTips);
    // Fields appended after showTips are optional: files of older versions end before them.
    if (whole) {
        // Whole is set before the appended fields, so an older file that ends after showTips, or a
        // rejected value, still counts as whole.
        result = LoadOutcome::Whole;
        // The result is unused; the chain exists only to stop at the first appended field the file
        // lacks.
        [[maybe_unused]] const bool appended =
            ReadField(in, &settings->checkForUpdates) && ReadLimit(in, &settings->maxConversions) &&
            ReadLimit(in, &settings->maxTransfers) &&
            ReadField(in, &settings->updateExtractorWeekly) &&
            ReadChoice(in, &settings->cookiesBrowser, CookieBrowserCount) &&
            ReadBounded(in, &settings->keepDays, MinKeepDays, MaxKeepDays) &&
            ReadBounded(in, &settings->keepGigabytes, MinKeepGigabytes, MaxKeepGigabytes) &&
            ReadChoice(in, &settings->keepTags, 2) && ReadChoice(in, &settings->embedCover, 2) &&
            ReadChoice(in, &settings->squareCover, 2);
    }
    return 1;
}

int SaveSettings(const AppSettings* settings, const char* path) {
    // The widths must match ReadField's sizeof: 2 bytes for preset and the int16 counts, 4 for
    // lastUpdateCheckDay, 1 for each flag.
    return ReplaceFileAtomically(path, [settings](RecordStream* out) {
        const unsigned char reserved[SettingsReservedSize] = {};
        RecordStream_WriteSignature(out, SettingsSignature);
        RecordStream_Write(out, reserved, sizeof reserved);
        WriteFolder(out, settings->destFolder);
        WriteFolder(out, settings->tempFolder);
        WriteFolder(out, settings->localFolder);
        // A negative preset becomes its 16-bit pattern and turns back into the same value when
        // ReadField casts it.
        RecordStream_WriteU16(out, static_cast<std::uint16_t>(settings->preset));
        RecordStream_Write(out, &settings->showToolbar, 1);
        RecordStream_Write(out, &settings->showUrlEntry, 1);
        RecordStream_Write(out, &settings->showMainSettings, 1);
        RecordStream_WriteU32(out, static_cast<std::uint32_t>(settings->lastUpdateCheckDay));
        RecordStream_Write(out, &settings->showTips, 1);
        RecordStream_Write(out, &settings->checkForUpdates, 1);
        RecordStream_WriteU16(out, static_cast<std::uint16_t>(settings->maxConversions));
        RecordStream_WriteU16(out, static_cast<std::uint16_t>(settings->maxTransfers));
        RecordStream_Write(out, &settings->updateExtractorWeekly, 1);
        RecordStream_Write(out, &settings->cookiesBrowser, 1);
        RecordStream_WriteU16(out, static_cast<std::uint16_t>(settings->keepDays));
        RecordStream_WriteU16(out, static_cast<std::uint16_t>(settings->keepGigabytes));
        RecordStream_Write(out, &settings->keepTags, 1);
        RecordStream_Write(out, &settings->embedCover, 1);
        RecordStream_Write(out, &settings->squareCover, 1);
    });
}

void RepairSettingsFolders(AppSettings* settings, const char* dataFolder,
                           const char* destinationDefault, RefusedFolders* refused) {
    RefusedFolders ignored;
    RefusedFolders& report = refused != nullptr ? *refused : ignored;
    // Resetting leaves problem at None for any folder that is not refused; with a null refused the
    // report goes to a discarded local.
    report = RefusedFolders{};
    char destination[PathBufferSize];
    // An empty destinationDefault counts as none and falls back to the data folder's "Download".
    if (destinationDefault != nullptr && destinationDefault[0] != '\0')
        StrCopyN(destination, destinationDefault, PathBufferSize);
    else
        DataSubfolder(destination, dataFolder, DownloadFolderName);
    char temp[PathBufferSize];
    DataSubfolder(temp, dataFolder, DefaultTempFolderName);
    // The two folders are checked independently; one replacement does not affect the other.
    RepairFolder(settings->destFolder, destination, &report.dest);
    RepairFolder(settings->tempFolder, temp, &report.temp);
}
