// The start-up update check on a thread of its own, so that the window never waits for the
// request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "entries/WorkerThread.h"
#include "site/UpdateCheck.h"

class UpdateCheckJob {
public:
    // Called on the UI thread with the published version text once a request has completed.
    using Published = std::function<void(const char* published)>;

    UpdateCheckJob() = default;
    // Stops a request still running and waits for its thread.
    ~UpdateCheckJob();
    UpdateCheckJob(const UpdateCheckJob&) = delete;
    UpdateCheckJob& operator=(const UpdateCheckJob&) = delete;

    // UI thread, with the bridge open. When a check is due today, starts the request for
    // versionUrl and returns true. When it completes, *lastCheckDay becomes today and published
    // runs; a failed or stopped request changes nothing. lastCheckDay must outlive the job.
    bool start(const char* versionUrl, std::int32_t* lastCheckDay, int intervalDays,
               std::int32_t today, Published published);
    // UI thread: ends a running request at once and waits for its thread, serving the bridge;
    // nothing of it runs afterwards.
    void stop();
    bool running() const { return WorkerActive(worker_); }

private:
    static int Body(WorkerThread* worker);
    static void Done(WorkerThread* worker);

    WorkerThread worker_;
    std::string versionUrl_;
    std::int32_t* lastCheckDay_ = nullptr;
    std::int32_t today_ = 0;
    Published published_;
    int completed_ = 0;
    bool stopped_ = false;
    char text_[VersionTextLength + 1] = {};
};
