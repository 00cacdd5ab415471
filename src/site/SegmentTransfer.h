// Segmented streams (HLS, DASH) fetched several pieces at once over reused connections
// (libcurl's multi interface), each list's pieces written in order into one file.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "site/Http.h"
#include "site/SegmentList.h"

// Pieces of one file fetched at the same time.
inline constexpr int SegmentsAtOnce = 4;
// Tries of one piece (or key) before the transfer fails, with a pause between them.
inline constexpr int SegmentTries = 3;
inline constexpr long SegmentRetryPauseMs = 1000;
// A piece larger than this is refused: pieces are held in memory until their turn.
inline constexpr std::int64_t SegmentLimitBytes = std::int64_t{256} << 20;

// One file made of a list's pieces.
struct SegmentedFile {
    const SegmentList* list = nullptr;
    // Request headers of every piece and key ("Name: value").
    std::vector<std::string> headers;
    std::string path;
    // Named in a failure's text ("the sound"); empty when the file is the only one.
    std::string name;
    // Before: the pieces already in the file and the bytes they fill (the file is cut to that
    // length and continued). After, however the transfer ended: the same for what it holds now.
    std::size_t piecesDone = 0;
    std::int64_t bytesDone = 0;
};

struct SegmentRules {
    int atOnce = SegmentsAtOnce;
    int tries = SegmentTries;
    long retryPauseMs = SegmentRetryPauseMs;
    // Nothing received for this long fails a try; 0: no limit.
    long stallLimitMs = HttpStallLimitMs;
    // The transfer stops before the files' disk has less than this left free; -1: not checked.
    std::int64_t keepFreeBytes = HttpKeepFreeBytes;
    std::int64_t pieceLimitBytes = SegmentLimitBytes;
};

// The counts over all files.
struct SegmentCounts {
    std::size_t piecesDone = 0;
    std::size_t pieceCount = 0;
    // In the files.
    std::int64_t bytesWritten = 0;
    // Received of pieces not yet written.
    std::int64_t bytesArriving = 0;
};

// Called on the transfer's thread after each piece written (written: true) and, while pieces
// arrive, about every 100 ms. The files' piecesDone and bytesDone are current.
using SegmentReport = std::function<void(const SegmentCounts& counts, bool written)>;

// Fetches the pieces of every file not yet in it, SegmentRules::atOnce of each file at a time,
// and appends them in order (decrypted where a key says so). A piece that fails is tried again
// after a pause, up to rules.tries times. Returns HttpComplete; HttpCancelled once cancel (may be
// null) is set; HttpUrlFailed when a piece or key could not be fetched (failure names it:
// "Segment 57 of 300 could not be fetched: HTTP 404", its status in httpStatus);
// HttpBodyFailed when one cannot be decrypted; HttpFileFailed when a file cannot be written.
// Every file keeps the pieces written before the end, as its counts say.
int FetchSegmentedFiles(std::vector<SegmentedFile>* files, const SegmentRules& rules,
                        const char* agent, const SegmentReport& report,
                        const std::atomic<std::uint8_t>* cancel, HttpFailure* failure);

// Reads url (a playlist) into body, at most limit bytes, with the same rules as any piece:
// tried rules.tries times, an error status refused. Returns HttpComplete, HttpCancelled or
// HttpUrlFailed (failure says why).
int FetchSmallBody(const std::string& url, const std::vector<std::string>& headers,
                   const SegmentRules& rules, const char* agent, std::size_t limit,
                   const std::atomic<std::uint8_t>* cancel, std::string* body,
                   HttpFailure* failure);
