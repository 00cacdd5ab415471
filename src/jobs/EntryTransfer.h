// The transfers of a download run: the watch page and the stream, each fetched into its
// temporary file with the entry's progress shown and its Stop watched.
#pragma once

#include <string>
#include <vector>

#include "entries/VideoEntry.h"
#include "jobs/TempFile.h"
#include "site/Http.h"

// Where a run's stream is and what it is called.
struct StreamSource {
    std::string address;
    // Request headers the stream needs ("Name: value"), from the extractor.
    std::vector<std::string> headers;
    // The title as a file-name stem.
    std::string title;
    // Only the answer can tell whether the address is a media file; when it is not
    // (HttpNotMedia), the address is a page for the extractor.
    bool mustBeMedia = false;
};

// Worker: fetches the entry's watch page into pageFile, as far as the parser reads.
int FetchWatchPage(VideoEntry* entry, const TempFile& pageFile, HttpFailure* failure);

// Worker: fetches the stream into streamFile. The entry takes the source's title and shows
// "Downloading" from the first byte on (at once, unless mustBeMedia leaves that to the answer).
int FetchStream(VideoEntry* entry, const StreamSource& source, const TempFile& streamFile,
                HttpFailure* failure);

// Worker, after the stream's transfer completed: a stream that came without a Content-Length
// (its end was only the connection closing) and holds clearly less media than its container
// declares was cut. StatusDownloading when it is whole or nothing tells its length; else
// StatusCancelledNotFound with the reason ("The stream ended early: 3 of 6 seconds"), or
// StatusCancelled after a Stop.
EntryStatus CheckStreamLength(VideoEntry* entry, const char* streamPath);

// The run's final status after a transfer that did not complete; the failure's text becomes the
// entry's reason.
EntryStatus TransferFailure(VideoEntry* entry, int result, const HttpFailure& failure);
