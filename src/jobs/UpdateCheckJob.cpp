/*
 * Runs the update check's request on a worker thread and reports it on the UI thread. start copies
 * the arguments into the job and starts the worker. Body fetches into text_ on the worker. Done
 * then runs through the bridge, records the day and hands over the text, unless the job was
 * stopped or the fetch failed.
 */
#include "jobs/UpdateCheckJob.h"

#include "jobs/Worker.h"

UpdateCheckJob::~UpdateCheckJob() {
    stop();
}

bool UpdateCheckJob::start(const char* versionUrl, std::int32_t* lastCheckDay, int intervalDays,
                           std::int32_t today, Published published) {
    if (running() || !UpdateCheckDue(lastCheckDay, intervalDays, today)) return false;
    versionUrl_ = versionUrl;
    lastCheckDay_ = lastCheckDay;
    today_ = today;
    published_ = std::move(published);
    completed_ = 0;
    stopped_ = false;
    text_[0] = '\0';
    return StartWorker(&worker_, ThreadPriorityNormal, 0, &UpdateCheckJob::Body, this,
                       &UpdateCheckJob::Done) == 1;
}

void UpdateCheckJob::stop() {
    stopped_ = true;
    // Sets the worker's stop request, which the request watches, and waits for the thread.
    CloseWorker(&worker_);
}

int UpdateCheckJob::Body(WorkerThread* worker) {
    auto* job = static_cast<UpdateCheckJob*>(worker->context);
    job->completed_ =
        FetchPublishedVersion(job->versionUrl_.c_str(), job->text_, &worker->stopRequested);
    return 1;
}

// UI thread, through the bridge.
void UpdateCheckJob::Done(WorkerThread* worker) {
    auto* job = static_cast<UpdateCheckJob*>(worker->context);
    // stop sets stopped_ before CloseWorker serves the bridge, so a Done already waiting there
    // reports nothing.
    if (job->stopped_ || job->completed_ == 0) return;
    *job->lastCheckDay_ = job->today_;
    if (job->published_) job->published_(job->text_);
}
