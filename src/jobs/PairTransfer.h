// A picture and a sound file fetched at the same time, counted as one transfer of the entry.
#pragma once

#include "entries/VideoEntry.h"
#include "jobs/EntryTransfer.h"
#include "site/Http.h"

// Worker: fetches source.stream into pictureFile and source.sound into soundFile at once, each
// on a thread of its own, with rules. The entry's counts are the sum of both (its total known
// once both totals are). When one fails the other is stopped, and the result and failure are the
// failed one's, its text saying which stream it was; a Stop ends both with HttpCancelled.
int FetchPair(VideoEntry* entry, const StreamSource& source, const char* pictureFile,
              const char* soundFile, const HttpFileRules& rules, HttpFailure* failure);
