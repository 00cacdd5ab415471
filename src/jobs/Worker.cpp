#include "jobs/Worker.h"

#include <memory>
#include <semaphore>
#include <system_error>
#include <thread>

#include "jobs/UiBridge.h"

int StartWorker(WorkerThread* worker, int priority, std::uint8_t autoClose, WorkerBody body,
                void* context, WorkerDone onDone) {
    // Every thread runs at the normal priority of the scheduler.
    (void)priority;
    if (WorkerActive(*worker)) return 0;
    // A thread that was never closed has ended (finished is set); collect it.
    if (worker->handle.joinable()) worker->handle.join();

    worker->finished.store(0, std::memory_order_release);
    worker->stopRequested.store(0, std::memory_order_relaxed);
    worker->bodyDone.store(0, std::memory_order_relaxed);
    worker->autoClose.store(autoClose, std::memory_order_relaxed);
    worker->body = body;
    worker->context = context;
    worker->onDone = onDone;

    // The thread waits at this gate until its handle is stored, as a thread created suspended
    // would.
    auto gate = std::make_shared<std::binary_semaphore>(0);
    try {
        // The default stack (8 MiB here): libcurl and the resolver need far more than a few KiB.
        worker->handle = std::thread([worker, gate] {
            gate->acquire();
            WorkerThreadProc(worker);
        });
    } catch (const std::system_error&) {
        worker->finished.store(1, std::memory_order_release);
        return 0;
    }
    gate->release();
    return 1;
}

int WorkerThreadProc(WorkerThread* worker) {
    worker->finished.store(0, std::memory_order_relaxed);
    if (worker->body != nullptr) worker->body(worker);
    worker->bodyDone.store(1, std::memory_order_release);
    if (worker->onDone != nullptr) UiBridgeCall(worker->onDone, worker);
    if (worker->autoClose.load(std::memory_order_relaxed) != 0) CloseWorker(worker);
    // The last store of the thread to its record: from here on the record may be reused or freed.
    worker->finished.store(1, std::memory_order_release);
    return 0;
}

void CloseWorker(WorkerThread* worker) {
    if (!worker->handle.joinable()) return;
    if (worker->handle.get_id() == std::this_thread::get_id()) {
        // The worker closes its own handle: the thread then ends on its own.
        worker->handle.detach();
        return;
    }
    if (worker->bodyDone.load(std::memory_order_acquire) == 0)
        worker->stopRequested.store(1, std::memory_order_relaxed);
    // A plain join on the UI thread would deadlock against a worker waiting in a bridge call.
    if (OnUiThread()) UiBridgeServeUntil([worker] { return !WorkerActive(*worker); });
    worker->handle.join();
}
