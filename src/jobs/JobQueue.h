// The queue in front of the transfers and the encoders: at most N conversions and M transfers
// run at once; the other runs wait for a slot in the order they were started.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "entries/VideoEntry.h"
#include "store/Settings.h"

enum class JobSlot : int { Transfer = 0, Conversion = 1 };

class JobQueue {
public:
    // DefaultConversionLimit() conversions and DefaultTransferLimit transfers.
    JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Any thread. Limits outside MinJobLimit .. MaxJobLimit are clamped. Runs already holding
    // a slot keep it; waiting runs start as soon as the new limits leave room.
    void setLimits(int conversions, int transfers);
    int limit(JobSlot kind) const;

    // UI thread, as a run is started: its place in the queue, taken at once in the lane of its
    // first slot, so that runs started later never overtake it there. A run that enters must
    // come to acquire() on that lane, or leave() when its worker could not be started.
    std::uint64_t enter(JobSlot kind);
    void leave(JobSlot kind, std::uint64_t order);

    // Worker: waits until the entry's run is the oldest waiting one of its kind and a slot is
    // free, then holds that slot. A run without a place (queueOrder 0) gets the next one. The
    // entry's `waiting` flag is set while it has to wait, and onWait (when given) runs once,
    // outside the queue's lock, before the first wait. Returns false, holding nothing, once the
    // entry's cancel flag is set.
    bool acquire(JobSlot kind, VideoEntry* entry, void (*onWait)(VideoEntry*) = nullptr);
    void release(JobSlot kind);

    // Any thread, after a cancel flag was set: waiting runs look at their flags again.
    void wakeAll();
    // UI thread, before a waiting entry is deleted: cancels the entry when its run is still
    // waiting (true); false when it is not waiting (it may be running).
    bool withdraw(VideoEntry* entry);

    // How many runs of the kind hold a slot now, and the most that ever did at once.
    int running(JobSlot kind) const;
    int peakRunning(JobSlot kind) const;

private:
    struct Lane {
        int limit = 1;
        int running = 0;
        int peak = 0;
        std::set<std::uint64_t> waiting;
    };
    Lane& lane(JobSlot kind) { return lanes_[static_cast<int>(kind)]; }
    const Lane& lane(JobSlot kind) const { return lanes_[static_cast<int>(kind)]; }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Lane lanes_[2];
    std::uint64_t nextOrder_ = 1;
};

// A slot held for one scope.
class JobSlotLease {
public:
    JobSlotLease(JobQueue& queue, JobSlot kind, VideoEntry* entry,
                 void (*onWait)(VideoEntry*) = nullptr)
        : queue_(queue), kind_(kind), held_(queue.acquire(kind, entry, onWait)) {}
    ~JobSlotLease() { release(); }
    JobSlotLease(const JobSlotLease&) = delete;
    JobSlotLease& operator=(const JobSlotLease&) = delete;

    bool held() const { return held_; }
    // Gives the slot back early.
    void release() {
        if (held_) queue_.release(kind_);
        held_ = false;
    }

private:
    JobQueue& queue_;
    JobSlot kind_;
    bool held_;
};
