/*
 * Fetches a new copy of the extractor, verifies it and swaps it into place, and swaps it back on
 * rollback. UpdateExtractor hands the request to an Update, whose run takes the lock file in the
 * copy's folder, clears working folders left by killed runs, then calls checkAndInstall. That step
 * fetches the sums and their signature into a fresh working folder, checks the signature, finds
 * the copy's hash line, fetches and hashes the copy, tries --version on it, and only then links
 * and renames it into place. Every failure passes through refuse, and each outcome except a
 * cancellation is written to the last-update file.
 */
#include "jobs/ExtractorUpdate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "site/Extractor.h"
#include "site/Http.h"
#include "site/ReleaseCheck.h"
#include "store/DataFolder.h"
#include "support/FileDescriptor.h"
#include "support/FixedTexts.h"
#include "support/Strings.h"

namespace fs = std::filesystem;

namespace {

// Beside the copy: the lock that keeps two updates apart, the working folder of one update
// (its mark tells a leftover of a killed run), and the last update's line.
constexpr char LockFileName[] = ".yt-dlp.lock";
// Both mkdtemp's pattern and the sweep for leftovers match folders on this prefix.
constexpr char WorkingFolderPrefix[] = ".yt-dlp-update-";
constexpr char LastUpdateFileName[] = "yt-dlp.last-update";
// A fixed name is enough, because it is only used under the lock and is unlinked first.
constexpr char SwapName[] = ".yt-dlp.swap";

std::string FolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

std::string NameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

ExtractorUpdateOutcome Outcome(ExtractorUpdateResult result, std::string line,
                               std::string version = {}) {
    return {result, std::move(line), std::move(version)};
}

// The whole update holds it; a second update (another thread, the window beside the terminal
// program) is refused instead of interleaving. The lock goes with the process.
class UpdateLock {
public:
    // O_CREAT makes the lock file on first use and leaves it there. LOCK_NB makes a second update
    // fail at once instead of waiting. flock locks belong to the open file, so another UpdateLock
    // in this same process is refused too. held_ stays false when the file cannot be opened.
    explicit UpdateLock(const std::string& folder)
        : fd_(::open((folder + "/" + LockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        held_ = fd_.get() >= 0 && ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0;
    }
    bool held() const { return held_; }

private:
    FileDescriptor fd_;
    bool held_ = false;
};

// A private folder beside the copy for one update's files, removed with everything in it.
class WorkingFolder {
public:
    // mkdtemp replaces the XXXXXX in place with a unique name and makes the folder; on failure
    // path_ stays empty and made() is false.
    explicit WorkingFolder(const std::string& folder) {
        std::string pattern = folder + "/" + WorkingFolderPrefix + "XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // The error_code overload keeps the destructor from throwing; after a good install the new
    // copy has already been renamed out, so only leftovers are removed.
    ~WorkingFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    bool made() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Working folders that a killed update left; only called while the lock is held, so none of
// them belongs to a live update.
void RemoveAbandonedWorkingFolders(const std::string& folder) {
    std::error_code error;
    // An unreadable folder sets error and the loop sees no entries; rfind at position 0 is a
    // prefix test.
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        std::error_code ignored;
        if (name.rfind(WorkingFolderPrefix, 0) == 0 && item.is_directory(ignored))
            fs::remove_all(item.path(), ignored);
    }
}

// announced is the last positive total the transfer reported, or -1 when none came; tooLarge
// records that FetchProgress cancelled the transfer for size.
struct FetchState {
    const ExtractorUpdateProgress* progress = nullptr;
    ExtractorUpdateStep step = ExtractorUpdateStep::Sums;
    std::int64_t limit = 0;
    std::int64_t announced = -1;
    bool tooLarge = false;
};

// Cancels as soon as either the announced total or the bytes received pass the limit; e.g. with
// the list limit of 65536 bytes, an announced total of 70000 cancels before the body arrives. An
// empty progress function is skipped.
int FetchProgress(ProgressInfo* info) {
    auto* state = static_cast<FetchState*>(info->context);
    if (info->phase != PhaseReceiving) return 0;
    if (info->totalBytes > 0) state->announced = info->totalBytes;
    if (info->totalBytes > state->limit || info->bytesDone > state->limit) {
        state->tooLarge = true;
        info->cancel = 1;
        return 0;
    }
    if (*state->progress) (*state->progress)(state->step, info->bytesDone, info->totalBytes);
    return 0;
}

std::int64_t FileSize(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// Uses lstat, so a dangling symbolic link counts as present.
bool FileExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool Cancelled(const ExtractorUpdateRequest& request) {
    return request.cancel != nullptr && request.cancel->load() != 0;
}

// The update's run from the lock on; an empty reason means the step went well.
class Update {
public:
    explicit Update(const ExtractorUpdateRequest& request)
        : request_(request), folder_(FolderOf(request.copyPath)), name_(NameOf(request.copyPath)) {}

    ExtractorUpdateOutcome run() {
        std::error_code error;
        // Its error is ignored: a folder that could not be made makes the lock fail, and
        // FileExists(folder_) then picks the message.
        fs::create_directories(folder_, error);
        UpdateLock lock(folder_);
        if (!lock.held())
            return Outcome(ExtractorUpdateResult::Busy,
                           FileExists(folder_)
                               ? "Not updated: another update of the extractor is running."
                               : "Not updated: the folder " + folder_ + " cannot be made.");
        RemoveAbandonedWorkingFolders(folder_);
        ExtractorUpdateOutcome outcome = checkAndInstall();
        // A stopped update leaves the last line and its time unchanged, so ExtractorUpdateDue
        // still sees the earlier one.
        if (outcome.result != ExtractorUpdateResult::Cancelled) keepLine(outcome.line);
        return outcome;
    }

private:
    ExtractorUpdateOutcome checkAndInstall() {
        // The keyring is checked before anything is fetched.
        if (!FileExists(request_.keyring))
            return refuse("the release key " + request_.keyring + " is missing");
        // work lives until checkAndInstall returns; its destructor removes the fetched lists and,
        // on any refusal, the fetched copy.
        WorkingFolder work(folder_);
        if (!work.made()) return refuse("no working file can be made in " + folder_);

        const std::string sums = work.file(ReleaseSumsName);
        const std::string signature = work.file(ReleaseSignatureName);
        // The signature is fetched only when the sums arrived.
        std::string reason =
            fetch(ReleaseSumsName, sums, ReleaseListLimitBytes, ExtractorUpdateStep::Sums);
        if (reason.empty())
            reason = fetch(ReleaseSignatureName, signature, ReleaseListLimitBytes,
                           ExtractorUpdateStep::Signature);
        if (!reason.empty()) return refuse(reason);

        switch (CheckDetachedSignature(request_.keyring, signature, sums, work.path(),
                                       request_.cancel)) {
        case SignatureCheck::Good:
            break;
        case SignatureCheck::NoVerifier:
            return refuse("gpgv, which checks the release's signature, is not installed");
        case SignatureCheck::Cancelled:
            return cancelled();
        case SignatureCheck::Bad:
            return refuse(std::string("the signature over ") + ReleaseSumsName +
                          " is not good for the release key");
        }
        // expected is the hash on the sums line for this copy's file name, or empty when there is
        // no such line.
        const std::string expected = SumsLineFor(ReadSmallFile(sums), name_);
        if (expected.empty())
            return refuse(std::string(ReleaseSumsName) + " has no line for " + name_);

        // When the current copy's hash already matches, nothing more is fetched.
        if (FileExists(request_.copyPath) && FileSha256(request_.copyPath) == expected) {
            const std::string version = ExtractorVersion(request_.copyPath, request_.cancel);
            return Outcome(ExtractorUpdateResult::AlreadyCurrent,
                           "The extractor is already current: " + named(version) + " at " +
                               request_.copyPath + ".",
                           version);
        }

        // The copy is fetched inside the working folder beside the old one, so the later rename
        // stays on one file system.
        const std::string copy = work.file(name_.c_str());
        reason = fetch(name_.c_str(), copy, ReleaseCopyLimitBytes, ExtractorUpdateStep::Copy);
        if (!reason.empty()) return refuse(reason);
        if (FileSha256(copy) != expected)
            return refuse(name_ + " does not match its line in " + ReleaseSumsName);

        // Only now, signed and matching, may the new copy run at all.
        if (::chmod(copy.c_str(), 0755) != 0)
            return refuse("the new copy cannot be made executable");
        if (request_.progress) request_.progress(ExtractorUpdateStep::Trial, 0, 0);
        const std::string version = ExtractorVersion(copy, request_.cancel, TrialRunTimeLimitMs);
        // Read before the empty-version test, so a stop during the trial run is reported as a
        // stop.
        if (Cancelled(request_)) return cancelled();
        if (version.empty()) return refuse("the new copy does not answer --version");

        if (request_.progress) request_.progress(ExtractorUpdateStep::Install, 0, 0);
        // Read before install, because afterwards the name always holds a copy.
        const bool hadCopy = FileExists(request_.copyPath);
        reason = install(copy, work);
        if (!reason.empty()) return refuse(reason);
        std::string line = "Installed " + named(version) + " at " + request_.copyPath;
        line +=
            hadCopy ? "; the copy it replaces is kept as " + name_ + PreviousCopySuffix + "." : ".";
        return Outcome(ExtractorUpdateResult::Installed, line, version);
    }

    // Fetches the release folder's file name to path; the reason when it did not arrive whole.
    std::string fetch(const char* name, const std::string& path, std::int64_t limit,
                      ExtractorUpdateStep step) {
        FetchState state;
        state.progress = &request_.progress;
        state.step = step;
        state.limit = limit;
        HttpFileRules rules;
        rules.refuseErrorStatus = true;
        rules.stallLimitMs = ReleaseStallLimitMs;
        HttpFailure failure;
        const std::string url = request_.releasesUrl + name;
        const int result = HttpGetToFile(url.c_str(), path.c_str(), AgentText, &FetchProgress,
                                         &state, request_.cancel, rules, &failure);
        // Checked before the result, so a transfer cancelled here for size is reported as too
        // large whatever result it ends with; e.g. the 64 MiB copy limit reads as 65536 KiB.
        if (state.tooLarge)
            return std::string(name) + " is larger than " + std::to_string(limit / 1024) +
                   " KiB, more than a release holds";
        // refuse() tells a stop from a failure.
        if (result == HttpCancelled) return "the transfer was stopped";
        if (result != HttpComplete) {
            if (failure.httpStatus == 404)
                return std::string(name) + " is missing from the release folder";
            return std::string(name) + " could not be fetched: " + failure.text;
        }
        const std::int64_t size = FileSize(path);
        if (size <= 0) return std::string(name) + " arrived empty";
        // Without an announced total, only the empty check applies.
        if (state.announced > 0 && size != state.announced)
            return std::string(name) + " did not arrive whole";
        return {};
    }

    // Renames the new copy over the old one; the old one stays reachable as .previous. At every
    // moment the copy's name holds a whole copy, the old or the new.
    std::string install(const std::string& copy, const WorkingFolder& work) {
        // The fsync comes before the rename, so after a crash the name does not point at data that
        // never reached the disk.
        if (!SyncFile(copy)) return "the new copy could not be written in " + folder_;
        const std::string previous = request_.copyPath + PreviousCopySuffix;
        if (FileExists(request_.copyPath)) {
            const std::string kept = work.file("previous");
            // A hard link adds the .previous name without removing the copy's own name; rename
            // then replaces any older .previous in one step. If either fails, the copy is
            // untouched and the link goes with the working folder.
            if (::link(request_.copyPath.c_str(), kept.c_str()) != 0)
                return "the old copy cannot be kept: " + std::string(std::strerror(errno));
            if (::rename(kept.c_str(), previous.c_str()) != 0)
                return "the old copy cannot be kept: " + std::string(std::strerror(errno));
        }
        // rename replaces the name atomically, since both files sit on one file system.
        if (::rename(copy.c_str(), request_.copyPath.c_str()) != 0)
            return "the new copy cannot be put in place: " + std::string(std::strerror(errno));
        return {};
    }

    static bool SyncFile(const std::string& path) {
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        return fd.get() >= 0 && ::fsync(fd.get()) == 0;
    }

    static std::string ReadSmallFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string named(const std::string& version) const {
        return version.empty() ? name_ : name_ + " " + version;
    }

    // Any failure that follows a stop is reported as Cancelled, and its reason is dropped.
    ExtractorUpdateOutcome refuse(const std::string& reason) {
        if (Cancelled(request_)) return cancelled();
        const bool hadCopy = FileExists(request_.copyPath);
        return Outcome(
            ExtractorUpdateResult::Refused,
            "Not updated: " + reason +
                (hadCopy ? "; the old copy is kept." : "; the extractor in use is unchanged."));
    }

    ExtractorUpdateOutcome cancelled() const {
        return Outcome(ExtractorUpdateResult::Cancelled,
                       "The update was stopped; the old copy is kept.");
    }

    // The line goes to a .new file that is then renamed over the old one, so a reader sees either
    // the old line or the new one, whole. When localtime_r fails, when stays empty and the line
    // starts with the two spaces.
    void keepLine(const std::string& line) const {
        const std::string path = LastExtractorUpdatePath(request_.copyPath);
        const std::string working = path + ".new";
        char when[32] = {};
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (::localtime_r(&now, &local) != nullptr)
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        {
            std::ofstream out(working, std::ios::binary | std::ios::trunc);
            out << when << "  " << line << "\n";
            if (!out.flush()) {
                ::unlink(working.c_str());
                return;
            }
        }
        // A failed rename keeps the old line and removes the .new file.
        if (::rename(working.c_str(), path.c_str()) != 0) ::unlink(working.c_str());
    }

    // This is a reference, so an Update must not outlive the request it was built from, as with
    // UpdateExtractor's temporary.
    const ExtractorUpdateRequest& request_;
    std::string folder_;
    std::string name_;
};

} // namespace

// e.g. data folder "/d" gives "/d/bin/" followed by ExtractorFileName.
std::string OwnExtractorPath(const char* dataFolder) {
    return std::string(dataFolder) + "/" + OwnToolsFolderName + "/" + ExtractorFileName;
}

std::string ExtractorReleasesFolder() {
    const char* chosen = std::getenv(ExtractorReleasesVariable);
    if (chosen == nullptr || chosen[0] == '\0') return ExtractorReleasesUrl;
    const std::string folder = chosen;
    const bool web = folder.rfind("http://", 0) == 0 || folder.rfind("https://", 0) == 0;
    return web && folder.back() == '/' ? folder : std::string();
}

std::string ExtractorKeyring(const char* programFolder) {
    const char* chosen = std::getenv(ExtractorKeyringVariable);
    // A non-empty variable is used as it stands.
    if (chosen != nullptr && chosen[0] != '\0') return chosen;
    char path[ProgramPathBufferSize];
    JoinFolder(path, programFolder, ExtractorKeyringFileName);
    return path;
}

ExtractorUpdateOutcome UpdateExtractor(const ExtractorUpdateRequest& request) {
    if (request.releasesUrl.empty())
        return Outcome(ExtractorUpdateResult::Refused,
                       std::string("Not updated: ") + ExtractorReleasesVariable +
                           " must name an http(s) folder address ending in '/'.");
    return Update(request).run();
}

ExtractorUpdateOutcome RollBackExtractor(const std::string& copyPath) {
    const std::string folder = FolderOf(copyPath);
    const std::string previous = copyPath + PreviousCopySuffix;
    const std::string name = NameOf(copyPath);
    // Checked before the lock, so a missing .previous is refused even while an update runs.
    if (!FileExists(previous))
        return Outcome(ExtractorUpdateResult::Refused,
                       "Not rolled back: there is no previous copy (" + previous + ").");
    UpdateLock lock(folder);
    if (!lock.held())
        return Outcome(ExtractorUpdateResult::Busy,
                       "Not rolled back: an update of the extractor is running.");
    // The two copies change places, so that a second rollback undoes the first.
    const std::string swap = folder + "/" + SwapName;
    ::unlink(swap.c_str());
    const bool hadCopy = FileExists(copyPath);
    // The current copy gets a second name first, so it stays reachable after previous is renamed
    // over it. The unlink before this clears a swap name left by a killed rollback, since link
    // fails on an existing name.
    if (hadCopy && ::link(copyPath.c_str(), swap.c_str()) != 0)
        return Outcome(ExtractorUpdateResult::Refused,
                       "Not rolled back: " + std::string(std::strerror(errno)) + ".");
    // On failure the swap link is removed and both copies stay where they were.
    if (::rename(previous.c_str(), copyPath.c_str()) != 0) {
        ::unlink(swap.c_str());
        return Outcome(ExtractorUpdateResult::Refused,
                       "Not rolled back: " + std::string(std::strerror(errno)) + ".");
    }
    // The swap link becomes .previous, so the two copies have traded places; e.g. rolling back
    // from B to A leaves B as .previous, and a second rollback brings B back.
    if (hadCopy) ::rename(swap.c_str(), previous.c_str());
    const std::string version = ExtractorVersion(copyPath);
    const std::string named = version.empty() ? name : name + " " + version;
    return Outcome(ExtractorUpdateResult::Installed,
                   "Put back " + named + " at " + copyPath +
                       (hadCopy
                            ? "; the copy it replaces is kept as " + name + PreviousCopySuffix + "."
                            : "."),
                   version);
}

std::string LastExtractorUpdatePath(const std::string& copyPath) {
    return FolderOf(copyPath) + "/" + LastUpdateFileName;
}

// Only the first line is read; a missing file gives an empty line.
std::string LastExtractorUpdateLine(const std::string& copyPath) {
    std::ifstream in(LastExtractorUpdatePath(copyPath));
    std::string line;
    std::getline(in, line);
    return line;
}
