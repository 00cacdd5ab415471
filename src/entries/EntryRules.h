// When Stop and Resume act on an entry: the one rule that the commands and their enabling share.
#pragma once

#include "entries/VideoEntry.h"

// Any unfinished entry can be stopped: a waiting one leaves the queue, a transfer stops at its
// next report, a running encoder is ended.
inline bool StopAllowed(int status) {
    return status < StatusOk;
}

// A watch page is fetched again after any end but OK; a local file is converted again after it
// was stopped or its conversion failed (FFmpeg may have been missing and installed since).
inline bool ResumeAllowed(int status, int sourceKind) {
    if (sourceKind == SourceWatchPage) return status >= StatusCancelled;
    return status == StatusCancelled || status == StatusConversionError;
}
