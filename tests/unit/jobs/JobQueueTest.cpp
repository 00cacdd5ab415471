// The job queue alone: limits, order, Stop and withdrawal of waiting runs, with real threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/WaitFor.h"
#include "entries/EntryList.h"
#include "jobs/JobQueue.h"

namespace {

// One run: takes a slot of its kind on a thread of its own, notes when it got it, and holds it
// until the test lets it go.
class QueuedRun {
public:
    QueuedRun(JobQueue& queue, JobSlot kind)
        : queue_(queue), kind_(kind), entry_(NewVideoEntry("x")) {
        // The place in line is taken here, when the run is made, not when its thread starts; so
        // runs made in index order keep that order even when their threads are started in reverse.
        entry_->queueOrder = queue.enter(kind);
    }
    // Letting go before joining keeps a thread that holds a slot from sitting out its 60-second
    // wait; a run whose thread was never started is not joinable and is skipped.
    ~QueuedRun() {
        letGo();
        if (thread_.joinable()) thread_.join();
    }

    // All runs of a test share the started list and its mutex; granted runs are appended in the
    // order they got their slots, and the tests compare that order with the queue order.
    void start(std::vector<const QueuedRun*>* started, std::mutex* mutex) {
        thread_ = std::thread([this, started, mutex] {
            // The callback does nothing here; the free-slot test shows it is not called when a
            // slot is free. A false result means the run was stopped or withdrawn before it got a
            // slot.
            granted_ = queue_.acquire(kind_, entry_.get(), [](VideoEntry*) {});
            {
                std::lock_guard guard(*mutex);
                if (granted_) started->push_back(this);
            }
            // Set only after the started list is updated, so once returned() reads true, a granted
            // run is already in the list and granted_ can be read.
            returned_.store(true);
            if (!granted_) return;
            // The slot is held until letGo or 60 seconds; releasing it is what lets the next
            // waiting run of this kind start.
            WaitFor([this] { return release_.load(); }, std::chrono::seconds(60));
            queue_.release(kind_);
        });
    }
    void letGo() { release_.store(true); }
    // Joining makes the slot free before this returns; letGo alone does not wait, which is why the
    // tests use finish when they check the next run right after.
    void finish() {
        letGo();
        thread_.join();
    }

    VideoEntry* entry() const { return entry_.get(); }
    bool waiting() const { return entry_->waiting.load() != 0; }
    bool returned() const { return returned_.load(); }
    bool granted() const { return granted_; }

private:
    JobQueue& queue_;
    JobSlot kind_;
    OwnedVideoEntry entry_;
    std::thread thread_;
    std::atomic<bool> release_{false};
    std::atomic<bool> returned_{false};
    bool granted_ = false;
};

class JobQueueTest : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<QueuedRun>> makeRuns(int count, JobSlot kind) {
        std::vector<std::unique_ptr<QueuedRun>> runs;
        for (int i = 0; i < count; ++i) runs.push_back(std::make_unique<QueuedRun>(queue, kind));
        return runs;
    }
    int startedCount() {
        std::lock_guard guard(mutex);
        return static_cast<int>(started.size());
    }
    // Checks runs from the given index to the end, so a test can skip the runs it expects to hold
    // slots.
    bool allWaiting(const std::vector<std::unique_ptr<QueuedRun>>& runs, std::size_t from) {
        for (std::size_t i = from; i < runs.size(); ++i)
            if (!runs[i]->waiting()) return false;
        return true;
    }

    JobQueue queue;
    std::mutex mutex;
    std::vector<const QueuedRun*> started;
};

TEST_F(JobQueueTest, LimitsAreClampedIntoTheAcceptedRange) {
    struct Row {
        int conversions, transfers, expectConversions, expectTransfers;
    };
    // The rows show both limits clamped to 1..99: 0 and -5 become 1, 100 and 500 become 99, and
    // in-range values stay as given.
    for (const Row row :
         {Row{2, 4, 2, 4}, Row{0, -5, 1, 1}, Row{100, 500, 99, 99}, Row{1, 99, 1, 99}}) {
        SCOPED_TRACE(row.conversions);
        queue.setLimits(row.conversions, row.transfers);
        EXPECT_EQ(queue.limit(JobSlot::Conversion), row.expectConversions);
        EXPECT_EQ(queue.limit(JobSlot::Transfer), row.expectTransfers);
    }
}

TEST_F(JobQueueTest, AtMostTheLimitRunAndTheOthersStartInTheirQueueOrder) {
    queue.setLimits(2, 4);
    auto runs = makeRuns(6, JobSlot::Conversion);
    runs[0]->start(&started, &mutex);
    runs[1]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return startedCount() == 2; }));
    // The waiting runs arrive in reverse order; they still start in the order they were given.
    for (int i = 5; i >= 2; --i) runs[i]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return allWaiting(runs, 2); }));
    EXPECT_EQ(queue.running(JobSlot::Conversion), 2);
    EXPECT_EQ(startedCount(), 2);

    // With runs 0 and 1 holding both slots, finishing run next-2 frees one; the run that starts
    // must be runs[next], by queue order, though runs 5 down to 2 were started in reverse.
    for (int next = 2; next < 6; ++next) {
        runs[next - 2]->finish();
        ASSERT_TRUE(WaitFor([&] { return startedCount() == next + 1; })) << next;
        std::lock_guard guard(mutex);
        EXPECT_EQ(started[next], runs[next].get()) << "slot " << next;
        EXPECT_FALSE(runs[next]->waiting());
    }
    for (auto& run : runs) run->letGo();
    // Clearing destroys each run, and its destructor joins the thread, so every slot is released
    // before the counts are read; the peak shows the limit of 2 was never exceeded.
    runs.clear();
    EXPECT_EQ(queue.running(JobSlot::Conversion), 0);
    EXPECT_EQ(queue.peakRunning(JobSlot::Conversion), 2);
}

TEST_F(JobQueueTest, TransfersAndConversionsHaveSlotsOfTheirOwn) {
    queue.setLimits(1, 1);
    QueuedRun conversion(queue, JobSlot::Conversion);
    QueuedRun transfer(queue, JobSlot::Transfer);
    conversion.start(&started, &mutex);
    transfer.start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return startedCount() == 2; }));
    EXPECT_FALSE(conversion.waiting());
    EXPECT_FALSE(transfer.waiting());
    EXPECT_EQ(queue.running(JobSlot::Conversion), 1);
    EXPECT_EQ(queue.running(JobSlot::Transfer), 1);
}

TEST_F(JobQueueTest, AStoppedWaitingRunLeavesWithoutASlot) {
    queue.setLimits(1, 1);
    auto runs = makeRuns(3, JobSlot::Transfer);
    runs[0]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return startedCount() == 1; }));
    runs[1]->start(&started, &mutex);
    runs[2]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return allWaiting(runs, 1); }));

    // Setting cancel alone does not wake a waiting run; wakeAll makes the waiting runs check
    // again, and only the cancelled one leaves, without taking a slot.
    runs[1]->entry()->cancel.store(1);
    queue.wakeAll();
    ASSERT_TRUE(WaitFor([&] { return runs[1]->returned(); }));
    EXPECT_FALSE(runs[1]->granted());
    EXPECT_FALSE(runs[1]->waiting());
    EXPECT_EQ(queue.running(JobSlot::Transfer), 1);

    // The run behind the stopped one is next.
    runs[0]->finish();
    ASSERT_TRUE(WaitFor([&] { return runs[2]->returned(); }));
    EXPECT_TRUE(runs[2]->granted());
}

TEST_F(JobQueueTest, OnlyAWaitingRunCanBeWithdrawn) {
    queue.setLimits(1, 1);
    auto runs = makeRuns(2, JobSlot::Conversion);
    runs[0]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return startedCount() == 1; }));
    runs[1]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return runs[1]->waiting(); }));

    // A running entry cannot be withdrawn and keeps cancel at 0; withdrawing a waiting one sets
    // its cancel to 1 and makes its acquire return false, and a second withdraw of it fails.
    EXPECT_FALSE(queue.withdraw(runs[0]->entry()));
    EXPECT_EQ(runs[0]->entry()->cancel.load(), 0);
    EXPECT_TRUE(queue.withdraw(runs[1]->entry()));
    ASSERT_TRUE(WaitFor([&] { return runs[1]->returned(); }));
    EXPECT_FALSE(runs[1]->granted());
    EXPECT_EQ(runs[1]->entry()->cancel.load(), 1);
    EXPECT_FALSE(queue.withdraw(runs[1]->entry()));
}

TEST_F(JobQueueTest, RaisingTheLimitStartsWaitingRuns) {
    queue.setLimits(1, 1);
    auto runs = makeRuns(3, JobSlot::Conversion);
    runs[0]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return startedCount() == 1; }));
    runs[1]->start(&started, &mutex);
    runs[2]->start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return allWaiting(runs, 1); }));
    // Raising the limit from 1 to 3 starts both waiting runs with no explicit wakeAll.
    queue.setLimits(3, 1);
    ASSERT_TRUE(WaitFor([&] { return startedCount() == 3; }));
    EXPECT_EQ(queue.running(JobSlot::Conversion), 3);

    // Lowering it lets the running ones finish; the next waits until they are below it.
    queue.setLimits(1, 1);
    QueuedRun late(queue, JobSlot::Conversion);
    late.start(&started, &mutex);
    ASSERT_TRUE(WaitFor([&] { return late.waiting(); }));
    runs[0]->finish();
    runs[1]->finish();
    // Three runs still hold slots against a limit of 1; with two of them finished, one is left,
    // which is not below the limit, so the late run still waits.
    EXPECT_TRUE(late.waiting());
    runs[2]->finish();
    ASSERT_TRUE(WaitFor([&] { return late.returned(); }));
    EXPECT_TRUE(late.granted());
}

TEST_F(JobQueueTest, AFreeSlotIsTakenWithoutWaiting) {
    queue.setLimits(1, 1);
    auto entry = OwnedVideoEntry(NewVideoEntry("x"));
    int waits = 0;
    // The callback captures nothing, so it reaches the local counter through a static pointer.
    static int* counter = nullptr;
    counter = &waits;
    ASSERT_TRUE(queue.acquire(JobSlot::Transfer, entry.get(), [](VideoEntry*) { ++*counter; }));
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(entry->waiting.load(), 0);
    queue.release(JobSlot::Transfer);

    // A cancelled entry is refused even with a free slot, and the failed call leaves no slot
    // taken.
    entry->cancel.store(1);
    EXPECT_FALSE(queue.acquire(JobSlot::Transfer, entry.get()));
    EXPECT_EQ(queue.running(JobSlot::Transfer), 0);
}

} // namespace
