/*
 * Checks the bridge that runs functions on the UI thread for other threads; each test gets a fresh
 * bridge from SetUp and closes it in TearDown. UiBridgeCall from a worker blocks until the UI
 * thread has run the function, while UiBridgePost queues it and returns at once. Both run inline
 * when made on the UI thread. A pending flag passed to a post folds repeated posts into one queued
 * run, spaced at least a frame apart. Serving comes from WaitServing, UiBridgeServeUntil,
 * UiBridgeServe or a nested event loop, and after close no queued function runs, even on a later
 * bridge.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

#include "CoreApp.h"
#include "jobs/UiBridge.h"

namespace {

// Shared between a worker and the UI thread: runs counts executions, ranOn records the thread that
// ran the function, and returnedBeforeRun tells whether the caller had already come back when the
// function started.
struct Probe {
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    std::atomic<bool> callerReturned{false};
    std::atomic<bool> returnedBeforeRun{false};
};

// The tests set callerReturned once the bridge call returns, so if Record already sees it true,
// the caller did not wait for this run. A synchronous call must leave returnedBeforeRun false, and
// a post from a worker must set it.
void Record(Probe* probe) {
    probe->ranOn = std::this_thread::get_id();
    if (probe->callerReturned.load()) probe->returnedBeforeRun = true;
    probe->runs.fetch_add(1);
}

class UiBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreApp();
        UiBridgeCreate();
    }
    // Tests that close the bridge themselves get a second close here, which the fixture expects to
    // be harmless.
    void TearDown() override { UiBridgeClose(); }
};

TEST_F(UiBridgeTest, WorkerCallRunsOnUiThreadAndReturnsAfterIt) {
    Probe probe;
    std::thread worker([&] {
        UiBridgeCall(&Record, &probe);
        probe.callerReturned = true;
    });
    // The worker blocks until the UI thread serves its call, so the main thread has to keep
    // serving while it waits for the worker to come back; joining first would never return.
    ASSERT_TRUE(WaitServing([&] { return probe.callerReturned.load(); }));
    worker.join();
    EXPECT_EQ(probe.runs.load(), 1);
    // An id equal to the test thread's shows the function ran on the UI thread, not on the worker.
    EXPECT_EQ(probe.ranOn, std::this_thread::get_id());
    EXPECT_FALSE(probe.returnedBeforeRun.load());
}

TEST_F(UiBridgeTest, CallerWaitsWhileTheUiThreadDoesNotServe) {
    Probe probe;
    std::thread worker([&] {
        UiBridgeCall(&Record, &probe);
        probe.callerReturned = true;
    });
    // For 50 ms nothing serves the bridge, so the worker must still be blocked and the function
    // not yet run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(probe.callerReturned.load());
    EXPECT_EQ(probe.runs.load(), 0);
    ASSERT_TRUE(WaitServing([&] { return probe.callerReturned.load(); }));
    worker.join();
    EXPECT_EQ(probe.runs.load(), 1);
}

TEST_F(UiBridgeTest, CallOnUiThreadRunsDirectly) {
    Probe probe;
    // Made on the UI thread, the call runs inline: runs is already 1 without any serving.
    UiBridgeCall(&Record, &probe);
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_EQ(probe.ranOn, std::this_thread::get_id());
}

TEST_F(UiBridgeTest, ClosedBridgeRunsNothingAndReturnsAtOnce) {
    UiBridgeClose();
    Probe probe;
    UiBridgeCall(&Record, &probe);
    std::thread worker([&] { UiBridgeCall(&Record, &probe); });
    worker.join();
    // Flushing pending Qt events gives any call that had been queued a chance to run; runs staying
    // 0 shows neither call was queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.runs.load(), 0);
}

TEST_F(UiBridgeTest, CloseLetsWaitingCallersGoWithoutRunning) {
    Probe probe;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        UiBridgeCall(&Record, &probe);
        returned = true;
    });
    // The call is queued once the caller blocks; no event loop runs meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(returned.load());
    // Closing must release the blocked worker on its own; the join below returns only if it does.
    UiBridgeClose();
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.runs.load(), 0);
}

TEST_F(UiBridgeTest, CallLetGoByCloseNeverRunsOnALaterBridge) {
    Probe probe;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        UiBridgeCall(&Record, &probe);
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(returned.load());
    UiBridgeClose();
    worker.join();
    // The call is still queued for the UI thread: the new bridge must not run it.
    UiBridgeCreate();
    // UiBridgeServe is expected to report how many calls it ran. A result of 0 shows the call left
    // over from the closed bridge was dropped, and processEvents then checks that no Qt event runs
    // it either.
    EXPECT_EQ(UiBridgeServe(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.runs.load(), 0);
}

TEST_F(UiBridgeTest, ManyWorkersEachGetEveryCallServedInOrder) {
    constexpr int workers = 8;
    constexpr int callsEach = 500;
    // Each worker owns one Counter, so value counts that worker's served calls and id tags its
    // entries in the shared order list.
    struct Counter {
        int value = 0; // touched only on the UI thread
        std::vector<int>* order = nullptr;
        int id = 0;
    };
    std::vector<int> order;
    std::vector<Counter> counters(workers);
    for (int i = 0; i < workers; ++i) {
        counters[static_cast<std::size_t>(i)].order = &order;
        counters[static_cast<std::size_t>(i)].id = i;
    }
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&, i] {
            for (int n = 0; n < callsEach; ++n)
                UiBridgeCall(
                    +[](Counter* c) {
                        // Encodes worker and sequence as id * 100000 + value; for example, worker
                        // 3's seventh call (value 6) logs 300006. With 500 calls each, the value
                        // never reaches 100000, so the two parts cannot mix.
                        c->order->push_back(c->id * 100000 + c->value);
                        ++c->value;
                    },
                    &counters[static_cast<std::size_t>(i)]);
            done.fetch_add(1);
        });
    }
    ASSERT_TRUE(WaitServing([&] { return done.load() == workers; }));
    for (auto& thread : threads) thread.join();
    std::vector<int> next(workers, 0);
    // Decoding 300006 gives id 3 and value 6, which must equal next[3]; any gap or swap means one
    // worker's calls ran out of order.
    for (int entry : order) {
        const int id = entry / 100000;
        EXPECT_EQ(entry % 100000, next[static_cast<std::size_t>(id)]) << "worker " << id;
        ++next[static_cast<std::size_t>(id)];
    }
    for (int i = 0; i < workers; ++i)
        EXPECT_EQ(counters[static_cast<std::size_t>(i)].value, callsEach) << "worker " << i;
}

TEST_F(UiBridgeTest, NestedEventLoopKeepsServing) {
    // A modal dialog runs a nested loop; calls made meanwhile must still be served.
    Probe probe;
    std::atomic<bool> returned{false};
    bool servedInsideNestedLoop = false;
    // The lambda runs on the UI thread once an event loop turns, here inside the WaitServing at
    // the end of the test, and opens a modal loop while a worker makes its call.
    QTimer::singleShot(0, [&] {
        QEventLoop modal;
        std::thread worker([&] {
            UiBridgeCall(&Record, &probe);
            returned = true;
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Polling every millisecond ends the modal loop as soon as the worker's call has
            // returned.
            if (returned.load()) modal.quit();
        });
        poll.start(1);
        // Caps the modal loop so that a bridge which does not serve in nested loops fails the test
        // instead of hanging it.
        QTimer::singleShot(5000, &modal, &QEventLoop::quit);
        modal.exec();
        // Read right after the modal loop ends, so it is true only if the call was served inside
        // that loop.
        servedInsideNestedLoop = returned.load();
        // Had the loop given up first, the worker would still wait for this thread: a plain
        // join would never return.
        UiBridgeServeUntil([&] { return returned.load(); });
        worker.join();
    });
    ASSERT_TRUE(WaitServing([&] { return returned.load(); }));
    EXPECT_TRUE(servedInsideNestedLoop);
    EXPECT_EQ(probe.runs.load(), 1);
}

TEST_F(UiBridgeTest, ServeUntilServesWithoutAnEventLoop) {
    Probe probe;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        // Each call blocks until served, so the single UiBridgeServeUntil below must serve all 20,
        // one after another, with no event loop running.
        for (int i = 0; i < 20; ++i) UiBridgeCall(&Record, &probe);
        returned = true;
    });
    UiBridgeServeUntil([&] { return returned.load(); });
    worker.join();
    EXPECT_EQ(probe.runs.load(), 20);
}

TEST_F(UiBridgeTest, PostedCallRunsOnUiThreadWithoutTheCallerWaiting) {
    Probe probe;
    std::thread worker([&] {
        UiBridgePost(&Record, &probe);
        probe.callerReturned = true;
    });
    // Nothing serves the bridge until the worker is back.
    worker.join();
    EXPECT_EQ(probe.runs.load(), 0);
    ASSERT_TRUE(WaitServing([&] { return probe.runs.load() == 1; }));
    EXPECT_EQ(probe.ranOn, std::this_thread::get_id());
    // The worker had already come back when Record ran, so the post did not wait for it.
    EXPECT_TRUE(probe.returnedBeforeRun.load());
}

TEST_F(UiBridgeTest, PostsWithOneFlagWaitOnceAndClearItBeforeRunning) {
    struct Flagged {
        std::atomic<std::uint8_t> pending{0};
        int runs = 0; // UI thread only
        // Starts at 1 so that only a run which saw the flag already cleared turns it to 0.
        std::uint8_t pendingWhileRunning = 1;
    } flagged;
    const auto run = +[](Flagged* f) {
        ++f->runs;
        f->pendingWhileRunning = f->pending.load();
    };
    std::thread worker([&] {
        // All 1000 posts share the pending flag; while it is set, further posts are expected to
        // queue nothing more.
        for (int i = 0; i < 1000; ++i) UiBridgePost(run, &flagged, &flagged.pending);
    });
    worker.join();
    // No one has served yet, so the flag is still set from the first post.
    EXPECT_EQ(flagged.pending.load(), 1);
    // One run for 1000 posts shows they were folded into a single queued call.
    ASSERT_TRUE(WaitServing([&] { return flagged.runs == 1 && flagged.pending.load() == 0; }));
    EXPECT_EQ(flagged.pendingWhileRunning, 0);

    // Once it has run, the next post is queued again.
    std::thread again([&] { UiBridgePost(run, &flagged, &flagged.pending); });
    again.join();
    // Posted after the flag was cleared, so this post queues a second run.
    ASSERT_TRUE(WaitServing([&] { return flagged.runs == 2; }));
}

TEST_F(UiBridgeTest, SynchronousCallRunsAfterTheCallsPostedBeforeIt) {
    struct Log {
        std::vector<int> order; // UI thread only
    } log;
    std::atomic<std::uint8_t> pending{0};
    std::thread worker([&] {
        // A flagged post, a plain post and then a synchronous call: the call must not overtake
        // either post.
        UiBridgePost(
            +[](Log* l) { l->order.push_back(1); }, &log, &pending);
        UiBridgePost(
            +[](Log* l) { l->order.push_back(2); }, &log);
        UiBridgeCall(
            +[](Log* l) { l->order.push_back(3); }, &log);
    });
    // The worker stays blocked in the call until the third entry is logged, so serving stops only
    // then and the join afterwards cannot hang.
    UiBridgeServeUntil([&] { return log.order.size() == 3; });
    worker.join();
    EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3}));
}

TEST_F(UiBridgeTest, SynchronousCallRunsAfterAPostThatWaitsForItsFrame) {
    struct Log {
        std::vector<int> order; // UI thread only
        std::atomic<bool> firstRan{false};
    } log;
    std::atomic<std::uint8_t> first{0};
    std::atomic<std::uint8_t> second{0};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        UiBridgePost(
            +[](Log* l) {
                l->order.push_back(1);
                l->firstRan = true;
            },
            &log, &first);
        while (!log.firstRan.load()) std::this_thread::yield();
        // Within the frame of the first: this one waits for the frame, the call must not pass it.
        UiBridgePost(
            +[](Log* l) { l->order.push_back(2); }, &log, &second);
        // Blocks until served; the expected order 1, 2, 3 means the UI thread held this call back
        // until the waiting post had run.
        UiBridgeCall(
            +[](Log* l) { l->order.push_back(3); }, &log);
        returned = true;
    });
    ASSERT_TRUE(WaitServing([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3}));
    // A cleared flag shows the second post ran and let go of its flag.
    EXPECT_EQ(second.load(), 0);
}

TEST_F(UiBridgeTest, PostedCallsThatKeepComingRunAtMostOncePerFrame) {
    struct Flagged {
        std::atomic<std::uint8_t> pending{0};
        std::vector<std::chrono::steady_clock::time_point> runs; // UI thread only
    } flagged;
    std::atomic<bool> stop{false};
    // The worker posts with one flag as fast as it can, so the flag is almost always set and the
    // spacing of runs comes from the bridge, not from the worker.
    std::thread worker([&] {
        while (!stop.load())
            UiBridgePost(
                +[](Flagged* f) { f->runs.push_back(std::chrono::steady_clock::now()); }, &flagged,
                &flagged.pending);
    });
    // Its result is not checked here; the ASSERT_GE below reports a shortfall only after the
    // worker has been stopped and joined.
    WaitServing([&] { return flagged.runs.size() >= 6; }, std::chrono::seconds(5));
    stop = true;
    worker.join();
    // Serves any run still queued so its pending flag is cleared before the test ends.
    UiBridgeServeUntil([&] { return flagged.pending.load() == 0; });
    ASSERT_GE(flagged.runs.size(), 6u);
    // Qt may fire a coarse timer up to 5 % early; a busy machine only makes the gaps longer.
    const auto shortest =
        std::chrono::duration_cast<std::chrono::microseconds>(UiBridgeFrame) * 95 / 100;
    // Only the first six runs are checked, the count the wait above asked for.
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_GE(flagged.runs[i] - flagged.runs[i - 1], shortest) << "run " << i;
}

TEST_F(UiBridgeTest, PostedCallRunsDirectlyOnTheUiThreadAndNotAtAllWhenClosed) {
    Probe probe;
    UiBridgePost(&Record, &probe);
    // On the UI thread the post runs inline, just like a call.
    EXPECT_EQ(probe.runs.load(), 1);

    std::atomic<std::uint8_t> pending{0};
    std::thread worker([&] { UiBridgePost(&Record, &probe, &pending); });
    worker.join();
    UiBridgeClose();
    std::thread late([&] { UiBridgePost(&Record, &probe); });
    late.join();
    QCoreApplication::processEvents();
    // Still 1: the worker's post was dropped by the close before anything served it, and the post
    // made after closing ran nowhere.
    EXPECT_EQ(probe.runs.load(), 1);
}

} // namespace
