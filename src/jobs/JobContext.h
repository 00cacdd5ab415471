// What the jobs work with: the settings, the entry list and its lock, the queue, the encoder and
// extractor to use, and where their outcomes go. Whoever starts the work (the window, the command
// line, a test) owns one and passes it on; it outlives every worker it started (see Shutdown.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "entries/EntryList.h"
#include "entries/EntryListDisplay.h"
#include "entries/ListLock.h"
#include "entries/VideoExtras.h"
#include "jobs/JobEvents.h"
#include "jobs/JobQueue.h"
#include "jobs/ListPlans.h"
#include "site/Http.h"
#include "store/Settings.h"
#include "support/Strings.h"

struct JobContext {
    // Belong to the UI thread; a run copies what it needs as it starts.
    AppSettings settings{};
    // Freed only once no worker runs (see Shutdown.h).
    OwnedEntryList entryList;
    ListLock listLock;
    // The slots for transfers and conversions; the owner sets the limits from the settings.
    JobQueue queue;
    // Set as the owner's shutdown begins; from then on no callback shows anything or touches an
    // entry.
    std::atomic<std::uint8_t> appClosing{0};
    char encoderPath[ProgramPathBufferSize]{};
    // The extractor for today's pages; empty when none was found. Workers take it (and
    // jsRuntime) through the bridge (see ExtractorSetup.h): the window may choose again after
    // an update.
    char extractorPath[ProgramPathBufferSize]{};
    // "deno:/usr/bin/deno" when a JavaScript runtime was found that the extractor can use; empty
    // when none, or the extractor is too old to be told of one.
    std::string jsRuntime;
    // Both may be nullptr: nothing is shown, nothing is told.
    EntryListDisplay* display = nullptr;
    JobEvents* events = nullptr;
    // The encoder's absence has been told (once is enough).
    std::atomic<std::uint8_t> encoderMissingTold{0};
    // How long a transfer may receive nothing before it fails.
    long transferStallMs = HttpStallLimitMs;
    // A download's stream stays in the temporary folder after a Stop, a failure and a
    // conversion (see KeptDownload.h), so that Resume continues it and a finished entry converts
    // again; otherwise every run's files are gone when it ends (the command line leaves nothing).
    bool keepDownloads = false;
    // What conversions of downloads add to their outputs (EmbeddedExtra bits; chapters always),
    // and whether a cover is cut to a square. The owner sets them from its settings; a run reads
    // them as its conversion starts.
    std::atomic<std::uint8_t> extrasWanted{EmbeddedTags | EmbeddedCover | EmbeddedChapters};
    std::atomic<std::uint8_t> squareCover{0};
    // The plans of list items added from one answer, until each item's run takes its own.
    ListPlans listPlans;

    bool closing() const { return appClosing.load(std::memory_order_acquire) != 0; }
};

// The context of the run that works on entry; set before its worker starts.
inline JobContext& ContextOf(const VideoEntry* entry) {
    return *entry->jobContext;
}
