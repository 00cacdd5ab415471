#include "jobs/UiBridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One call waiting for the UI thread. It lives on the caller's stack for as long as the caller
// waits; the UI thread touches it last under `lock`, so the caller may leave as soon as it
// sees `done` under that lock.
struct PendingCall {
    BridgeThunk thunk = nullptr;
    BridgeErasedCallback callback = nullptr;
    void* argument = nullptr;
    PendingCall* next = nullptr;
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
};

class BridgeObject : public QObject {
public:
    static QEvent::Type DrainEvent() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != DrainEvent()) return QObject::event(event);
        UiBridgeServe();
        return true;
    }
};

struct BridgeState {
    std::mutex mutex;
    PendingCall* head = nullptr;
    PendingCall* tail = nullptr;
    bool open = false;
    bool drainPosted = false;
    bool uiWaiting = false;
    std::condition_variable uiWake;
    BridgeObject* object = nullptr;
    std::thread::id uiThread;
};

// Never destroyed: a worker may still be on its way out of a call while the process ends.
BridgeState& State() {
    static BridgeState* const state = new BridgeState;
    return *state;
}

PendingCall* TakeAll(BridgeState& state) {
    std::lock_guard guard(state.mutex);
    PendingCall* list = state.head;
    state.head = state.tail = nullptr;
    state.drainPosted = false;
    return list;
}

// Hands each call back to its caller, after running it when `run` is set.
int Finish(PendingCall* list, bool run) {
    int count = 0;
    while (list != nullptr) {
        PendingCall* next = list->next;
        if (run) list->thunk(list->callback, list->argument);
        {
            std::lock_guard guard(list->lock);
            list->done = true;
            list->wake.notify_one();
        }
        list = next;
        ++count;
    }
    return count;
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
        // Calls made before this bridge existed would otherwise wait for a drain never posted.
        state.drainPosted = state.head != nullptr;
        if (state.drainPosted)
            QCoreApplication::postEvent(object, new QEvent(BridgeObject::DrainEvent()));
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
    }
    Finish(list, false);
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
    return Finish(TakeAll(State()), true);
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
    bool queued = false;
    {
        std::lock_guard guard(state.mutex);
        if (!state.open) return;
        queued = state.uiThread != std::this_thread::get_id();
        if (queued) {
            // Thread hop: the worker queues its call for the UI thread and sleeps until the UI
            // thread has run it. This is the only place where the threads meet.
            if (state.tail != nullptr)
                state.tail->next = &call;
            else
                state.head = &call;
            state.tail = &call;
            if (!state.drainPosted) {
                state.drainPosted = true;
                QCoreApplication::postEvent(state.object, new QEvent(BridgeObject::DrainEvent()));
            }
            if (state.uiWaiting) state.uiWake.notify_one();
        }
    }
    if (!queued) {
        // On the UI thread itself: a queued call to one's own thread would wait for itself.
        thunk(callback, argument);
        return;
    }
    std::unique_lock guard(call.lock);
    call.wake.wait(guard, [&] { return call.done; });
}
