// Where a download's stream comes from: the old watch page's grammar, a direct link to a media
// file, or the extractor for today's pages.
#pragma once

#include <string>

#include "entries/VideoEntry.h"
#include "jobs/EntryTransfer.h"
#include "jobs/TempFile.h"

// Worker: finds the stream of the entry's source. An old watch page is fetched into pageFile and
// read, and the extractor asked when it holds no stream; a link with a media file's extension
// is the stream; any other address is tried as a stream first (mustBeMedia). Returns
// StatusDownloading when source is filled, else the run's final status (StatusCancelled after
// Stop, StatusCancelledNotFound with the entry's reason otherwise).
EntryStatus FindStreamSource(VideoEntry* entry, const TempFile& pageFile, StreamSource* source);

// Worker: the extractor's stream for the entry's address; the same results. The row shows
// "Get Video Info  " meanwhile, and Stop or shutdown end the extractor.
EntryStatus ExtractStreamSource(VideoEntry* entry, StreamSource* source);

// Worker: the same streams of the same page again, from a source that the extractor filled (its
// addresses have expired); the same results.
EntryStatus ExtractSameStreams(VideoEntry* entry, StreamSource* source);

// text as a file-name stem ("video_clip" when nothing of it is left).
std::string FileNameTitle(const std::string& text);

// An address that is neither an old watch page nor a link to a media file by its extension
// needs the extractor (unless its answer turns out to be a media file).
bool NeedsExtractor(const char* address);
