// Asks the extractor for its version on a thread of its own, once at start-up (and after an
// update), so that the About box can name it without making the window wait for a program to
// start; and whether it takes a JavaScript runtime, and which one is there to give it.
#pragma once

#include <string>

#include "entries/WorkerThread.h"

class ExtractorVersionJob {
public:
    ExtractorVersionJob() = default;
    // Ends a run still going and waits for its thread.
    ~ExtractorVersionJob();
    ExtractorVersionJob(const ExtractorVersionJob&) = delete;
    ExtractorVersionJob& operator=(const ExtractorVersionJob&) = delete;

    // UI thread, with the bridge open: starts asking extractor (a path) for its version. With
    // jsRuntime given, the runtime to pass the extractor (see KeptJsRuntimeFor, looking in
    // ownFolder, the extractor's answer kept in answersPath) is written there on the UI thread
    // once known; jsRuntime must outlive the job.
    bool start(const std::string& extractor, const std::string& ownFolder = {},
               std::string* jsRuntime = nullptr, const std::string& answersPath = {});
    // UI thread: ends the run at once and waits for its thread, serving the bridge.
    void stop();
    bool running() const { return WorkerActive(worker_); }
    // UI thread: the version text once the extractor has answered, else empty.
    const std::string& version() const { return version_; }

private:
    static int Body(WorkerThread* worker);
    static void Done(WorkerThread* worker);

    WorkerThread worker_;
    std::string extractor_;
    std::string ownFolder_;
    std::string* jsRuntime_ = nullptr;
    std::string answersPath_;
    // Written by the thread, read on the UI thread only after the thread is done.
    std::string answer_;
    std::string runtimeAnswer_;
    std::string version_;
    bool stopped_ = false;
};
