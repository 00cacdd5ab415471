// The record of one job's thread. Every VideoEntry embeds one, so the record lives with the
// entries; starting and closing workers is the jobs' business (jobs/Worker.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

struct WorkerThread;
using WorkerBody = int (*)(WorkerThread* worker);
using WorkerDone = void (*)(WorkerThread* worker);

struct WorkerThread {
    // Owned from StartWorker until CloseWorker releases it; only the thread that
    // started the worker and the worker itself (in CloseWorker) touch it.
    std::thread handle;
    std::atomic<std::uint8_t> autoClose{0};
    std::atomic<std::uint8_t> stopRequested{0};
    std::atomic<std::uint8_t> bodyDone{0};
    // A worker that was never started counts as finished.
    std::atomic<std::uint8_t> finished{1};
    WorkerBody body = nullptr;
    void* context = nullptr;
    WorkerDone onDone = nullptr;
};

// True while the worker's thread may still touch its record or its entry.
inline bool WorkerActive(const WorkerThread& worker) {
    return worker.finished.load(std::memory_order_acquire) == 0;
}
