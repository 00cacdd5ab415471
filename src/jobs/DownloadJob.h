// The download job: a watch-page address becomes a converted file. Also the commands that add,
// stop and resume such an entry.
#pragma once

#include "entries/VideoEntry.h"

struct JobContext;

// What became of an address or a file that was to be added.
struct AddOutcome {
    enum Kind {
        Added,
        // Not an address at all.
        InvalidAddress,
        // The list is full of entries in use.
        ListFull,
    };
    Kind kind = ListFull;
    // The new entry's row when added, else -1.
    int row = -1;
};

// UI thread: trims the address (one without a scheme gets https://), appends an entry for it
// with the context's preset and the part range of the video, and starts its worker.
AddOutcome AddWatchEntry(JobContext& context, const char* typed, const TimeRange& range = {});

// Worker: finds the stream (an old watch page read, a direct link, or the extractor), fetches
// it, chooses the output name and converts. The entry's status tells the outcome; the temporary
// files are gone afterwards.
int RunDownloadJob(VideoEntry* entry);

// UI thread, the Stop Download command for the entry at row: sets its cancel flag while it is
// processing. True when the flag was set.
bool StopDownload(JobContext& context, int row);
// UI thread, the Resume Download command for the entry at row: a watch-page entry that ended
// Cancelled, Cancelled (not found) or Conversion Error runs again from the start. Refused (false)
// while the entry's previous worker is still running, so that one record never serves two
// threads.
bool ResumeDownload(JobContext& context, int row);

// A finished watch-page entry whose kept download arrived whole (see KeptDownload.h), whose
// worker has ended: it can be converted again into another format without fetching.
bool ConvertAgainAllowed(const VideoEntry* entry);
// UI thread, the Convert Again As command for the entry at row: the entry takes presetId and
// runs again, converting its kept download into a new output (the earlier output stays where it
// is), of the part range of the video (the whole by default). False when the entry may not (see
// ConvertAgainAllowed), presetId names no preset, or the range is reversed.
bool ConvertAgainAs(JobContext& context, int row, int presetId, const TimeRange& range = {});
