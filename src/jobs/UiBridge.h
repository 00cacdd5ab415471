// The one road from a worker thread to the UI thread: a synchronous call that runs a callback
// on the UI thread and returns once it has run, and a posted call that does not wait.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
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
void UiBridgePostErased(BridgeThunk thunk, BridgeErasedCallback callback, void* argument,
                        std::atomic<std::uint8_t>* pending);

// How many calls workers have handed to the UI thread since the start: synchronous calls, posted
// calls that were queued, and posted calls left out because one with the same flag still waited.
// For benchmarks; counting costs one relaxed atomic add per call.
struct UiBridgeTally {
    std::uint64_t calls = 0;
    std::uint64_t posts = 0;
    std::uint64_t coalesced = 0;
};
UiBridgeTally UiBridgeCounts();

// Posted calls that keep coming run at most once per frame, together.
inline constexpr auto UiBridgeFrame = std::chrono::milliseconds(16);

template <typename T> void BridgeThunkFor(BridgeErasedCallback erased, void* raw) {
    reinterpret_cast<void (*)(T*)>(erased)(static_cast<T*>(raw));
}

// Runs callback(argument) on the UI thread and returns after it has run. On the UI thread itself
// the callback runs directly. Without an open bridge it returns at once and nothing runs.
template <typename T> void UiBridgeCall(void (*callback)(T*), T* argument) {
    if (callback == nullptr) return;
    UiBridgeCallErased(&BridgeThunkFor<T>, reinterpret_cast<BridgeErasedCallback>(callback),
                       static_cast<void*>(argument));
}

// Queues callback(argument) for the UI thread and returns at once: for calls that answer nothing
// and need not have run before the caller goes on. A later UiBridgeCall of the same thread runs
// after it. With a pending flag the call is coalesced: it is not queued while *pending is set;
// the bridge sets the flag when it queues the call and clears it just before the call runs, so at
// most one call per flag waits at a time. A call dropped by UiBridgeClose leaves its flag set,
// since the flag's owner may be gone by then. On the UI thread itself the callback runs
// directly; without an open bridge nothing runs.
template <typename T>
void UiBridgePost(void (*callback)(T*), T* argument, std::atomic<std::uint8_t>* pending = nullptr) {
    if (callback == nullptr) return;
    UiBridgePostErased(&BridgeThunkFor<T>, reinterpret_cast<BridgeErasedCallback>(callback),
                       static_cast<void*>(argument), pending);
}
