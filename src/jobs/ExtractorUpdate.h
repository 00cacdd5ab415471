// Vidferry's own copy of the extractor: fetched from a release folder, installed only once its
// signed sums, its hash and a trial run all hold, and put back from the copy it replaced.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// yt-dlp's latest release; VIDFERRY_EXTRACTOR_RELEASES names another folder (a mirror, a test).
inline constexpr char ExtractorReleasesUrl[] =
    "https://github.com/yt-dlp/yt-dlp/releases/latest/download/";
inline constexpr char ExtractorReleasesVariable[] = "VIDFERRY_EXTRACTOR_RELEASES";
// yt-dlp's release key as a binary keyring in the program folder; VIDFERRY_EXTRACTOR_KEYRING
// names another keyring file.
inline constexpr char ExtractorKeyringFileName[] = "keys/yt-dlp-release.gpg";
inline constexpr char ExtractorKeyringVariable[] = "VIDFERRY_EXTRACTOR_KEYRING";
// The release's files.
inline constexpr char ReleaseSumsName[] = "SHA2-256SUMS";
inline constexpr char ReleaseSignatureName[] = "SHA2-256SUMS.sig";
// Of the data folder: the own copy lives in this subfolder.
inline constexpr char OwnToolsFolderName[] = "bin";
inline constexpr char PreviousCopySuffix[] = ".previous";
// The most a release's files may hold; today's copy is about 3 MB, its sums file a few lines.
inline constexpr std::int64_t ReleaseListLimitBytes = 64 * 1024;
inline constexpr std::int64_t ReleaseCopyLimitBytes = 64 * 1024 * 1024;
// The new copy must answer --version within this (a loaded machine starts Python slowly).
inline constexpr int TrialRunTimeLimitMs = 10000;
// A release folder that sends nothing for this long has failed.
inline constexpr long ReleaseStallLimitMs = 8000;

enum class ExtractorUpdateResult {
    Installed,      // the new copy is in place, the one it replaced kept as .previous
    AlreadyCurrent, // the own copy is the release's copy: nothing done
    Refused,        // a check failed or the copy could not be written: the old copy is untouched
    Busy,           // another update or rollback is running
    Cancelled,      // stopped through the cancel flag: the old copy is untouched
};

struct ExtractorUpdateOutcome {
    ExtractorUpdateResult result = ExtractorUpdateResult::Refused;
    // One plain line for the user: what was installed, that it is current, or what failed.
    std::string line;
    // The version the copy in place answers (after an install or a rollback), else empty.
    std::string version;
};

// Where an update stands, for a progress display.
enum class ExtractorUpdateStep { Sums, Signature, Copy, Trial, Install };
using ExtractorUpdateProgress =
    std::function<void(ExtractorUpdateStep step, std::int64_t done, std::int64_t total)>;

struct ExtractorUpdateRequest {
    // "<data folder>/bin/yt-dlp": the own copy to replace (its folder is made when missing).
    std::string copyPath;
    // The release folder, an http(s) address ending in '/'.
    std::string releasesUrl = ExtractorReleasesUrl;
    std::string keyring;
    // May be null. Ends the transfers and child runs within about a tenth of a second.
    const std::atomic<std::uint8_t>* cancel = nullptr;
    // Called on the updating thread; may be empty.
    ExtractorUpdateProgress progress;
};

// The own copy's path for a data folder.
std::string OwnExtractorPath(const char* dataFolder);
// The release folder and keyring to use: the environment's, else the defaults (the keyring from
// programFolder). An empty releases folder means the environment names one that is unusable.
std::string ExtractorReleasesFolder();
std::string ExtractorKeyring(const char* programFolder);

// Fetches the release's sums, their signature and the copy through the HTTP transfer (proxy
// settings included), checks them in order (signature with gpgv, whole transfer, hash, trial
// run) and installs the copy atomically. The first failed check ends it with the reason; the
// copy in place is never touched then.
ExtractorUpdateOutcome UpdateExtractor(const ExtractorUpdateRequest& request);

// Puts the copy kept as .previous back in place (the one it replaces becomes .previous).
ExtractorUpdateOutcome RollBackExtractor(const std::string& copyPath);

// The text of the last update's line, kept beside the copy (with the local date and time it was
// written first); empty when no update ran yet.
std::string LastExtractorUpdateLine(const std::string& copyPath);
// The file that keeps it.
std::string LastExtractorUpdatePath(const std::string& copyPath);
