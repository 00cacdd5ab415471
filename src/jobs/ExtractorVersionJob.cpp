/*
 * Runs the extractor's version query, and the JavaScript runtime lookup when a destination is
 * given, on a worker thread. start() records the inputs and clears earlier answers, Body fills
 * answer_ and runtimeAnswer_ off the UI thread, and Done copies them into version_ and the
 * caller's string once the thread has ended, unless stop() came first.
 */
#include "jobs/ExtractorVersionJob.h"

#include "jobs/ExtractorAnswers.h"
#include "jobs/Worker.h"
#include "site/Extractor.h"

ExtractorVersionJob::~ExtractorVersionJob() {
    stop();
}

bool ExtractorVersionJob::start(const std::string& extractor, const std::string& ownFolder,
                                std::string* jsRuntime, const std::string& answersPath) {
    // A second start while a run is going is refused, so the thread never writes answer_ while
    // another run resets the fields; an empty extractor path starts nothing.
    if (running() || extractor.empty()) return false;
    extractor_ = extractor;
    ownFolder_ = ownFolder;
    jsRuntime_ = jsRuntime;
    answersPath_ = answersPath;
    answer_.clear();
    runtimeAnswer_.clear();
    stopped_ = false;
    return StartWorker(&worker_, ThreadPriorityNormal, 0, &ExtractorVersionJob::Body, this,
                       &ExtractorVersionJob::Done) == 1;
}

void ExtractorVersionJob::stop() {
    stopped_ = true;
    // Sets the worker's stop request, which ends the extractor, and waits for the thread.
    CloseWorker(&worker_);
}

int ExtractorVersionJob::Body(WorkerThread* worker) {
    auto* job = static_cast<ExtractorVersionJob*>(worker->context);
    job->answer_ = ExtractorVersion(job->extractor_, &worker->stopRequested);
    if (job->jsRuntime_ != nullptr && worker->stopRequested.load() == 0)
        job->runtimeAnswer_ = KeptJsRuntimeFor(job->extractor_, job->ownFolder_, job->answersPath_);
    return 1;
}

// UI thread, through the bridge.
void ExtractorVersionJob::Done(WorkerThread* worker) {
    auto* job = static_cast<ExtractorVersionJob*>(worker->context);
    // After stop() the earlier version is kept and jsRuntime is left untouched.
    if (job->stopped_) return;
    job->version_ = job->answer_;
    if (job->jsRuntime_ != nullptr) *job->jsRuntime_ = job->runtimeAnswer_;
}
