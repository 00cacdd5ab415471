// An update of the extractor's own copy on a thread of its own, for the window: from the Help
// menu with a progress dialog, or weekly and silent. Stopping it is prompt, so it never delays
// the window's exit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "entries/WorkerThread.h"
#include "jobs/ExtractorUpdate.h"

class ExtractorUpdateJob {
public:
    // Called on the UI thread when an update ran to its end (not after stop()).
    using Finished = std::function<void(const ExtractorUpdateOutcome& outcome)>;

    ExtractorUpdateJob() = default;
    // Stops an update still running and waits for its thread.
    ~ExtractorUpdateJob();
    ExtractorUpdateJob(const ExtractorUpdateJob&) = delete;
    ExtractorUpdateJob& operator=(const ExtractorUpdateJob&) = delete;

    // UI thread, with the bridge open: starts the update that request describes (its cancel and
    // progress are the job's own). False when one is running already.
    bool start(ExtractorUpdateRequest request, Finished finished);
    // UI thread: stops a running update at once (the copy in place stays as it was) and waits for
    // its thread, serving the bridge; finished is not called.
    void stop();
    bool running() const { return WorkerActive(worker_); }

    // Any thread: where the running update stands.
    ExtractorUpdateStep step() const { return step_.load(std::memory_order_relaxed); }
    std::int64_t bytesDone() const { return bytesDone_.load(std::memory_order_relaxed); }
    std::int64_t totalBytes() const { return totalBytes_.load(std::memory_order_relaxed); }

private:
    static int Body(WorkerThread* worker);
    static void Done(WorkerThread* worker);

    WorkerThread worker_;
    ExtractorUpdateRequest request_;
    Finished finished_;
    // Written by the thread, read on the UI thread only after the thread is done.
    ExtractorUpdateOutcome outcome_;
    bool stopped_ = false;
    std::atomic<ExtractorUpdateStep> step_{ExtractorUpdateStep::Sums};
    std::atomic<std::int64_t> bytesDone_{0};
    std::atomic<std::int64_t> totalBytes_{0};
};

// True when the weekly update is due for the copy at copyPath: no update has left its line yet,
// or the last one is intervalDays or more old.
bool ExtractorUpdateDue(const std::string& copyPath, int intervalDays);
inline constexpr int ExtractorUpdateIntervalDays = 7;
