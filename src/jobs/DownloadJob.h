// The download job: a watch-page address becomes a converted file. Also the commands that add,
// stop and resume such an entry.
#pragma once

#include "entries/VideoEntry.h"

// UI thread: trims the address (one without a scheme gets https://), appends an entry for it
// with the current preset and starts its worker. 1 when started; 0 when refused ("Invalid url
// entered!"; or, for an address that needs the extractor, the message that none is installed)
// or not appended.
int AddWatchEntry(const char* typed);

// Worker: finds the stream (an old watch page read, a direct link, or the extractor), fetches
// it, chooses the output name and converts. The entry's status tells the outcome; the temporary
// files are gone afterwards.
int RunDownloadJob(VideoEntry* entry);

// UI thread, the Stop Download command for the entry at row: sets its cancel flag while it is
// processing. True when the flag was set.
bool StopDownload(int row);
// UI thread, the Resume Download command for the entry at row: a watch-page entry that ended
// Cancelled, Cancelled (not found) or Conversion Error runs again from the start. Refused (false)
// while the entry's previous worker is still running, so that one record never serves two
// threads.
bool ResumeDownload(int row);
// The same for the focused row of the list view.
void Stop1Click();
void Resume1Click();
