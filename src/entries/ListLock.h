// The one process-wide lock: row redraws, entry deletion and the choice of output names.
// It "exists" from the end of start-up to the start of shutdown; users take it only while it
// exists and go on without it otherwise. The mutex itself lives as long as the program state,
// so a worker that still holds it at shutdown never touches a destroyed object.
#pragma once

#include <atomic>
#include <mutex>

class ListLock {
public:
    void create() { exists_.store(true, std::memory_order_release); }
    void close() { exists_.store(false, std::memory_order_release); }
    bool exists() const { return exists_.load(std::memory_order_acquire); }

    // Waits for the lock without a time-out when it exists; an empty guard otherwise.
    [[nodiscard]] std::unique_lock<std::mutex> acquire() {
        if (!exists()) return {};
        return std::unique_lock<std::mutex>(mutex_);
    }

private:
    std::mutex mutex_;
    std::atomic<bool> exists_{false};
};
