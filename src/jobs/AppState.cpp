/*
 * Keeps the one installed AppState in an atomic pointer: AppStateScope sets and clears it, App()
 * returns it and aborts when none is installed, HasApp() only tests for it.
 */
#include "jobs/AppState.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<AppState*> g_state{nullptr};
}

AppState& App() {
    AppState* state = g_state.load(std::memory_order_acquire);
    if (state == nullptr) {
        std::fputs("no program state installed\n", stderr);
        std::abort();
    }
    return *state;
}

bool HasApp() {
    return g_state.load(std::memory_order_acquire) != nullptr;
}

AppStateScope::AppStateScope(AppState& state) {
    AppState* expected = nullptr;
    // Succeeds only while nothing is installed, so a second scope aborts instead of replacing the
    // first.
    if (!g_state.compare_exchange_strong(expected, &state, std::memory_order_acq_rel)) {
        std::fputs("program state scopes do not nest\n", stderr);
        std::abort();
    }
}

AppStateScope::~AppStateScope() {
    g_state.store(nullptr, std::memory_order_release);
}
