/*
 * Checks the worker record that runs a body on its own thread and then an onDone on the UI thread
 * through the bridge. StartWorker takes the record, a priority, an autoClose flag, the body, a
 * context and onDone. It returns 1 when it starts and 0 while the record's thread still runs. With
 * autoClose set, the thread releases its own handle; without it, the UI thread calls CloseWorker,
 * which asks a still-running body to stop, lets onDone run and leaves the handle joined. A record
 * can be started again once its run has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <thread>
#include <vector>

#include "CoreApp.h"
#include "jobs/UiBridge.h"
#include "jobs/Worker.h"

namespace {

// What one job saw, written by its body (worker thread) and its onDone (UI thread).
struct Job {
    std::thread::id bodyThread;
    std::thread::id doneThread;
    std::atomic<int> bodyRuns{0};
    std::atomic<int> doneRuns{0};
    std::atomic<bool> bodyDoneSeenByOnDone{false};
    // Starts true, so false can only come from an onDone that actually ran and saw finished still
    // 0.
    std::atomic<bool> finishedSeenByOnDone{true};
    // With holdBody set, the body blocks here until the test releases it, keeping the worker
    // thread alive.
    std::binary_semaphore release{0};
    bool holdBody = false;
};

int Body(WorkerThread* worker) {
    auto* job = static_cast<Job*>(worker->context);
    job->bodyThread = std::this_thread::get_id();
    if (job->holdBody) job->release.acquire();
    job->bodyRuns.fetch_add(1);
    return 1;
}

void Done(WorkerThread* worker) {
    auto* job = static_cast<Job*>(worker->context);
    job->doneThread = std::this_thread::get_id();
    // Read on the UI thread: bodyDone must already be set and finished not yet, so onDone sits
    // between the two.
    job->bodyDoneSeenByOnDone = worker->bodyDone.load() != 0;
    job->finishedSeenByOnDone = worker->finished.load() != 0;
    job->doneRuns.fetch_add(1);
}

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreApp();
        UiBridgeCreate();
    }
    void TearDown() override { UiBridgeClose(); }
};

TEST_F(WorkerTest, BodyOnWorkerThenOnDoneOnUiThenFinishedAndClosed) {
    WorkerThread worker;
    Job job;
    ASSERT_EQ(StartWorker(&worker, ThreadPriorityNormal, 1, &Body, &job, &Done), 1);
    EXPECT_TRUE(WorkerActive(worker));
    ASSERT_TRUE(WaitServing([&] { return !WorkerActive(worker); }));
    EXPECT_EQ(job.bodyRuns.load(), 1);
    EXPECT_EQ(job.doneRuns.load(), 1);
    EXPECT_NE(job.bodyThread, std::this_thread::get_id());
    EXPECT_EQ(job.doneThread, std::this_thread::get_id());
    EXPECT_TRUE(job.bodyDoneSeenByOnDone.load());
    EXPECT_FALSE(job.finishedSeenByOnDone.load());
    // autoClose: the thread released its own handle.
    EXPECT_FALSE(worker.handle.joinable());
    EXPECT_EQ(worker.stopRequested.load(), 0);
}

TEST_F(WorkerTest, StartRefusesWhileTheRecordsThreadRuns) {
    WorkerThread worker;
    Job job;
    job.holdBody = true;
    ASSERT_EQ(StartWorker(&worker, ThreadPriorityNormal, 1, &Body, &job, &Done), 1);
    Job second;
    // A second start on the same record while its body is held is refused and must not replace the
    // context.
    EXPECT_EQ(StartWorker(&worker, ThreadPriorityNormal, 1, &Body, &second, &Done), 0);
    EXPECT_EQ(worker.context, &job);
    job.release.release();
    ASSERT_TRUE(WaitServing([&] { return !WorkerActive(worker); }));
    EXPECT_EQ(second.bodyRuns.load(), 0);
    EXPECT_EQ(job.bodyRuns.load(), 1);
}

TEST_F(WorkerTest, RecordIsReusedForTheNextRun) {
    WorkerThread worker;
    Job job;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(StartWorker(&worker, ThreadPriorityNormal, 1, &Body, &job, &Done), 1);
        ASSERT_TRUE(WaitServing([&] { return !WorkerActive(worker); }));
        // The counts grow by one per run, so each restart of the same record ran body and onDone
        // exactly once.
        EXPECT_EQ(job.bodyRuns.load(), run);
        EXPECT_EQ(job.doneRuns.load(), run);
    }
}

TEST_F(WorkerTest, WithoutOnDoneOrBodyTheThreadStillEnds) {
    WorkerThread worker;
    // With no body and no onDone, the thread still ends and marks the body done.
    ASSERT_EQ(StartWorker(&worker, ThreadPriorityNormal, 1, nullptr, nullptr, nullptr), 1);
    ASSERT_TRUE(WaitFor([&] { return !WorkerActive(worker); }));
    EXPECT_EQ(worker.bodyDone.load(), 1);
}

TEST_F(WorkerTest, CloseOnUiThreadServesTheWorkersBridgeCall) {
    // Without autoClose the owner closes: a plain join here would deadlock against onDone.
    WorkerThread worker;
    Job job;
    // Passing 0 turns autoClose off, so the handle stays joinable until CloseWorker.
    ASSERT_EQ(StartWorker(&worker, ThreadPriorityNormal, 0, &Body, &job, &Done), 1);
    CloseWorker(&worker);
    EXPECT_FALSE(worker.handle.joinable());
    EXPECT_FALSE(WorkerActive(worker));
    EXPECT_EQ(job.doneRuns.load(), 1);
}

TEST_F(WorkerTest, CloseBeforeTheBodyReturnedAsksToStopAndWaits) {
    WorkerThread worker;
    Job job;
    job.holdBody = true;
    ASSERT_EQ(StartWorker(&worker, ThreadPriorityNormal, 0, &Body, &job, &Done), 1);
    std::thread releaser([&] {
        // Releases the held body only after CloseWorker has asked it to stop, which shows the stop
        // request comes before the wait.
        WaitFor([&] { return worker.stopRequested.load() != 0; });
        job.release.release();
    });
    CloseWorker(&worker);
    releaser.join();
    EXPECT_EQ(worker.stopRequested.load(), 1);
    EXPECT_EQ(job.bodyRuns.load(), 1);
    EXPECT_EQ(job.doneRuns.load(), 1);
    EXPECT_FALSE(WorkerActive(worker));
}

TEST_F(WorkerTest, TenWorkersRunAtOnce) {
    constexpr int count = 10;
    std::vector<WorkerThread> workers(count);
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    // Holds every body until all ten are running at once.
    std::counting_semaphore<count> gate{0};
    struct Shared {
        std::atomic<int>* running;
        std::atomic<int>* peak;
        std::counting_semaphore<count>* gate;
    } shared{&running, &peak, &gate};
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(StartWorker(
                      &workers[static_cast<std::size_t>(i)], ThreadPriorityNormal, 1,
                      [](WorkerThread* w) {
                          auto* s = static_cast<Shared*>(w->context);
                          const int now = s->running->fetch_add(1) + 1;
                          int seen = s->peak->load();
                          // Raises peak to now unless another thread already stored a higher
                          // count; compare_exchange_weak reloads seen on failure, so the loop ends
                          // once peak is at least now.
                          while (now > seen && !s->peak->compare_exchange_weak(seen, now)) {
                          }
                          s->gate->acquire();
                          s->running->fetch_sub(1);
                          return 1;
                      },
                      &shared, nullptr),
                  1);
    }
    // All ten bodies are blocked on the gate at the same moment, which only ten separate threads
    // can do.
    ASSERT_TRUE(WaitFor([&] { return running.load() == count; }));
    EXPECT_EQ(peak.load(), count);
    // Lets all ten bodies finish, after which every record must report itself inactive.
    gate.release(count);
    ASSERT_TRUE(WaitFor([&] {
        for (auto& w : workers)
            if (WorkerActive(w)) return false;
        return true;
    }));
}

} // namespace
