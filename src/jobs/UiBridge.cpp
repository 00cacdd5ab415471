#include "jobs/UiBridge.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimerEvent>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A worker that is downloading calls again a few microseconds after its last call returned, and
// an awake UI thread answers within a microsecond. So while the UI thread is serving, a caller
// waits briefly before it sleeps, and the UI thread waits briefly for the next call before it
// goes back to its event loop: that saves the two thread wake-ups per call, which cost more than
// the call itself. Both wait by yielding, so that on a busy machine the threads that have work
// (the transfer, the server of a local test) still get the processor.
constexpr auto CallerSpin = std::chrono::microseconds(50);
constexpr auto UiLinger = std::chrono::microseconds(50);
// Longest stretch the UI thread serves calls before it lets its event loop run again.
constexpr auto UiSessionMax = std::chrono::milliseconds(2);

// What a sleeping caller waits on. Slots are never freed: the UI thread may still signal a slot
// after its caller has left, which then only wakes the slot's next owner for nothing.
struct WakeSlot {
    std::atomic<std::uint32_t> signal{0};
    WakeSlot* nextFree = nullptr;
};

struct SlotPool {
    std::mutex mutex;
    WakeSlot* free = nullptr;
};

SlotPool& Pool() {
    static SlotPool* const pool = new SlotPool;
    return *pool;
}

class SlotLease {
public:
    SlotLease() {
        SlotPool& pool = Pool();
        std::lock_guard guard(pool.mutex);
        if (pool.free != nullptr) {
            slot_ = pool.free;
            pool.free = slot_->nextFree;
        } else {
            slot_ = new WakeSlot;
        }
    }
    ~SlotLease() {
        SlotPool& pool = Pool();
        std::lock_guard guard(pool.mutex);
        slot_->nextFree = pool.free;
        pool.free = slot_;
    }
    SlotLease(const SlotLease&) = delete;
    SlotLease& operator=(const SlotLease&) = delete;
    WakeSlot* slot() const { return slot_; }

private:
    WakeSlot* slot_;
};

WakeSlot* ThreadSlot() {
    thread_local SlotLease lease;
    return lease.slot();
}

// One call waiting for the UI thread. A synchronous one lives on its caller's stack: the UI
// thread's last touch of it is the store to `done`, and the caller may leave as soon as it sees
// that. A posted one (no slot) is owned by the queue and freed once it has run.
struct PendingCall {
    BridgeThunk thunk = nullptr;
    BridgeErasedCallback callback = nullptr;
    void* argument = nullptr;
    PendingCall* next = nullptr;
    WakeSlot* slot = nullptr;
    std::atomic<std::uint8_t>* pending = nullptr;
    std::atomic<std::uint32_t> done{0};
};

class BridgeObject : public QObject {
public:
    static QEvent::Type DrainEvent() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    // Runs while posted calls are paced: when it fires, the calls that came meanwhile run.
    QBasicTimer frame;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
};

struct BridgeState {
    std::mutex mutex;
    PendingCall* head = nullptr;
    PendingCall* tail = nullptr;
    // Set with every queued call, so that a lingering UI thread sees it without the mutex.
    std::atomic<bool> pendingHint{false};
    bool open = false;
    // A drain event is queued in the event loop.
    bool drainPosted = false;
    // The UI thread lingers for calls and will take a new one without an event.
    bool lingering = false;
    // The UI thread is serving calls or lingering for more: a caller may expect a quick answer.
    std::atomic<bool> uiActive{false};
    // Posted calls ran within the current frame: new ones wait for the frame timer, not for an
    // event of their own.
    bool paced = false;
    // Synchronous calls in the list.
    int synchronousQueued = 0;
    bool uiWaiting = false;
    std::condition_variable uiWake;
    BridgeObject* object = nullptr;
    std::thread::id uiThread;
};

struct Tally {
    std::atomic<std::uint64_t> calls{0};
    std::atomic<std::uint64_t> posts{0};
    std::atomic<std::uint64_t> coalesced{0};
};
Tally tally;

// Never destroyed: a worker may still be on its way out of a call while the process ends.
BridgeState& State() {
    static BridgeState* const state = new BridgeState;
    return *state;
}

// Under state.mutex.
void PostDrain(BridgeState& state) {
    if (state.drainPosted || state.object == nullptr) return;
    state.drainPosted = true;
    QCoreApplication::postEvent(state.object, new QEvent(BridgeObject::DrainEvent()));
}

// Under state.mutex.
PendingCall* TakeAllLocked(BridgeState& state) {
    PendingCall* list = state.head;
    state.head = state.tail = nullptr;
    state.synchronousQueued = 0;
    state.pendingHint.store(false, std::memory_order_relaxed);
    return list;
}

PendingCall* TakeAll(BridgeState& state) {
    std::lock_guard guard(state.mutex);
    return TakeAllLocked(state);
}

// For the event loop's drain and frame timer. While a frame is paced, posted calls alone wait
// for its timer (a synchronous call takes the posted ones before it along). A list that holds
// posted calls marks the frame paced in the same step, so that a call posted while they run posts
// no drain of its own. *startFrame tells the caller to start the frame's timer once they ran.
PendingCall* TakeKeepingPace(BridgeState& state, bool* startFrame) {
    std::lock_guard guard(state.mutex);
    *startFrame = false;
    if (state.paced && state.synchronousQueued == 0) return nullptr;
    PendingCall* list = TakeAllLocked(state);
    for (const PendingCall* call = list; call != nullptr; call = call->next) {
        if (call->slot == nullptr) {
            *startFrame = !state.paced;
            state.paced = true;
            break;
        }
    }
    return list;
}

struct Served {
    int calls = 0;
    int posted = 0;
};

// Hands each call back to its caller (or frees a posted one), after running it when `run` is
// set. A dropped posted call leaves its pending flag alone: what holds the flag may be gone.
Served Finish(PendingCall* list, bool run) {
    Served served;
    while (list != nullptr) {
        PendingCall* next = list->next;
        if (list->slot == nullptr) {
            if (run) {
                // Cleared first: a change made while the call runs posts the next call.
                if (list->pending != nullptr) list->pending->store(0, std::memory_order_release);
                list->thunk(list->callback, list->argument);
            }
            delete list;
            ++served.posted;
        } else {
            WakeSlot* slot = list->slot;
            if (run) list->thunk(list->callback, list->argument);
            list->done.store(1, std::memory_order_release);
            slot->signal.fetch_add(1, std::memory_order_release);
            slot->signal.notify_one();
        }
        list = next;
        ++served.calls;
    }
    return served;
}

// UI thread, after posted calls ran: the next ones wait until the frame is over.
void StartFrame(BridgeState& state) {
    BridgeObject* object = nullptr;
    {
        std::lock_guard guard(state.mutex);
        object = state.object;
    }
    if (object != nullptr && !object->frame.isActive())
        object->frame.start(static_cast<int>(UiBridgeFrame.count()), object);
}

void ServeNow(BridgeState& state) {
    bool startFrame = false;
    PendingCall* list = TakeKeepingPace(state, &startFrame);
    Finish(list, true);
    // Timed from the calls' end, so that a UI thread held up before running them still leaves a
    // whole frame to the next ones.
    if (startFrame) StartFrame(state);
}

// The UI thread serves calls as long as they keep coming, up to UiSessionMax at a stretch.
void ServeSession(BridgeState& state) {
    struct ActiveScope {
        BridgeState& state;
        explicit ActiveScope(BridgeState& s) : state(s) {
            state.uiActive.store(true, std::memory_order_relaxed);
        }
        ~ActiveScope() { state.uiActive.store(false, std::memory_order_relaxed); }
    } active(state);
    const auto start = Clock::now();
    for (;;) {
        ServeNow(state);
        {
            std::lock_guard guard(state.mutex);
            if (!state.open) return;
            if (state.head == nullptr) state.lingering = true;
        }
        const auto lingerEnd = Clock::now() + UiLinger;
        while (!state.pendingHint.load(std::memory_order_acquire) && Clock::now() < lingerEnd)
            std::this_thread::yield();
        std::lock_guard guard(state.mutex);
        state.lingering = false;
        // Only a synchronous call keeps the session going; posted ones keep to their pace.
        if (!state.pendingHint.load(std::memory_order_relaxed)) return;
        if (Clock::now() - start >= UiSessionMax) {
            // Timers and painting get their turn; the event brings the rest.
            PostDrain(state);
            return;
        }
    }
}

bool BridgeObject::event(QEvent* event) {
    BridgeState& state = State();
    bool drain = false;
    {
        // A drain event is made on a worker while it holds the mutex; taking the mutex before
        // reading the event orders the two (Qt's own locking is invisible to thread checkers).
        std::lock_guard guard(state.mutex);
        drain = event->type() == DrainEvent();
        if (drain) state.drainPosted = false;
    }
    if (!drain) return QObject::event(event);
    ServeSession(state);
    return true;
}

void BridgeObject::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frame.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    frame.stop();
    BridgeState& state = State();
    {
        std::lock_guard guard(state.mutex);
        state.paced = false;
    }
    // Posted calls that came during the frame run now, and pace the next frame; without any,
    // the next one runs as soon as it comes.
    ServeNow(state);
}

} // namespace

void UiBridgeCreate() {
    BridgeState& state = State();
    auto* object = new BridgeObject;
    BridgeObject* old = nullptr;
    {
        std::lock_guard guard(state.mutex);
        old = state.object;
        state.object = object;
        state.uiThread = std::this_thread::get_id();
        state.open = true;
        state.drainPosted = false;
        state.lingering = false;
        state.paced = false;
        // Calls queued for an earlier bridge would otherwise wait for a drain never posted.
        if (state.head != nullptr) PostDrain(state);
    }
    delete old;
}

void UiBridgeClose() {
    BridgeState& state = State();
    PendingCall* list = nullptr;
    {
        std::lock_guard guard(state.mutex);
        state.open = false;
        list = state.head;
        state.head = state.tail = nullptr;
        state.synchronousQueued = 0;
        state.pendingHint.store(false, std::memory_order_relaxed);
    }
    Finish(list, false);
}

UiBridgeTally UiBridgeCounts() {
    UiBridgeTally counts;
    counts.calls = tally.calls.load(std::memory_order_relaxed);
    counts.posts = tally.posts.load(std::memory_order_relaxed);
    counts.coalesced = tally.coalesced.load(std::memory_order_relaxed);
    return counts;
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

int UiBridgeServe() {
    return Finish(TakeAll(State()), true).calls;
}

void UiBridgeServeUntil(const std::function<bool()>& done) {
    BridgeState& state = State();
    for (;;) {
        UiBridgeServe();
        if (done()) return;
        std::unique_lock guard(state.mutex);
        state.uiWaiting = true;
        // The short wait only bounds how late a condition that no call announces is seen.
        state.uiWake.wait_for(guard, std::chrono::milliseconds(1),
                              [&] { return state.head != nullptr; });
        state.uiWaiting = false;
    }
}

void UiBridgeCallErased(BridgeThunk thunk, BridgeErasedCallback callback, void* argument) {
    BridgeState& state = State();
    PendingCall call;
    call.thunk = thunk;
    call.callback = callback;
    call.argument = argument;
    call.slot = ThreadSlot();
    {
        std::lock_guard guard(state.mutex);
        if (!state.open) return;
        if (state.uiThread == std::this_thread::get_id()) {
            // On the UI thread itself: run below, directly.
            call.slot = nullptr;
        } else {
            // Thread hop: the worker queues its call for the UI thread and waits until the UI
            // thread has run it. This is the only place where the threads meet.
            if (state.tail != nullptr)
                state.tail->next = &call;
            else
                state.head = &call;
            state.tail = &call;
            ++state.synchronousQueued;
            tally.calls.fetch_add(1, std::memory_order_relaxed);
            state.pendingHint.store(true, std::memory_order_release);
            if (!state.lingering) PostDrain(state);
            if (state.uiWaiting) state.uiWake.notify_one();
        }
    }
    if (call.slot == nullptr) {
        // A queued call to one's own thread would wait for itself.
        thunk(callback, argument);
        return;
    }
    WakeSlot* slot = call.slot;
    // A UI thread asleep in its event loop takes longer to answer than a short wait.
    if (state.uiActive.load(std::memory_order_relaxed)) {
        const auto spinEnd = Clock::now() + CallerSpin;
        while (Clock::now() < spinEnd) {
            if (call.done.load(std::memory_order_acquire) != 0) return;
            std::this_thread::yield();
        }
    }
    for (;;) {
        const std::uint32_t seen = slot->signal.load(std::memory_order_acquire);
        if (call.done.load(std::memory_order_acquire) != 0) return;
        slot->signal.wait(seen, std::memory_order_acquire);
    }
}

void UiBridgePostErased(BridgeThunk thunk, BridgeErasedCallback callback, void* argument,
                        std::atomic<std::uint8_t>* pending) {
    // Still queued: that call will show whatever this one would.
    if (pending != nullptr && pending->exchange(1, std::memory_order_acq_rel) != 0) {
        tally.coalesced.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    BridgeState& state = State();
    auto call = std::make_unique<PendingCall>();
    call->thunk = thunk;
    call->callback = callback;
    call->argument = argument;
    call->pending = pending;
    bool direct = false;
    {
        std::lock_guard guard(state.mutex);
        if (!state.open) {
            if (pending != nullptr) pending->store(0, std::memory_order_release);
            return;
        }
        if (state.uiThread == std::this_thread::get_id()) {
            direct = true;
        } else {
            // Thread hop: the worker leaves its call for the UI thread and goes on; the call runs
            // with the next drain, or with the frame timer while posted calls are paced.
            tally.posts.fetch_add(1, std::memory_order_relaxed);
            PendingCall* queued = call.release();
            if (state.tail != nullptr)
                state.tail->next = queued;
            else
                state.head = queued;
            state.tail = queued;
            if (!state.paced) PostDrain(state);
            if (state.uiWaiting) state.uiWake.notify_one();
        }
    }
    if (!direct) return;
    if (pending != nullptr) pending->store(0, std::memory_order_release);
    thunk(callback, argument);
}
