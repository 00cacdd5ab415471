// The transfers of a download run: the watch page and the stream, each fetched into its
// temporary file with the entry's progress shown and its Stop watched.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "entries/VideoEntry.h"
#include "jobs/TempFile.h"
#include "site/Http.h"
#include "site/StreamChoice.h"

// One file to fetch.
struct StreamRequest {
    std::string address;
    // Request headers the stream needs ("Name: value"), from the extractor.
    std::vector<std::string> headers;
    // Fetched in ranges of this many bytes (0: in one request), as some sites need.
    std::int64_t rangeBytes = 0;
    // The file's size when the extractor knows it, else -1.
    std::int64_t size = -1;
    // A segmented stream's protocol as the extractor names it ("m3u8_native",
    // "http_dash_segments"; then address is its playlist or manifest), and a DASH stream's pieces.
    std::string protocol;
    std::string fragmentBaseUrl;
    std::vector<StreamFragment> fragments;
};

// Where a run's stream is and what it is called.
struct StreamSource {
    // The one file, or the picture of a pair.
    StreamRequest stream;
    // The sound of a pair, fetched beside the picture; no address otherwise.
    StreamRequest sound;
    // The page has sound and no picture.
    bool soundOnly = false;
    // The streams are HLS or DASH: fetched piece by piece (see SegmentedStream.h).
    bool segmented = false;
    // The title as a file-name stem.
    std::string title;
    // How long the media lasts by the extractor's figure, in microseconds; -1 when unknown.
    std::int64_t durationUs = -1;
    // Where the extractor found the streams, and its ids for them ("137+140"): enough to ask for
    // the same streams again. Empty for streams found without it.
    std::string pageAddress;
    std::string formats;
    // Only the answer can tell whether the address is a media file; when it is not
    // (HttpNotMedia), the address is a page for the extractor.
    bool mustBeMedia = false;
};

// Worker: the entry takes the title and shows "Downloading".
void StartDownloading(VideoEntry* entry, const std::string& title);

// Worker: fetches the entry's watch page into pageFile, as far as the parser reads.
int FetchWatchPage(VideoEntry* entry, const TempFile& pageFile, HttpFailure* failure);

// Worker: fetches the stream into streamFile (and a pair's sound into soundFile at the same
// time, the entry's progress counting both). The entry takes the source's title and shows
// "Downloading" from the first byte on (at once, unless mustBeMedia leaves that to the answer).
int FetchStream(VideoEntry* entry, const StreamSource& source, const TempFile& streamFile,
                const TempFile& soundFile, HttpFailure* failure);

// Worker: fetches one file of a run into destination as HttpGetToFile does, with the request's
// headers; a request with rangeBytes is fetched range by range into the same file, reported as
// one transfer of the whole file.
int FetchRequest(const StreamRequest& request, const char* destination, HttpFileRules rules,
                 ProgressCallback callback, void* context,
                 const std::atomic<std::uint8_t>* cancel, HttpFailure* failure);

// Worker, after the stream's transfer completed: a stream that came without a Content-Length
// (its end was only the connection closing) and holds clearly less media than its container
// declares, or else than the extractor said (expectedUs, -1 when it said nothing), was cut.
// StatusDownloading when it is whole or nothing tells its length; else StatusCancelledNotFound
// with the reason ("The stream ended early: 3 of 6 seconds"), or StatusCancelled after a Stop.
EntryStatus CheckStreamLength(VideoEntry* entry, const char* streamPath,
                              std::int64_t expectedUs = -1);

// The run's final status after a transfer that did not complete; the failure's text becomes the
// entry's reason.
EntryStatus TransferFailure(VideoEntry* entry, int result, const HttpFailure& failure);
