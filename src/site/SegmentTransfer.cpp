/*
 * Downloads the pieces of one or more segmented files together over a libcurl multi handle and
 * writes each file strictly in piece order. Transfer::run repeats four steps: write the pieces
 * whose turn has come (decrypting them and asking for missing keys), start requests within each
 * file's window, let libcurl work, and collect finished requests into a file's ready map or into
 * waiting_ for a retry. Requests return to an idle pool for reuse. Counts written into the
 * caller's SegmentedFile values let a later call resume. FetchSmallBody fetches one body under the
 * same retry rules.
 */
#include "site/SegmentTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "site/CurlEasy.h"
#include "site/SegmentDecrypt.h"
#include "site/SegmentRequest.h"
#include "support/FileDescriptor.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto ReportInterval = std::chrono::milliseconds(100);
constexpr std::size_t KeyBytes = 16;

bool Cancelled(const std::atomic<std::uint8_t>* cancel) {
    // A null cancel means the transfer cannot be cancelled.
    return cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0;
}

void SetFailure(HttpFailure* failure, const std::string& text, long status) {
    if (failure == nullptr) return;
    failure->httpStatus = status;
    // snprintf cuts the text to fit the fixed buffer and always terminates it.
    std::snprintf(failure->text, sizeof failure->text, "%s", text.c_str());
}

// Bytes that an unprivileged writer may still put on path's file system; -1 when unknown.
std::int64_t FreeBytesAt(const char* path) {
    struct statvfs status;
    if (::statvfs(path, &status) != 0) return -1;
    // f_bavail leaves out blocks reserved for the superuser; blocks are counted in units of
    // f_frsize.
    return static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
}

bool WriteAllAt(int fd, const std::string& data, std::int64_t offset) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done,
                                   static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        // An interrupted write is retried. A write of zero bytes counts as failure so that the
        // loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// What one request fetches: a piece of a file, or a key of a file's list.
struct Job {
    // file indexes files_ and piece indexes that file's pieces. For a key job, piece is the piece
    // that first needed the key and serves only to describe it. failedTries travels with the job
    // through waiting_.
    int file = 0;
    std::size_t piece = 0;
    bool key = false;
    int keyIndex = -1;
    int failedTries = 0;
};

struct Waiting {
    Clock::time_point due;
    Job job;
};

struct FileState {
    // The HeaderList made from the file's headers lives here as long as the file's requests run,
    // because prepare only borrows its list.
    explicit FileState(SegmentedFile* f) : file(f), headers(f->headers) {}
    SegmentedFile* file;
    HeaderList headers;
    std::unique_ptr<FileDescriptor> fd;
    // The next piece not yet requested. Pieces from piecesDone up to it are running, waiting for a
    // retry, or held in ready.
    std::size_t nextToStart = 0;
    // Counts only piece requests in flight, so a key request is never held back by atOnce.
    int running = 0;
    // Fetched pieces waiting for their turn, by index.
    std::map<std::size_t, std::string> ready;
    std::map<int, std::array<std::uint8_t, KeyBytes>> keys;
    // Key indexes whose request is running or waiting, so that each key is asked for once.
    std::set<int> keysAsked;

    const SegmentList& list() const { return *file->list; }
    bool done() const { return file->piecesDone >= list().pieces.size(); }
};

class Transfer {
public:
    Transfer(std::vector<SegmentedFile>* files, const SegmentRules& rules, const char* agent,
             const SegmentReport& report, const std::atomic<std::uint8_t>* cancel,
             HttpFailure* failure)
        : rules_(rules), agent_(agent), report_(report), cancel_(cancel), failure_(failure),
          multi_(curl_multi_init()) {
        // Each FileState points into *files, so that vector must not change size while the
        // transfer runs.
        for (SegmentedFile& file : *files) files_.push_back(std::make_unique<FileState>(&file));
    }

    // running_ is destroyed before multi_, and its easy handles go with it, so they are detached
    // from the multi handle first.
    ~Transfer() {
        for (auto& [handle, request] : running_)
            curl_multi_remove_handle(multi_.get(), handle);
    }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    int run() {
        // The failure record is reset first, so it stays empty on success.
        if (failure_ != nullptr) *failure_ = HttpFailure{};
        if (!multi_) return fail(HttpNoInternet, "the connection object could not be made", 0);
        // openFiles sets result_ when it fails.
        if (!openFiles()) return result_;
        for (;;) {
            if (Cancelled(cancel_)) {
                // What arrived in order is kept: a Resume need not fetch it again.
                writeReady();
                return HttpCancelled;
            }
            // Writing comes before the completion check, so the last pieces to arrive are written
            // and counted before run returns Complete.
            if (!writeReady()) return result_;
            if (std::all_of(files_.begin(), files_.end(),
                            [](const auto& state) { return state->done(); })) {
                reportNow(false);
                return HttpComplete;
            }
            if (!startRequests()) return result_;
            int active = 0;
            if (curl_multi_perform(multi_.get(), &active) != CURLM_OK)
                return fail(HttpUrlFailed, "the transfer could not go on", 0);
            int finished = 0;
            if (!collectFinished(&finished)) return result_;
            if (Clock::now() - lastReport_ >= ReportInterval) reportNow(false);
            // A request that ended frees a place at once; only otherwise is there a wait.
            if (finished == 0) curl_multi_poll(multi_.get(), nullptr, 0, pollMs(), nullptr);
        }
    }

private:
    // Stores result in result_, which run returns once a helper reports false, and copies the text
    // into the caller's failure record.
    int fail(int result, const std::string& text, long status) {
        result_ = result;
        SetFailure(failure_, text, status);
        return result;
    }

    bool openFiles() {
        for (auto& state : files_) {
            SegmentedFile& file = *state->file;
            // O_CREAT without O_TRUNC keeps an earlier partial file so that it can be resumed.
            const int fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) {
                fail(HttpFileFailed, "the file could not be created", 0);
                return false;
            }
            state->fd = std::make_unique<FileDescriptor>(fd);
            struct stat status;
            // A file shorter than its counts say holds nothing usable: it starts over.
            if (::fstat(fd, &status) != 0 || status.st_size < file.bytesDone ||
                file.piecesDone > state->list().pieces.size()) {
                file.piecesDone = 0;
                file.bytesDone = 0;
            }
            // Any bytes past bytesDone are cut off, so the file ends exactly where the next piece
            // will be written.
            if (::ftruncate(fd, static_cast<off_t>(file.bytesDone)) != 0) {
                fail(HttpFileFailed, "the file could not be written in full", 0);
                return false;
            }
            // Requests resume from the first piece not yet written.
            state->nextToStart = file.piecesDone;
        }
        return true;
    }

    // "Segment 57 of 300", or what else the job fetches, as a sentence's start.
    std::string describe(const Job& job) const {
        const FileState& state = *files_[static_cast<std::size_t>(job.file)];
        const SegmentPiece& piece = state.list().pieces[job.piece];
        const std::string count = std::to_string(state.list().segmentCount);
        const std::string of = state.file->name.empty() ? "" : " of " + state.file->name;
        // Init sections have number 0 and no place in the segment count.
        if (piece.number == 0)
            return (job.key ? "The key of the init section" : "The init section") + of;
        const std::string segment = std::to_string(piece.number) + " of " + count + of;
        return job.key ? "The key of segment " + segment : "Segment " + segment;
    }

    // Writes every piece whose turn has come; asks for the key a piece waits for.
    bool writeReady() {
        for (std::size_t f = 0; f < files_.size(); ++f) {
            FileState& state = *files_[f];
            SegmentedFile& file = *state.file;
            while (!state.done()) {
                // Only the piece at piecesDone may be written; later pieces stay in ready until it
                // arrives.
                const auto found = state.ready.find(file.piecesDone);
                if (found == state.ready.end()) break;
                const SegmentPiece& piece = state.list().pieces[file.piecesDone];
                Job job{static_cast<int>(f), file.piecesDone};
                if (piece.key >= 0) {
                    const auto key = state.keys.find(piece.key);
                    if (key == state.keys.end()) {
                        // insert(...).second is true only the first time, so a key is requested
                        // once however many pieces wait for it.
                        if (state.keysAsked.insert(piece.key).second) {
                            Job keyJob = job;
                            keyJob.key = true;
                            keyJob.keyIndex = piece.key;
                            if (!start(keyJob)) return false;
                        }
                        // The piece stays in ready, and this file writes nothing more until the
                        // key arrives.
                        break;
                    }
                    // The piece is decrypted in place in ready, just before it is written.
                    if (!DecryptSegment(&found->second, key->second, piece.iv)) {
                        fail(HttpBodyFailed, describe(job) + " could not be decrypted", 0);
                        return false;
                    }
                    // Keys follow each other through the list: earlier ones are done with.
                    state.keys.erase(state.keys.begin(), key);
                }
                // The piece leaves ready only after a successful write. When the write fails, run
                // returns and the bytes are not counted.
                if (!write(state, found->second)) return false;
                state.ready.erase(found);
                reportNow(true);
            }
        }
        return true;
    }

    bool write(FileState& state, const std::string& data) {
        SegmentedFile& file = *state.file;
        // A negative keepFreeBytes turns the check off, and so does a free-space figure that
        // statvfs cannot give.
        if (rules_.keepFreeBytes >= 0) {
            const std::int64_t free = FreeBytesAt(file.path.c_str());
            if (free >= 0 &&
                free - static_cast<std::int64_t>(data.size()) < rules_.keepFreeBytes) {
                fail(HttpFileFailed, "too little free space is left on the disk", 0);
                return false;
            }
        }
        // The write goes to offset bytesDone, which openFiles made the file's end.
        if (!WriteAllAt(state.fd->get(), data, file.bytesDone)) {
            fail(HttpFileFailed, "the file could not be written in full", 0);
            return false;
        }
        file.bytesDone += static_cast<std::int64_t>(data.size());
        // The counts advance only after the whole piece is written, so a resume never skips a
        // partly written piece.
        ++file.piecesDone;
        return true;
    }

    // Pieces are started while fewer than atOnce of the file run and the file is not too far
    // ahead of what is written: the pieces held in memory stay few however long the list.
    bool startRequests() {
        const auto now = Clock::now();
        for (std::size_t f = 0; f < files_.size(); ++f) {
            FileState& state = *files_[f];
            // Retries that are due go first. A piece retry waits while atOnce pieces of its file
            // are running; a key retry never waits.
            for (auto it = waiting_.begin(); it != waiting_.end();) {
                if (it->job.file != static_cast<int>(f) || it->due > now ||
                    (!it->job.key && state.running >= rules_.atOnce)) {
                    ++it;
                    continue;
                }
                const Job job = it->job;
                it = waiting_.erase(it);
                if (!start(job)) return false;
            }
            // Started pieces reach at most 2 × atOnce beyond the first unwritten one. With atOnce
            // 4 and piecesDone 10, pieces up to 17 may start while piece 10 is still slow.
            const std::size_t window = state.file->piecesDone + 2 * rules_.atOnce;
            while (state.running < rules_.atOnce && state.nextToStart < state.list().pieces.size() &&
                   state.nextToStart < window) {
                if (!start(Job{static_cast<int>(f), state.nextToStart})) return false;
                ++state.nextToStart;
            }
        }
        return true;
    }

    bool start(const Job& job) {
        FileState& state = *files_[static_cast<std::size_t>(job.file)];
        std::unique_ptr<SegmentRequest> request;
        // An idle request is reused along with its easy handle; a new one is made only when the
        // pool is empty.
        if (!idle_.empty()) {
            request = std::move(idle_.back());
            idle_.pop_back();
        } else {
            request = std::make_unique<SegmentRequest>(agent_);
            if (!request->ok()) {
                fail(HttpNoInternet, "the connection object could not be made", 0);
                return false;
            }
        }
        if (job.key) {
            const std::string& url = state.list().keyUrls[static_cast<std::size_t>(job.keyIndex)];
            // A key body is capped at 1024 bytes, and keyFits then demands exactly 16.
            request->prepare(url, -1, -1, state.headers.get(), KeyBytes * 64, rules_.stallLimitMs);
        } else {
            const SegmentPiece& piece = state.list().pieces[job.piece];
            request->prepare(piece.url, piece.rangeFirst, piece.rangeLast, state.headers.get(),
                             rules_.pieceLimitBytes, rules_.stallLimitMs);
        }
        if (curl_multi_add_handle(multi_.get(), request->handle()) != CURLM_OK) {
            fail(HttpNoInternet, "the connection object could not be made", 0);
            return false;
        }
        if (!job.key) ++state.running;
        CURL* handle = request->handle();
        // running_ is keyed by the easy handle, because that is what libcurl's finish messages
        // name.
        running_.emplace(handle, Running{std::move(request), job});
        return true;
    }

    bool collectFinished(int* finished) {
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            ++*finished;
            CURL* handle = message->easy_handle;
            const CURLcode code = message->data.result;
            // The handle is removed before it can be prepared again for another job.
            curl_multi_remove_handle(multi_.get(), handle);
            const auto found = running_.find(handle);
            if (found == running_.end()) continue;
            Running done = std::move(found->second);
            running_.erase(found);
            FileState& state = *files_[static_cast<std::size_t>(done.job.file)];
            if (!done.job.key) --state.running;
            std::string why;
            long status = 0;
            const bool fetched = done.request->judge(code, &why, &status);
            // A key of the wrong length stays so however often it is asked for.
            const bool keyFailed = fetched && done.job.key && !keyFits(*done.request, &why);
            if (fetched && !keyFailed) {
                if (done.job.key) {
                    std::array<std::uint8_t, KeyBytes> key{};
                    // keyFits has checked that the body is exactly KeyBytes long.
                    std::copy_n(done.request->body().begin(), KeyBytes, key.begin());
                    state.keys[done.job.keyIndex] = key;
                    // Clearing keysAsked lets writeReady ask for this key again if the erase of
                    // earlier keys has dropped it.
                    state.keysAsked.erase(done.job.keyIndex);
                } else {
                    state.ready[done.job.piece] = std::move(done.request->body());
                }
            } else if (!retryLater(done.job, why, status, keyFailed)) {
                return false;
            }
            // The body is asked to release its memory before the request goes idle, so pooled
            // requests do not keep segment data.
            done.request->body().clear();
            done.request->body().shrink_to_fit();
            idle_.push_back(std::move(done.request));
        }
        return true;
    }

    static bool keyFits(SegmentRequest& request, std::string* why) {
        if (request.received() == static_cast<std::int64_t>(KeyBytes)) return true;
        *why = "the key is " + std::to_string(request.received()) + " bytes long instead of 16";
        return false;
    }

    // False when the job has had all its tries (or must not be tried again): the transfer fails
    // with its reason.
    bool retryLater(Job job, const std::string& why, long status, bool final) {
        ++job.failedTries;
        // final (a key of the wrong length) ends the transfer at its first failure. Otherwise,
        // with tries 3, the third failure ends it.
        if (final || job.failedTries >= rules_.tries) {
            fail(HttpUrlFailed, describe(job) + " could not be fetched: " + why, status);
            return false;
        }
        waiting_.push_back({Clock::now() + std::chrono::milliseconds(rules_.retryPauseMs), job});
        return true;
    }

    // The wait is at most HttpCancelPollMs, so a cancel is seen in time, and shorter when a retry
    // falls due sooner; an overdue retry gives 0.
    int pollMs() const {
        long wait = HttpCancelPollMs;
        const auto now = Clock::now();
        for (const Waiting& waiting : waiting_) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(waiting.due - now).count();
            wait = std::min<long>(wait, std::max<long>(left, 0));
        }
        return static_cast<int>(wait);
    }

    // Bytes arriving counts the pieces held in ready and the bodies of running piece requests; key
    // bodies are left out.
    void reportNow(bool written) {
        lastReport_ = Clock::now();
        if (!report_) return;
        SegmentCounts counts;
        for (const auto& state : files_) {
            counts.piecesDone += state->file->piecesDone;
            counts.pieceCount += state->list().pieces.size();
            counts.bytesWritten += state->file->bytesDone;
            for (const auto& [index, data] : state->ready)
                counts.bytesArriving += static_cast<std::int64_t>(data.size());
        }
        for (const auto& [handle, running] : running_)
            if (!running.job.key) counts.bytesArriving += running.request->received();
        report_(counts, written);
    }

    struct Running {
        std::unique_ptr<SegmentRequest> request;
        Job job;
    };

    const SegmentRules& rules_;
    const char* agent_;
    const SegmentReport& report_;
    const std::atomic<std::uint8_t>* cancel_;
    HttpFailure* failure_;
    MultiHandle multi_;
    std::vector<std::unique_ptr<FileState>> files_;
    std::vector<std::unique_ptr<SegmentRequest>> idle_;
    std::map<CURL*, Running> running_;
    std::vector<Waiting> waiting_;
    Clock::time_point lastReport_{};
    int result_ = HttpComplete;
};

// Waits for ms unless cancel is set first; false when it was.
bool PauseUnlessCancelled(long ms, const std::atomic<std::uint8_t>* cancel) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (Cancelled(cancel)) return false;
        // Sleeping in slices of at most HttpCancelPollMs lets a cancel cut the pause short.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long>(ms, HttpCancelPollMs)));
    }
    return !Cancelled(cancel);
}

} // namespace

int FetchSegmentedFiles(std::vector<SegmentedFile>* files, const SegmentRules& rules,
                        const char* agent, const SegmentReport& report,
                        const std::atomic<std::uint8_t>* cancel, HttpFailure* failure) {
    Transfer transfer(files, rules, agent, report, cancel, failure);
    return transfer.run();
}

int FetchSmallBody(const std::string& url, const std::vector<std::string>& headers,
                   const SegmentRules& rules, const char* agent, std::size_t limit,
                   const std::atomic<std::uint8_t>* cancel, std::string* body,
                   HttpFailure* failure) {
    // The failure record is reset first, so it stays empty on success or cancel.
    if (failure != nullptr) *failure = HttpFailure{};
    MultiHandle multi(curl_multi_init());
    SegmentRequest request(agent);
    if (!multi || !request.ok()) {
        SetFailure(failure, "the connection object could not be made", 0);
        return HttpUrlFailed;
    }
    const HeaderList headerList(headers);
    std::string why;
    long status = 0;
    // Every attempt reuses the same request and handle, and the pause before the second and later
    // attempts can be cut short by cancel.
    for (int attempt = 1; attempt <= rules.tries; ++attempt) {
        if (attempt > 1 && !PauseUnlessCancelled(rules.retryPauseMs, cancel)) return HttpCancelled;
        request.prepare(url, -1, -1, headerList.get(), static_cast<std::int64_t>(limit),
                        rules.stallLimitMs);
        // A handle that cannot be added ends the attempts with the last reason, which is still
        // empty on the first attempt.
        if (curl_multi_add_handle(multi.get(), request.handle()) != CURLM_OK) break;
        CURLcode code = CURLE_FAILED_INIT;
        bool ended = false;
        while (!ended) {
            int active = 0;
            // On a perform failure, code stays CURLE_FAILED_INIT, so judge fails the attempt with
            // that reason.
            if (curl_multi_perform(multi.get(), &active) != CURLM_OK) break;
            int queued = 0;
            while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                code = message->data.result;
                ended = true;
            }
            if (ended) break;
            if (Cancelled(cancel)) {
                // The handle is detached before return, since request is destroyed before multi.
                curl_multi_remove_handle(multi.get(), request.handle());
                return HttpCancelled;
            }
            curl_multi_poll(multi.get(), nullptr, 0, HttpCancelPollMs, nullptr);
        }
        // The handle comes off the multi handle before prepare can be called on it again for the
        // next attempt.
        curl_multi_remove_handle(multi.get(), request.handle());
        if (request.judge(code, &why, &status)) {
            *body = std::move(request.body());
            return HttpComplete;
        }
    }
    SetFailure(failure, "The playlist could not be fetched: " + why, status);
    return HttpUrlFailed;
}
