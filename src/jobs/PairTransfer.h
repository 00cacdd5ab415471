// A picture and a sound file fetched at the same time, counted as one transfer of the entry.
#pragma once

#include "entries/VideoEntry.h"
#include "jobs/EntryTransfer.h"
#include "site/Http.h"

// Worker: fetches the picture (fetches[0]) and the sound (fetches[1]) at once, each on a thread
// of its own (see FetchFile; a file already whole counts as fetched). The entry's counts are the
// sum of both (its total known once both totals are). When one fails the other is stopped, and
// the result and failure are the failed one's, its text saying which stream it was; a Stop ends
// both with HttpCancelled.
int FetchPair(VideoEntry* entry, FileFetch fetches[2], HttpFailure* failure);
