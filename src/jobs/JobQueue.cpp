/*
 * Two lanes, one per JobSlot, each keep a limit, a running count, a peak and an ordered set of
 * waiting places, all under one mutex. A run may start only when its place is the lowest in its
 * lane's set and the lane is below its limit. Each change that can let a waiter go (new limits, a
 * leave, a release, a cancel) notifies all waiters, and each rechecks its own condition.
 */
#include "jobs/JobQueue.h"

#include <algorithm>

namespace {

int Clamp(int limit) {
    return std::clamp(limit, MinJobLimit, MaxJobLimit);
}

bool Cancelled(const VideoEntry* entry) {
    return entry->cancel.load(std::memory_order_acquire) != 0;
}

} // namespace

JobQueue::JobQueue() {
    setLimits(DefaultConversionLimit(), DefaultTransferLimit);
}

void JobQueue::setLimits(int conversions, int transfers) {
    {
        std::lock_guard guard(mutex_);
        lane(JobSlot::Conversion).limit = Clamp(conversions);
        lane(JobSlot::Transfer).limit = Clamp(transfers);
    }
    changed_.notify_all();
}

int JobQueue::limit(JobSlot kind) const {
    std::lock_guard guard(mutex_);
    return lane(kind).limit;
}

std::uint64_t JobQueue::enter(JobSlot kind) {
    std::lock_guard guard(mutex_);
    const std::uint64_t order = nextOrder_++;
    lane(kind).waiting.insert(order);
    return order;
}

void JobQueue::leave(JobSlot kind, std::uint64_t order) {
    {
        std::lock_guard guard(mutex_);
        lane(kind).waiting.erase(order);
    }
    changed_.notify_all();
}

bool JobQueue::acquire(JobSlot kind, VideoEntry* entry, void (*onWait)(VideoEntry*)) {
    std::unique_lock guard(mutex_);
    // A run that never entered is numbered here, after every place handed out so far.
    if (entry->queueOrder == 0) entry->queueOrder = nextOrder_++;
    const std::uint64_t order = entry->queueOrder;
    Lane& own = lane(kind);
    // Evaluated only after the insert below, so the set holds at least this run's place and
    // begin() is valid; lower numbers were handed out earlier.
    const auto mayStart = [&] { return own.running < own.limit && *own.waiting.begin() == order; };
    own.waiting.insert(order); // nothing when it entered this lane as it was started
    // A cancelled run skips the wait; a run that may start at once never sets waiting or calls
    // onWait.
    if (!Cancelled(entry) && !mayStart()) {
        entry->waiting.store(1, std::memory_order_release);
        if (onWait != nullptr) {
            guard.unlock();
            onWait(entry);
            guard.lock();
        }
        changed_.wait(guard, [&] { return Cancelled(entry) || mayStart(); });
    }
    // The place is removed whether the run was granted or cancelled, so a withdrawn run never
    // blocks those behind it.
    own.waiting.erase(order);
    entry->waiting.store(0, std::memory_order_release);
    const bool granted = !Cancelled(entry);
    if (granted) {
        ++own.running;
        own.peak = std::max(own.peak, own.running);
    }
    guard.unlock();
    // The next in line may now be at the head of the queue.
    changed_.notify_all();
    return granted;
}

void JobQueue::release(JobSlot kind) {
    {
        std::lock_guard guard(mutex_);
        --lane(kind).running;
    }
    changed_.notify_all();
}

void JobQueue::wakeAll() {
    // Taking the lock orders the flag that the caller set before this with the waiters' checks.
    { std::lock_guard guard(mutex_); }
    changed_.notify_all();
}

bool JobQueue::withdraw(VideoEntry* entry) {
    {
        std::lock_guard guard(mutex_);
        if (entry->waiting.load(std::memory_order_acquire) == 0) return false;
        entry->cancel.store(1, std::memory_order_release);
    }
    changed_.notify_all();
    return true;
}

int JobQueue::running(JobSlot kind) const {
    std::lock_guard guard(mutex_);
    return lane(kind).running;
}

int JobQueue::peakRunning(JobSlot kind) const {
    std::lock_guard guard(mutex_);
    return lane(kind).peak;
}
