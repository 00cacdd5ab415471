#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

#include "CoreApp.h"
#include "jobs/UiBridge.h"

namespace {

struct Probe {
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    std::atomic<bool> callerReturned{false};
    std::atomic<bool> returnedBeforeRun{false};
};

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
    void TearDown() override { UiBridgeClose(); }
};

TEST_F(UiBridgeTest, WorkerCallRunsOnUiThreadAndReturnsAfterIt) {
    Probe probe;
    std::thread worker([&] {
        UiBridgeCall(&Record, &probe);
        probe.callerReturned = true;
    });
    ASSERT_TRUE(WaitServing([&] { return probe.callerReturned.load(); }));
    worker.join();
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_EQ(probe.ranOn, std::this_thread::get_id());
    EXPECT_FALSE(probe.returnedBeforeRun.load());
}

TEST_F(UiBridgeTest, CallerWaitsWhileTheUiThreadDoesNotServe) {
    Probe probe;
    std::thread worker([&] {
        UiBridgeCall(&Record, &probe);
        probe.callerReturned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(probe.callerReturned.load());
    EXPECT_EQ(probe.runs.load(), 0);
    ASSERT_TRUE(WaitServing([&] { return probe.callerReturned.load(); }));
    worker.join();
    EXPECT_EQ(probe.runs.load(), 1);
}

TEST_F(UiBridgeTest, CallOnUiThreadRunsDirectly) {
    Probe probe;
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
    UiBridgeClose();
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.runs.load(), 0);
}

TEST_F(UiBridgeTest, ManyWorkersEachGetEveryCallServedInOrder) {
    constexpr int workers = 8;
    constexpr int callsEach = 500;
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
    QTimer::singleShot(0, [&] {
        QEventLoop modal;
        std::thread worker([&] {
            UiBridgeCall(&Record, &probe);
            returned = true;
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (returned.load()) modal.quit();
        });
        poll.start(1);
        QTimer::singleShot(5000, &modal, &QEventLoop::quit);
        modal.exec();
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
        for (int i = 0; i < 20; ++i) UiBridgeCall(&Record, &probe);
        returned = true;
    });
    UiBridgeServeUntil([&] { return returned.load(); });
    worker.join();
    EXPECT_EQ(probe.runs.load(), 20);
}

} // namespace
