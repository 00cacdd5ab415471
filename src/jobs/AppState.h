// The program-wide state in one place: settings, the entry list, the lock, the closing flag, the
// data paths and what the jobs need of the main window. The main window owns one for its whole
// life and installs it with an AppStateScope; a test does the same around each case. The jobs'
// callbacks have fixed signatures, so they reach the state through App().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "entries/EntryList.h"
#include "entries/ListLock.h"
#include "jobs/JobQueue.h"
#include "site/Http.h"
#include "store/Settings.h"
#include "support/Strings.h"

class EntryListView;

// Installed by the main window; each may stay empty (a test without a window).
struct WindowHooks {
    // Starts and shows, or stops and hides, the busy animation.
    std::function<void(bool on)> showBusyAnimation;
    // Brings the enabled state of Stop, Resume, Delete and Play up to date for the focused row.
    std::function<void()> updateCommandStates;
    // An entry's job has ended (its status is final).
    std::function<void(const VideoEntry* entry)> entryEnded;
};

struct AppState {
    AppSettings settings{};
    // Freed only once no worker runs (see Shutdown.h).
    OwnedEntryList entryList;
    ListLock listLock;
    // The slots for transfers and conversions; the window sets its limits from the settings.
    JobQueue queue;
    // Set as the main window's destruction begins; from then on no callback touches a window or
    // an entry.
    std::atomic<std::uint8_t> appClosing{0};
    char encoderPath[ProgramPathBufferSize]{};
    // The extractor for today's pages; empty when none was found.
    char extractorPath[ProgramPathBufferSize]{};
    char settingsPath[ProgramPathBufferSize]{};
    char entryListPath[ProgramPathBufferSize]{};
    // The list view that shows the entries; its focused row is the one Stop and Resume act on.
    EntryListView* view = nullptr;
    WindowHooks window;
    // The user has been told that the encoder cannot be started (once is enough).
    std::atomic<std::uint8_t> encoderMissingTold{0};
    // How long a transfer may receive nothing before it fails.
    long transferStallMs = HttpStallLimitMs;

    bool closing() const { return appClosing.load(std::memory_order_acquire) != 0; }
};

// The installed state. Only valid inside an AppStateScope.
AppState& App();
bool HasApp();

// Installs the state for its lifetime; scopes do not nest. The owner ends every worker (see
// Shutdown.h) before the scope and the state go.
class AppStateScope {
public:
    explicit AppStateScope(AppState& state);
    ~AppStateScope();
    AppStateScope(const AppStateScope&) = delete;
    AppStateScope& operator=(const AppStateScope&) = delete;
};
