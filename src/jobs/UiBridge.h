// The one road from a worker thread to the UI thread: a synchronous call that runs a callback
// on the UI thread and returns once it has run.
#pragma once

#include <functional>

using BridgeErasedCallback = void (*)();
using BridgeThunk = void (*)(BridgeErasedCallback callback, void* argument);

// On the UI thread, before any worker starts. The thread that calls it becomes the UI thread;
// its Qt event loop (or a wait that serves the bridge) runs the calls.
void UiBridgeCreate();
// On the UI thread: from now on calls return at once and run nothing; calls still waiting are
// let go without running.
void UiBridgeClose();
bool UiBridgeIsOpen();
bool OnUiThread();

// Runs the calls that are waiting now, on the UI thread; returns how many ran.
int UiBridgeServe();
// On the UI thread: serves calls until done() holds. Every wait for a worker on the UI thread
// goes through here, because a worker may be waiting in a call.
void UiBridgeServeUntil(const std::function<bool()>& done);

void UiBridgeCallErased(BridgeThunk thunk, BridgeErasedCallback callback, void* argument);

// Runs callback(argument) on the UI thread and returns after it has run. On the UI thread itself
// the callback runs directly. Without an open bridge it returns at once and nothing runs.
template <typename T> void UiBridgeCall(void (*callback)(T*), T* argument) {
    if (callback == nullptr) return;
    UiBridgeCallErased(
        [](BridgeErasedCallback erased, void* raw) {
            reinterpret_cast<void (*)(T*)>(erased)(static_cast<T*>(raw));
        },
        reinterpret_cast<BridgeErasedCallback>(callback), static_cast<void*>(argument));
}
