/*
 * Runs UpdateExtractor on a worker thread. start resets the job, points the request's cancel at
 * the worker's stop flag and its progress at three atomics. Body runs the update, and Done hands
 * the outcome to finished unless stop came first. ExtractorUpdateDue judges by the last-update
 * file's modification time.
 */
#include "jobs/ExtractorUpdateJob.h"

#include <sys/stat.h>

#include <ctime>
#include <utility>

#include "jobs/Worker.h"

ExtractorUpdateJob::~ExtractorUpdateJob() {
    stop();
}

bool ExtractorUpdateJob::start(ExtractorUpdateRequest request, Finished finished) {
    if (running()) return false;
    request_ = std::move(request);
    finished_ = std::move(finished);
    outcome_ = {};
    stopped_ = false;
    step_.store(ExtractorUpdateStep::Sums);
    bytesDone_.store(0);
    totalBytes_.store(0);
    request_.cancel = &worker_.stopRequested;
    // Captures this; the destructor's stop waits for the thread, so the job outlives every call.
    // Relaxed stores are enough for values that are only displayed.
    request_.progress = [this](ExtractorUpdateStep step, std::int64_t done, std::int64_t total) {
        step_.store(step, std::memory_order_relaxed);
        bytesDone_.store(done, std::memory_order_relaxed);
        totalBytes_.store(total, std::memory_order_relaxed);
    };
    return StartWorker(&worker_, ThreadPriorityNormal, 0, &ExtractorUpdateJob::Body, this,
                       &ExtractorUpdateJob::Done) == 1;
}

void ExtractorUpdateJob::stop() {
    // Set before the close, so that Done skips finished.
    stopped_ = true;
    // Sets the worker's stop request, which ends its transfer or child run, and waits.
    CloseWorker(&worker_);
}

int ExtractorUpdateJob::Body(WorkerThread* worker) {
    auto* job = static_cast<ExtractorUpdateJob*>(worker->context);
    job->outcome_ = UpdateExtractor(job->request_);
    return 1;
}

// UI thread, through the bridge.
void ExtractorUpdateJob::Done(WorkerThread* worker) {
    auto* job = static_cast<ExtractorUpdateJob*>(worker->context);
    if (!job->stopped_ && job->finished_) job->finished_(job->outcome_);
}

// e.g. 7 days is 604800 seconds; a missing file makes the update due.
bool ExtractorUpdateDue(const std::string& copyPath, int intervalDays) {
    struct stat status {};
    if (::stat(LastExtractorUpdatePath(copyPath).c_str(), &status) != 0) return true;
    const std::time_t now = std::time(nullptr);
    // A file from the future (the clock was set back) counts as old.
    return status.st_mtime > now || now - status.st_mtime >= std::time_t{intervalDays} * 86400;
}
