#include "jobs/UiBridge.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimerEvent>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A synchronous call's answer, shared by its caller and the queued call: whichever of the UI
// thread (after running it) and UiBridgeClose (without running it) comes first sets `finished`.
struct CallWait {
    std::condition_variable answered;
    bool finished = false;
};

// A posted call that came while posted calls are paced; the UI thread runs it with the frame.
struct DeferredPost {
    BridgeThunk thunk;
    BridgeErasedCallback callback;
    void* argument;
    std::atomic<std::uint8_t>* pending;
};

// Lives on the UI thread; every call from a worker is a queued call into it.
class BridgeObject : public QObject {
public:
    // UI thread only.
    QBasicTimer frame;
    bool paced = false;
    std::vector<DeferredPost> deferred;
    // Calls run on the UI thread so far, for UiBridgeServe's answer.
    long ran = 0;

protected:
    void timerEvent(QTimerEvent* event) override;
};

struct Tally {
    std::atomic<std::uint64_t> calls{0};
    std::atomic<std::uint64_t> posts{0};
    std::atomic<std::uint64_t> coalesced{0};
};
Tally tally;

struct BridgeState {
    std::mutex mutex;
    bool open = false;
    // Changes with every Create and Close: a queued call of an older bridge is dropped.
    std::uint64_t generation = 0;
    // Synchronous calls waiting for the UI thread, for UiBridgeClose to let go.
    std::list<std::shared_ptr<CallWait>> waiting;
    // Counts the calls queued, so that UiBridgeServeUntil wakes when one comes.
    std::uint64_t arrivals = 0;
    bool uiWaiting = false;
    std::condition_variable uiWake;
    // Never destroyed: a worker may still be queuing a call into it while the process ends.
    BridgeObject* object = nullptr;
    std::thread::id uiThread;
};

// Never destroyed, for the same reason.
BridgeState& State() {
    static BridgeState* const state = new BridgeState;
    return *state;
}

// Under state.mutex, on a worker: the queued call is made while the mutex is held, and the UI
// side takes the mutex before it reads what the call carries; that orders the two for thread
// checkers, which do not see Qt's own locking.
void NoteArrivalLocked(BridgeState& state) {
    ++state.arrivals;
    if (state.uiWaiting) state.uiWake.notify_one();
}

bool CurrentLocked(const BridgeState& state, std::uint64_t generation) {
    return state.open && state.generation == generation;
}

void RunPosted(BridgeObject* object, const DeferredPost& post) {
    // Cleared first: a change made while the call runs posts the next call.
    if (post.pending != nullptr) post.pending->store(0, std::memory_order_release);
    post.thunk(post.callback, post.argument);
    ++object->ran;
}

// UI thread: the posted calls that waited for the frame, in the order they came.
void RunDeferred(BridgeObject* object) {
    while (!object->deferred.empty()) {
        // A call may serve the bridge again (and add to the list) while it runs.
        std::vector<DeferredPost> batch;
        batch.swap(object->deferred);
        for (const DeferredPost& post : batch) RunPosted(object, post);
    }
}

// UI thread, after posted calls ran: the next ones wait until the frame is over. Timed from the
// calls' end, so that a UI thread held up before running them still leaves a whole frame.
void StartFrame(BridgeObject* object) {
    object->paced = true;
    if (!object->frame.isActive())
        object->frame.start(static_cast<int>(UiBridgeFrame.count()), object);
}

void BridgeObject::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frame.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    frame.stop();
    paced = false;
    // Posted calls that came during the frame run now, and pace the next frame; without any, the
    // next one runs as soon as it comes.
    if (deferred.empty()) return;
    RunDeferred(this);
    StartFrame(this);
}

} // namespace

void UiBridgeCreate() {
    BridgeState& state = State();
    std::lock_guard guard(state.mutex);
    // Kept for the whole run: workers of an earlier bridge may still queue calls into it, which
    // its new generation then drops.
    if (state.object == nullptr || state.uiThread != std::this_thread::get_id())
        state.object = new BridgeObject;
    state.uiThread = std::this_thread::get_id();
    state.open = true;
    ++state.generation;
    state.object->paced = false;
}

void UiBridgeClose() {
    BridgeState& state = State();
    BridgeObject* object = nullptr;
    {
        std::lock_guard guard(state.mutex);
        state.open = false;
        ++state.generation;
        for (const std::shared_ptr<CallWait>& wait : state.waiting) {
            wait->finished = true;
            wait->answered.notify_one();
        }
        state.waiting.clear();
        object = state.object;
    }
    // Dropped posted calls leave their pending flags alone: what holds a flag may be gone.
    if (object != nullptr && object->thread() == QThread::currentThread()) {
        object->deferred.clear();
        object->frame.stop();
        object->paced = false;
    }
}

bool UiBridgeIsOpen() {
    BridgeState& state = State();
    std::lock_guard guard(state.mutex);
    return state.open;
}

bool OnUiThread() {
    BridgeState& state = State();
    std::lock_guard guard(state.mutex);
    return state.object != nullptr && state.uiThread == std::this_thread::get_id();
}

UiBridgeTally UiBridgeCounts() {
    UiBridgeTally counts;
    counts.calls = tally.calls.load(std::memory_order_relaxed);
    counts.posts = tally.posts.load(std::memory_order_relaxed);
    counts.coalesced = tally.coalesced.load(std::memory_order_relaxed);
    return counts;
}

int UiBridgeServe() {
    BridgeState& state = State();
    BridgeObject* object = nullptr;
    {
        std::lock_guard guard(state.mutex);
        if (state.uiThread != std::this_thread::get_id()) return 0;
        object = state.object;
    }
    if (object == nullptr) return 0;
    const long before = object->ran;
    QCoreApplication::sendPostedEvents(object, QEvent::MetaCall);
    // Posted calls waiting for their frame run too: whoever serves wants everything done.
    RunDeferred(object);
    return static_cast<int>(object->ran - before);
}

void UiBridgeServeUntil(const std::function<bool()>& done) {
    BridgeState& state = State();
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard guard(state.mutex);
            seen = state.arrivals;
        }
        UiBridgeServe();
        if (done()) return;
        std::unique_lock guard(state.mutex);
        state.uiWaiting = true;
        // The short wait only bounds how late a condition that no call announces is seen.
        state.uiWake.wait_for(guard, std::chrono::milliseconds(1),
                              [&] { return state.arrivals != seen; });
        state.uiWaiting = false;
    }
}

void UiBridgeCallErased(BridgeThunk thunk, BridgeErasedCallback callback, void* argument) {
    BridgeState& state = State();
    std::unique_lock guard(state.mutex);
    if (!state.open) return;
    if (state.uiThread == std::this_thread::get_id()) {
        // A queued call to one's own thread would wait for itself.
        guard.unlock();
        thunk(callback, argument);
        return;
    }
    auto wait = std::make_shared<CallWait>();
    state.waiting.push_back(wait);
    const auto place = std::prev(state.waiting.end());
    const std::uint64_t generation = state.generation;
    BridgeObject* object = state.object;
    tally.calls.fetch_add(1, std::memory_order_relaxed);
    // Thread hop: the worker's call is queued for the UI thread, and the worker waits until the
    // UI thread has run it or the bridge closes.
    QMetaObject::invokeMethod(
        object,
        [object, thunk, callback, argument, wait, place, generation] {
            BridgeState& ui = State();
            {
                std::lock_guard hold(ui.mutex);
                if (!CurrentLocked(ui, generation)) return;
            }
            // Posted calls the caller made before this one run first.
            RunDeferred(object);
            thunk(callback, argument);
            ++object->ran;
            std::lock_guard hold(ui.mutex);
            // Closed while the call ran: Close let the caller go and emptied the list.
            if (!CurrentLocked(ui, generation)) return;
            ui.waiting.erase(place);
            wait->finished = true;
            wait->answered.notify_one();
        },
        Qt::QueuedConnection);
    NoteArrivalLocked(state);
    wait->answered.wait(guard, [&] { return wait->finished; });
}

void UiBridgePostErased(BridgeThunk thunk, BridgeErasedCallback callback, void* argument,
                        std::atomic<std::uint8_t>* pending) {
    // Still queued: that call will show whatever this one would.
    if (pending != nullptr && pending->exchange(1, std::memory_order_acq_rel) != 0) {
        tally.coalesced.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    BridgeState& state = State();
    std::unique_lock guard(state.mutex);
    if (!state.open) {
        if (pending != nullptr) pending->store(0, std::memory_order_release);
        return;
    }
    const DeferredPost post{thunk, callback, argument, pending};
    if (state.uiThread == std::this_thread::get_id()) {
        guard.unlock();
        if (pending != nullptr) pending->store(0, std::memory_order_release);
        thunk(callback, argument);
        return;
    }
    const std::uint64_t generation = state.generation;
    BridgeObject* object = state.object;
    tally.posts.fetch_add(1, std::memory_order_relaxed);
    // Thread hop: the worker leaves its call for the UI thread and goes on; the call runs when
    // the event loop delivers it, or with the frame while posted calls are paced.
    QMetaObject::invokeMethod(
        object,
        [object, post, generation] {
            {
                BridgeState& ui = State();
                std::lock_guard hold(ui.mutex);
                if (!CurrentLocked(ui, generation)) return;
            }
            if (object->paced) {
                object->deferred.push_back(post);
                return;
            }
            RunPosted(object, post);
            StartFrame(object);
        },
        Qt::QueuedConnection);
    NoteArrivalLocked(state);
}
