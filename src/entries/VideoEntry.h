// One request of the list: a watch page to download and convert, or a local file to convert.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "entries/KeptDownload.h"
#include "entries/TimeRange.h"
#include "entries/WorkerThread.h"

// Whoever runs jobs on entries; opaque to the list.
struct JobContext;

enum SourceKind : std::int16_t { SourceWatchPage = 0, SourceLocalFile = 1 };

enum EntryStatus : std::int16_t {
    StatusStarting = 0,
    StatusGetVideoInfo = 1,
    StatusDownloading = 2,
    StatusNotFound = 3,
    StatusConverting = 4,
    StatusOk = 5,
    StatusCancelled = 6,
    StatusCancelledNotFound = 7,
    StatusConversionError = 8,
};

enum ProgressKind : std::int16_t { ProgressNone = 0, ProgressNoCounts = 1, ProgressCounts = 2 };

inline constexpr int MaxEntries = 30000;

// The UI thread draws rows while the entry's worker writes its fields, so every field that
// both touch is atomic (relaxed: each is a value of its own), and the two texts that a worker
// replaces are swapped and read under textLock.
struct VideoEntry {
    std::int16_t sourceKind = SourceWatchPage;
    std::int16_t preset = 0;
    char* source = nullptr;
    char* title = nullptr;      // guarded by textLock once a worker runs
    char* outputPath = nullptr; // guarded by textLock once a worker runs
    // Which video of the list behind source this entry is (the extractor's id); empty for an
    // address of one video. Kept in the companion file. Written before the entry's run starts or
    // by its own run.
    std::string listItemId;
    // Why the last run ended badly, one line; empty otherwise. Kept in the companion file (the
    // list file has no place for it). Guarded by textLock: the worker writes, the UI thread reads.
    char* reason = nullptr;
    // What the failing program said itself (the extractor's raw error line) behind the plain
    // reason; shown only in the entry's details. Empty otherwise; kept like reason.
    char* reasonDetail = nullptr;
    // The download kept in the temporary folder (see KeptDownload.h); kept in the companion
    // file. Guarded by textLock.
    KeptDownload kept;
    // The part of the video to convert (whole by default). Set while no run of the entry is
    // active (when it is added, before Convert Again As), read by its runs; kept in the
    // companion file.
    TimeRange range;
    std::atomic<std::int16_t> status{StatusStarting};
    std::atomic<std::int16_t> progressKind{ProgressNone};
    // 64-bit so that transfers of 2 GiB and more count and show correctly.
    std::atomic<std::int64_t> bytesDone{0};
    std::atomic<std::int64_t> totalBytes{0};
    std::atomic<std::uint32_t> elapsedMs{0};
    std::atomic<std::uint8_t> cancel{0};
    // A refresh of the entry's row is posted to the UI thread and has not run yet.
    std::atomic<std::uint8_t> refreshPending{0};
    WorkerThread worker;
    std::atomic<std::int32_t> row{0};
    // The child process running for this entry (the extractor, later the encoder), 0 when
    // none; lets shutdown and Stop end it.
    std::atomic<int> encoderPid{0};
    // Set while the entry's run waits in the job queue for a slot; the Status then reads
    // "Waiting". The status code keeps its value, so a waiting entry is never stored as such.
    std::atomic<std::uint8_t> waiting{0};
    // The run's place in the job queue, given on the UI thread before its worker starts.
    std::uint64_t queueOrder = 0;
    // The context the entry's current run works in, set on the UI thread before its worker
    // starts; nullptr for an entry that never ran in this session.
    JobContext* jobContext = nullptr;
    // The running conversion: microseconds of the input converted so far, and the input's
    // duration (0 while unknown). Both 0 outside a conversion.
    std::atomic<std::int64_t> convertDoneUs{0};
    std::atomic<std::int64_t> convertTotalUs{0};
    // Milliseconds from the encoder's start to its latest report (0 outside a conversion).
    std::atomic<std::uint32_t> convertElapsedMs{0};
    // What the last whole conversion wrote besides picture and sound (EmbeddedExtra bits); never
    // stored.
    std::atomic<std::uint8_t> embedded{0};
    // Loaded with the status Converting: the run that saved it never ended (a kill, a crash).
    // The start-up settles its output (see SettleInterruptedConversions); never stored.
    bool loadedConverting = false;
    mutable std::mutex textLock;
};
