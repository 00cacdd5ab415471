// Waits for a condition instead of sleeping a guessed time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Between checks it calls serve, for example one pass of an event loop, or else sleeps 2 ms.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds deadline = std::chrono::seconds(30),
                    const std::function<void()>& serve = {}) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        // A last check at the deadline counts a condition that came true during the final wait.
        if (std::chrono::steady_clock::now() >= end) return condition();
        if (serve) serve();
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
