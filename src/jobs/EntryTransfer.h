// The transfers of a download run: the watch page and the stream, each fetched into its
// temporary file with the entry's progress shown and its Stop watched.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "entries/VideoEntry.h"
#include "entries/VideoExtras.h"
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
    // What comes with the video: tags (the title as it is), thumbnails, chapters.
    VideoExtras extras;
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

// The files a download run fetches its stream into.
struct StreamFiles {
    // The one stream or the picture, and a pair's sound.
    const char* picture = nullptr;
    const char* sound = nullptr;
    // The entry's kept download (see KeptDownload.h): what an earlier run left in them is
    // continued where the server allows, and what arrives stays after a Stop or a failure.
    bool kept = false;
};

// One file of a run as it is fetched: where it goes, how, and what came of it.
struct FileFetch {
    const StreamRequest* request = nullptr;
    const char* path = nullptr;
    // With rangeFirst above 0 (and the expected length and validators), the file continues
    // from there.
    HttpFileRules rules;
    // Whole from an earlier run: not fetched again.
    bool whole = false;
    // What the server's last answer said (status 0: no answer came).
    HttpAnswer answer;
    // The file could not be continued and was fetched from its start.
    bool startedOver = false;
};

// Worker: fetches the entry's watch page into pageFile, as far as the parser reads.
int FetchWatchPage(VideoEntry* entry, const TempFile& pageFile, HttpFailure* failure);

// Worker: fetches the stream into files (a pair's picture and sound at the same time, the
// entry's progress counting both). The entry takes the source's title and shows "Downloading"
// from the first byte on (at once, unless mustBeMedia leaves that to the answer). With kept
// files, the entry's kept download is continued and then records what the server said of each
// file; a file that could not be continued starts over, and the entry's reason says so.
int FetchStream(VideoEntry* entry, const StreamSource& source, const StreamFiles& files,
                HttpFailure* failure);

// Worker: one file of a run, continued as its rules say; a server that sends another file
// than the one continued has it fetched again from its start.
int FetchFile(FileFetch* fetch, ProgressCallback callback, void* context,
              const std::atomic<std::uint8_t>* cancel, HttpFailure* failure);

// Worker: true when the entry's kept download is whole in files: every file there with the
// length the server declared. The run then only converts.
bool KeptDownloadWhole(const VideoEntry* entry, const StreamFiles& files);

// Worker: fetches one file of a run into destination as HttpGetToFile does, with the request's
// headers; a request with rangeBytes is fetched range by range into the same file, reported as
// one transfer of the whole file. With rules.rangeFirst above 0 the file is continued from there
// and reported as the whole file's transfer.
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
