#include "site/Http.h"

#include "site/CurlEasy.h"
#include "site/MediaLink.h"
#include "support/FixedTexts.h"
#include "support/Memory.h"
#include "support/RecordStream.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The free space of the destination's disk is looked at again after this many bytes.
constexpr std::int64_t FreeSpaceCheckBytes = 1024 * 1024;

using StreamHandle = std::unique_ptr<RecordStream, RecordStreamCloser>;

std::uint32_t TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

std::string_view TrimSpace(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool IsRegularFile(const char* path) {
    struct stat status;
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// Only a file is removed: a destination such as /dev/null stays.
void RemoveDestination(const char* path) {
    if (IsRegularFile(path)) ::unlink(path);
}

// Bytes that an unprivileged writer may still put on path's file system; -1 when unknown.
std::int64_t FreeBytesAt(const char* path) {
    struct statvfs status;
    if (::statvfs(path, &status) != 0) return -1;
    return static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
}

// A Content-Length that is not a plain decimal number counts as absent.
std::int64_t ParseContentLength(std::string_view value) {
    value = TrimSpace(value);
    if (value.empty() || value.size() > 18) return -1;
    std::int64_t length = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return -1;
        length = length * 10 + (c - '0');
    }
    return length;
}

// "bytes 100-199/1000": the first byte and the whole length ("*" or anything unreadable: -1).
void ParseContentRange(std::string_view value, std::int64_t* first, std::int64_t* total) {
    *first = -1;
    *total = -1;
    if (!StartsWithNoCase(value, "bytes ")) return;
    value.remove_prefix(6);
    const std::size_t dash = value.find('-');
    const std::size_t slash = value.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return;
    *first = ParseContentLength(value.substr(0, dash));
    *total = ParseContentLength(value.substr(slash + 1));
}

// libcurl's own wait looks at a silent connection only once a second. With a cancel source a
// transfer waits in steps of HttpCancelPollMs instead, and every step calls its progress function,
// so a stop reaches a stalled transfer (and the shutdown that waits for it) soon. Returns the
// transfer's own result.
// giveUp (may be empty) is asked after every step; when it says so the transfer is abandoned
// and the result is CURLE_OPERATION_TIMEDOUT.
CURLcode PerformInSteps(CURL* h, const std::function<bool()>& giveUp = {}) {
    MultiHandle multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), h) != CURLM_OK) return curl_easy_perform(h);
    int running = 1;
    while (curl_multi_perform(multi.get(), &running) == CURLM_OK && running > 0) {
        curl_multi_poll(multi.get(), nullptr, 0, HttpCancelPollMs, nullptr);
        if (giveUp && giveUp()) {
            curl_multi_remove_handle(multi.get(), h);
            return CURLE_OPERATION_TIMEDOUT;
        }
    }
    CURLcode result = CURLE_FAILED_INIT;
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == h)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi.get(), h);
    return result;
}

// One HttpGetToFile call. libcurl pushes the body at us in pieces of any size; they are
// gathered into chunks of HttpChunkSize so that every report and write covers one chunk.
class FileTransfer {
public:
    FileTransfer(const char* destinationPath, ProgressCallback callback, void* context,
                 const std::atomic<std::uint8_t>* cancelSource, const HttpFileRules& rules,
                 HttpFailure* failure)
        : path_(destinationPath), callback_(callback), cancelSource_(cancelSource), rules_(rules),
          failure_(failure), chunk_(static_cast<char*>(CheckedAlloc(HttpChunkSize + 2))) {
        if (failure_ != nullptr) *failure_ = HttpFailure{};
        info_.cancel = 0;
        info_.bytesDone = 0;
        info_.totalBytes = 0;
        info_.elapsedMs = 0;
        info_.phase = PhaseStarting;
        info_.context = context;
    }

    void report(std::int16_t phase) {
        info_.phase = phase;
        if (callback_ != nullptr) callback_(&info_);
    }

    int run(const char* url, const char* agent) {
        report(PhaseStarting);
        EasyHandle handle = NewEasyHandle(agent);
        if (!handle) return finish(HttpNoInternet);
        report(PhaseConnected);

        CURL* h = handle.get();
        handle_ = h;
        curl_easy_setopt(h, CURLOPT_URL, url);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curlError_);
        // Lives until the transfer has ended: libcurl keeps only the pointer.
        const HeaderList headerList(rules_.headers);
        if (headerList.get() != nullptr) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &FileTransfer::onHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &FileTransfer::onBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
        if (cancelSource_ != nullptr) {
            curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &FileTransfer::onPoll);
            curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
            curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        }
        char range[48];
        if (rules_.rangeFirst >= 0) {
            if (rules_.rangeLast >= 0)
                std::snprintf(range, sizeof range, "%lld-%lld",
                              static_cast<long long>(rules_.rangeFirst),
                              static_cast<long long>(rules_.rangeLast));
            else
                std::snprintf(range, sizeof range, "%lld-",
                              static_cast<long long>(rules_.rangeFirst));
            curl_easy_setopt(h, CURLOPT_RANGE, range);
        }
        lastActivityTick_ = TickCount();
        // Should the stepped wait be unavailable, libcurl's own low-speed limit (whole seconds, one
        // more than the limit) stands in for the stall limit.
        if (rules_.stallLimitMs > 0) {
            curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, rules_.stallLimitMs / 1000 + 1);
        }
        code_ = PerformInSteps(h, [this] { return stalledNow(); });
        // No other time limit is set: a time-out is the stall.
        if (code_ == CURLE_OPERATION_TIMEDOUT) stalled_ = true;
        handle_ = nullptr;
        return finish(judge());
    }

private:
    // The result once libcurl is done; the destination is closed, and removed unless complete.
    int judge() {
        // Stopped through the cancel source before any header: nothing was opened or created.
        if (!headersDone_) {
            if (stoppedWaiting_) return HttpCancelled;
            if (changed_) return failWith(HttpUrlFailed, "the server no longer sends the same file");
            if (notMedia_) return failWith(HttpNotMedia, "the answer is no media file");
            if (failure_ != nullptr && failure_->text[0] == '\0')
                fail(stalled_ ? stallText() : curlText());
            return HttpUrlFailed;
        }
        if (!stream_) return failWith(HttpFileFailed, "the file could not be created");
        const bool complete = info_.cancel == 0 && !writeFailed_ && !diskLow_ && !stalled_ &&
                              (cut_ || (code_ == CURLE_OK && !endedShort()));
        // What arrived with the body's end (or before a failure) is reported like every chunk.
        if (info_.cancel == 0 && !writeFailed_ && !diskLow_ && filled_ > 0) deliverChunk();
        if (RecordStream_Flush(stream_.get()) == 0) writeFailed_ = true;
        stream_.reset();
        if (complete && !writeFailed_) return HttpComplete;
        if (!rules_.keepPartial) RemoveDestination(path_);
        if (info_.cancel != 0) return HttpCancelled;
        // A file that could not be written in full (a full disk) is no download.
        if (diskLow_) return failWith(HttpFileFailed, "too little free space is left on the disk");
        if (writeFailed_) return failWith(HttpFileFailed, "the file could not be written in full");
        if (stalled_) return failWith(HttpBodyFailed, stallText());
        if (endedShort()) {
            char text[HttpFailureTextSize];
            std::snprintf(text, sizeof text, "the server sent %lld of %lld bytes",
                          static_cast<long long>(info_.bytesDone),
                          static_cast<long long>(contentLength_));
            return failWith(HttpBodyFailed, text);
        }
        return failWith(HttpBodyFailed, curlText());
    }

    // Counts what still waits in the chunk buffer as received.
    bool endedShort() const {
        return contentLength_ >= 0 && info_.bytesDone + filled_ < contentLength_;
    }

    void fail(const char* text) {
        if (failure_ == nullptr) return;
        std::snprintf(failure_->text, sizeof failure_->text, "%s", text);
    }

    int failWith(int result, const char* text) {
        fail(text);
        return result;
    }

    const char* stallText() {
        std::snprintf(stallText_, sizeof stallText_, "nothing was received for %ld s",
                      (rules_.stallLimitMs + 999) / 1000);
        return stallText_;
    }

    const char* curlText() const {
        return curlError_[0] != '\0' ? curlError_ : curl_easy_strerror(code_);
    }

    // Nothing arrived for the stall limit: the transfer gives up (checked between the waits).
    bool stalledNow() {
        if (rules_.stallLimitMs > 0 &&
            static_cast<long>(TickCount() - lastActivityTick_) > rules_.stallLimitMs)
            stalled_ = true;
        return stalled_;
    }

    int finish(int result) {
        report(info_.cancel != 0 ? PhaseCancelled : PhaseEnded);
        return result;
    }

    void pollCancelSource() {
        if (cancelSource_ != nullptr && cancelSource_->load(std::memory_order_relaxed) != 0)
            info_.cancel = 1;
    }

    // The final response's headers are in: report them, then create the destination.
    bool beginBody() {
        headersDone_ = true;
        info_.totalBytes = contentLength_;
        info_.bytesDone = 0;
        startTick_ = TickCount();
        if (rules_.answer != nullptr) {
            HttpAnswer& answer = *rules_.answer;
            curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &answer.status);
            answer.wholeLength = answer.status == 206 ? rangeTotal_ : contentLength_;
            answer.etag = etag_;
            answer.lastModified = lastModified_;
            answer.wholeBody = wholeBody_;
        }
        report(PhaseReceiving);
        const int mode = rules_.rangeFirst >= 0 && !wholeBody_ ? StreamAppend : StreamWrite;
        stream_.reset(RecordStream_Open(path_, mode));
        if (!stream_) return false;
        regularDestination_ = IsRegularFile(path_);
        const std::int64_t expected = rules_.cutAtBytes >= 0 && contentLength_ > rules_.cutAtBytes
                                          ? rules_.cutAtBytes
                                          : contentLength_;
        if (!roomFor(std::max<std::int64_t>(expected, 0))) return false;
        pollCancelSource();
        return info_.cancel == 0;
    }

    // False (and diskLow_ set) when writing more bytes would leave the destination's file
    // system with less than the free space kept.
    bool roomFor(std::int64_t more) {
        if (rules_.keepFreeBytes < 0 || !regularDestination_) return true;
        const std::int64_t free = FreeBytesAt(path_);
        if (free >= 0 && free - more < rules_.keepFreeBytes) diskLow_ = true;
        return !diskLow_;
    }

    // Every chunk is reported before it is written.
    void reportChunk(int length) {
        info_.elapsedMs = TickCount() - startTick_;
        info_.bytesDone += length;
        report(PhaseReceiving);
        pollCancelSource();
    }

    // One write per piece, not the stream's buffer-sized ones.
    void write(const char* data, std::size_t length) {
        RecordStream_WriteThrough(stream_.get(), data, static_cast<int>(length));
        if (RecordStream_Failed(stream_.get()) != 0) writeFailed_ = true;
        if (info_.bytesDone - checkedAtBytes_ >= FreeSpaceCheckBytes) {
            checkedAtBytes_ = info_.bytesDone;
            roomFor(HttpChunkSize);
        }
    }

    // The gathered chunk (the last one may be short).
    void deliverChunk() {
        reportChunk(filled_);
        write(chunk_.get(), static_cast<std::size_t>(filled_));
        filled_ = 0;
    }

    bool stopped() const { return info_.cancel != 0 || writeFailed_ || diskLow_; }

    bool headerLine(std::string_view line) {
        lastActivityTick_ = TickCount();
        if (StartsWithNoCase(line, "HTTP/")) {
            // A new response begins (after an interim answer or a redirect).
            sawLocation_ = false;
            contentLength_ = -1;
            contentType_.clear();
            etag_.clear();
            lastModified_.clear();
            rangeStart_ = -1;
            rangeTotal_ = -1;
            return true;
        }
        if (TrimSpace(line).empty()) {
            long code = 0;
            curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code);
            if (code >= 100 && code < 200) return true;
            // libcurl follows this one; its body never reaches us.
            if (code >= 300 && code < 400 && sawLocation_) return true;
            if (rules_.mediaOnly && !IsMediaContentType(contentType_.c_str())) {
                notMedia_ = true;
                return false;
            }
            if (code >= 400 && rules_.refuseErrorStatus) {
                if (failure_ != nullptr) {
                    failure_->httpStatus = code;
                    std::snprintf(failure_->text, sizeof failure_->text,
                                  "the server answered with HTTP status %ld", code);
                }
                return false;
            }
            if (!rangeFits(code)) {
                changed_ = true;
                if (rules_.answer != nullptr) rules_.answer->changed = true;
                return false;
            }
            return beginBody();
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return true;
        const std::string_view name = TrimSpace(line.substr(0, colon));
        const std::string_view value = line.substr(colon + 1);
        if (name.size() == 8 && StartsWithNoCase(name, "Location")) {
            sawLocation_ = !TrimSpace(value).empty();
        } else if (name.size() == 14 && StartsWithNoCase(name, "Content-Length")) {
            contentLength_ = ParseContentLength(value);
        } else if (name.size() == 12 && StartsWithNoCase(name, "Content-Type")) {
            contentType_.assign(TrimSpace(value));
        } else if (name.size() == 4 && StartsWithNoCase(name, "ETag")) {
            etag_.assign(TrimSpace(value));
        } else if (name.size() == 13 && StartsWithNoCase(name, "Last-Modified")) {
            lastModified_.assign(TrimSpace(value));
        } else if (name.size() == 13 && StartsWithNoCase(name, "Content-Range")) {
            ParseContentRange(TrimSpace(value), &rangeStart_, &rangeTotal_);
        }
        return true;
    }

    // Whether the final answer (status code) continues the file that was asked for from
    // rangeFirst; a whole file (200) always does, written from the start.
    bool rangeFits(long code) {
        wholeBody_ = false;
        if (rules_.rangeFirst <= 0) return true;
        if (code != 206) {
            wholeBody_ = true;
            return true;
        }
        const auto differs = [](const std::string& expected, const std::string& given) {
            return !expected.empty() && expected != given;
        };
        return rangeStart_ == rules_.rangeFirst &&
               (rules_.expectLength < 0 || rangeTotal_ == rules_.expectLength) &&
               !differs(rules_.expectEtag, etag_) &&
               !differs(rules_.expectLastModified, lastModified_);
    }

    // Returns false to stop the transfer: what else arrived with this piece is never read.
    bool body(const char* data, std::size_t length) {
        lastActivityTick_ = TickCount();
        if (!headersDone_ && !beginBody()) return false;
        if (rules_.cutAtBytes >= 0) {
            const std::int64_t room = rules_.cutAtBytes - info_.bytesDone - filled_;
            if (static_cast<std::int64_t>(length) >= room) {
                length = static_cast<std::size_t>(std::max<std::int64_t>(room, 0));
                cut_ = true;
            }
        }
        constexpr auto chunk = static_cast<std::size_t>(HttpChunkSize);
        if (filled_ > 0) {
            // A chunk begun in an earlier piece is completed first.
            const std::size_t take = std::min(length, chunk - static_cast<std::size_t>(filled_));
            std::memcpy(chunk_.get() + filled_, data, take);
            filled_ += static_cast<int>(take);
            data += take;
            length -= take;
            if (filled_ < HttpChunkSize) return !cut_;
            deliverChunk();
            if (stopped()) return false;
        }
        // The whole chunks of the piece are reported one by one and then written together,
        // straight from libcurl's buffer; the chunk whose report set cancel is still written.
        std::size_t whole = 0;
        while (length - whole >= chunk && info_.cancel == 0) {
            whole += chunk;
            reportChunk(HttpChunkSize);
        }
        if (whole > 0) write(data, whole);
        if (stopped()) return false;
        std::memcpy(chunk_.get(), data + whole, length - whole);
        filled_ = static_cast<int>(length - whole);
        return !cut_;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self) {
        const std::size_t length = size * count;
        return static_cast<FileTransfer*>(self)->headerLine(std::string_view(data, length)) ? length
                                                                                            : 0;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        const std::size_t length = size * count;
        return static_cast<FileTransfer*>(self)->body(data, length) ? length : 0;
    }

    // libcurl calls this at least once a second, also while no byte arrives.
    static int onPoll(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<FileTransfer*>(self);
        if (transfer->cancelSource_->load(std::memory_order_relaxed) == 0) return 0;
        transfer->info_.cancel = 1;
        transfer->stoppedWaiting_ = true;
        return 1;
    }

    ProgressInfo info_;
    const char* path_;
    ProgressCallback callback_;
    const std::atomic<std::uint8_t>* cancelSource_;
    const HttpFileRules& rules_;
    HttpFailure* failure_;
    OwnedString chunk_;
    int filled_ = 0;
    CURL* handle_ = nullptr;
    StreamHandle stream_;
    bool headersDone_ = false;
    bool writeFailed_ = false;
    bool stoppedWaiting_ = false;
    bool sawLocation_ = false;
    // The final answer turned out not to be a media file (mediaOnly).
    bool notMedia_ = false;
    bool regularDestination_ = false;
    bool diskLow_ = false;
    bool stalled_ = false;
    bool cut_ = false;
    std::int64_t contentLength_ = -1;
    std::string contentType_;
    std::string etag_;
    std::string lastModified_;
    // From Content-Range: the first byte sent and the whole file's length (-1: not given).
    std::int64_t rangeStart_ = -1;
    std::int64_t rangeTotal_ = -1;
    // The answer to a range from above 0 is the whole file.
    bool wholeBody_ = false;
    // The answer to a range is of another file: nothing was written.
    bool changed_ = false;
    std::int64_t checkedAtBytes_ = 0;
    std::uint32_t startTick_ = 0;
    std::uint32_t lastActivityTick_ = 0;
    CURLcode code_ = CURLE_OK;
    char curlError_[CURL_ERROR_SIZE] = {};
    char stallText_[64] = {};
};

struct BufferSink {
    char* buffer;
    int capacity;
    int received;
    bool full;
    const std::atomic<std::uint8_t>* cancelSource;
};

int OnBufferPoll(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* sink = static_cast<const BufferSink*>(user);
    return sink->cancelSource->load(std::memory_order_relaxed) != 0 ? 1 : 0;
}

std::size_t OnBufferBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BufferSink*>(user);
    const std::size_t length = size * count;
    const std::size_t room = static_cast<std::size_t>(std::max(0, sink->capacity - sink->received));
    const std::size_t take = std::min(length, room);
    std::memcpy(sink->buffer + sink->received, data, take);
    sink->received += static_cast<int>(take);
    if (sink->received >= sink->capacity) {
        // Full: the rest of the body is never read.
        sink->full = true;
        return 0;
    }
    return length;
}

} // namespace

int HttpGetToFile(const char* url, const char* destinationPath, const char* agent,
                  ProgressCallback callback, void* context,
                  const std::atomic<std::uint8_t>* cancelSource, const HttpFileRules& rules,
                  HttpFailure* failure) {
    FileTransfer transfer(destinationPath, callback, context, cancelSource, rules, failure);
    return transfer.run(url, agent);
}

int HttpGetToBuffer(const char* url, char* buffer, int* received, int capacity, long timeoutMs,
                    long* httpStatus, const std::atomic<std::uint8_t>* cancelSource) {
    *received = 0;
    if (httpStatus != nullptr) *httpStatus = 0;
    EasyHandle handle = NewEasyHandle(PageAgentText);
    if (!handle) return 0;
    BufferSink sink{buffer, capacity, 0, false, cancelSource};
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBufferBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, HttpConnectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    CURLcode code = CURLE_OK;
    if (cancelSource != nullptr) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnBufferPoll);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        code = PerformInSteps(h);
    } else {
        code = curl_easy_perform(h);
    }
    *received = sink.received;
    if (httpStatus != nullptr) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, httpStatus);
    return (sink.full || code == CURLE_OK) ? 1 : 0;
}
