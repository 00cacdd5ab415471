// Blocking HTTP GET into a file (with progress reports and cancellation) or into a buffer.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Where a transfer stands when it reports.
enum TransferPhase : std::int16_t {
    PhaseStarting = 0,  // record initialised, no connection object yet
    PhaseConnected = 1, // connection object ready, address not yet opened
    PhaseReceiving = 2, // headers read (first report of this phase), or one more chunk arrived
    PhaseEnded = 3,     // last report of a transfer that was not cancelled
    PhaseCancelled = 4, // last report of a cancelled transfer
};

// Results of HttpGetToFile: 4 is success, 3 a cancellation, anything below 3 a failure.
enum HttpResult : int {
    HttpNotMedia = -2,   // the answer is no media file (HttpFileRules::mediaOnly); no file created
    HttpBodyFailed = -1, // the body ended early: a failed read, fewer bytes than its
                         // Content-Length, or nothing received for the stall limit (removed)
    HttpNoInternet = 0,  // the connection object cannot be made
    HttpUrlFailed = 1,   // the address cannot be opened, or answered with a refused error
                         // status; no file created
    HttpFileFailed = 2,  // the destination cannot be created, or not written in full, or its
                         // disk would fall below the free space kept (removed)
    HttpCancelled = 3,   // stopped by the cancel flag; the destination is deleted
    HttpComplete = 4,    // the whole body (or its first cutAtBytes) was read and written
};

// Body bytes are reported to the callback in chunks of this size (the last may be short), each
// before it is written; the writes gather as many whole chunks as arrived together.
inline constexpr int HttpChunkSize = 10240;
// HttpGetToBuffer's connection announces itself with PageAgentText; its wait is bounded by default.
inline constexpr long HttpBufferTimeoutMs = 8000;
inline constexpr long HttpConnectTimeoutMs = 4000;
// Longest wait of HttpGetToFile for the network before it looks at its cancel source again.
inline constexpr long HttpCancelPollMs = 100;
// Redirects followed before the address counts as not openable.
inline constexpr long HttpMaxRedirects = 10;
// Nothing received for this long (connection and name lookup included) fails a transfer.
inline constexpr long HttpStallLimitMs = 60000;
// A watch page is read no further than this: the parser never needs more.
inline constexpr std::int64_t HttpPageLimitBytes = 4 * 1024 * 1024;
// A transfer stops before the destination's file system has less than this left free.
inline constexpr std::int64_t HttpKeepFreeBytes = 64 * 1024 * 1024;

// What the final answer said of the file, once its headers are in.
struct HttpAnswer {
    // 0 while no final answer came.
    long status = 0;
    // The whole file's length: a 206's Content-Range total, else the Content-Length; -1 unknown.
    std::int64_t wholeLength = -1;
    std::string etag;
    std::string lastModified;
    // A range was asked for but the whole file came; it was written from its start.
    bool wholeBody = false;
    // Refused: a range of a file other than the one continued (see HttpFileRules::expectLength).
    bool changed = false;
};

// What HttpGetToFile accepts besides the defaults of every transfer.
struct HttpFileRules {
    // An answer with a status of 400 or more fails with HttpUrlFailed; nothing is stored.
    bool refuseErrorStatus = false;
    // 0: wait for the network for ever.
    long stallLimitMs = HttpStallLimitMs;
    // The body is read no further; what arrived by then is the whole result. -1: no cut.
    std::int64_t cutAtBytes = -1;
    // Checked at the headers (against the Content-Length) and as the body is written, for a
    // regular destination only. -1: not checked.
    std::int64_t keepFreeBytes = HttpKeepFreeBytes;
    // An answer whose Content-Type is not video/... or audio/... ends at its headers with
    // HttpNotMedia: a link that may be a file or a page is tried as a file first.
    bool mediaOnly = false;
    // Request headers to send, "Name: value" each; one named User-Agent takes the place of the
    // agent argument.
    std::vector<std::string> headers;
    // Only these bytes of the file (first to last, both counted; a last of -1: to the end),
    // appended to the destination, which is kept as it is before the body. A first of -1: the
    // whole file into an emptied destination. A server that answers a range from a first above 0
    // with the whole file (200) has its body written from the destination's start instead:
    // a whole file is never appended to a part of it.
    std::int64_t rangeFirst = -1;
    std::int64_t rangeLast = -1;
    // Continuing a file (rangeFirst above 0): a 206 whose range starts elsewhere, whose whole
    // length is not expectLength (when not -1), or whose ETag or Last-Modified is not the one
    // given here (where one is given) is refused before a byte is written: HttpUrlFailed, with
    // answer->changed set.
    std::int64_t expectLength = -1;
    std::string expectEtag;
    std::string expectLastModified;
    // A cancelled or failed transfer leaves what it wrote, for a later run to continue.
    bool keepPartial = false;
    // Receives what the final answer said (may be null); filled before the first body report.
    HttpAnswer* answer = nullptr;
};

inline constexpr int HttpFailureTextSize = 256;
// Why a transfer did not complete, in one line for the user; empty after success or a stop.
struct HttpFailure {
    long httpStatus = 0; // the answer's status when it was a refused error status, else 0
    char text[HttpFailureTextSize] = {};
};

// The record that HttpGetToFile owns for one call and hands to the callback by pointer.
struct ProgressInfo {
    std::uint8_t cancel;     // the callback sets it to stop the transfer
    std::int64_t bytesDone;  // body bytes so far, counting the chunk just received
    std::int64_t totalBytes; // 0 before the headers; then Content-Length, or -1 when none
    std::uint32_t elapsedMs; // from the headers to the chunk just received (wraps)
    std::int16_t phase;      // a TransferPhase
    void* context;           // the caller's pointer, untouched
};

// Called on the transfer's thread after each report-worthy step; may set info->cancel.
// The result is ignored. The pointer is valid only during the call.
using ProgressCallback = int (*)(ProgressInfo* info);

// Fetches url into destinationPath (created or truncated) and returns an HttpResult.
// Reports: phase 0, 1, 2 once the headers are in, 2 after each chunk (before the chunk is
// written), then 3, or 4 when cancelled; the last report is made on every path.
// A destination that cannot be written in full (a full disk) stops the transfer with
// HttpFileFailed. A cancelled or failed destination is removed when it is a regular file (unless
// rules.keepPartial).
//
// cancelSource (may be null) is a flag that another thread may set. The transfer watches it
// while it waits for the network (every HttpCancelPollMs, also when no byte arrives), so a
// stalled server can still be stopped; seeing it set has the same effect as the callback
// setting cancel: info->cancel becomes 1, the destination is deleted and the result is
// HttpCancelled. The reports are not changed by it.
//
// A body that ends before its Content-Length, a failed read, and a connection on which nothing
// arrives for rules.stallLimitMs fail the transfer (HttpBodyFailed, the destination removed).
// failure (may be null) receives the reason of any result other than complete or cancelled.
int HttpGetToFile(const char* url, const char* destinationPath, const char* agent,
                  ProgressCallback callback, void* context,
                  const std::atomic<std::uint8_t>* cancelSource = nullptr,
                  const HttpFileRules& rules = HttpFileRules{}, HttpFailure* failure = nullptr);

// Reads the body of url into buffer, at most capacity bytes, with agent "Mozilla". Returns 1
// when the body was read to its end or until the buffer was full (a longer body is cut), 0 on
// any failure. *received is always written: 0 when the address cannot be opened, otherwise the
// count received, also after a failed read. No terminating zero is added.
// The whole request, connection included, is given up after timeoutMs. When httpStatus is given
// it receives the response's HTTP status (0 when none was read); the result never depends on it.
// cancelSource (may be null) is a flag that another thread may set: the request then gives up
// within about HttpCancelPollMs and the result is 0.
int HttpGetToBuffer(const char* url, char* buffer, int* received, int capacity,
                    long timeoutMs = HttpBufferTimeoutMs, long* httpStatus = nullptr,
                    const std::atomic<std::uint8_t>* cancelSource = nullptr);
