// Saving the entry list and the settings soon after they change, so that a crash or a kill loses
// at most the last moment of work.
#pragma once

#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "entries/EntryList.h"
#include "entries/EntryListSnapshot.h"
#include "jobs/ListSaves.h"
#include "store/Settings.h"

// How often the UI thread looks for changes; a change reaches its file within about this time
// plus one write.
inline constexpr int AutoSaveIntervalMs = 400;

// Lives on the UI thread. Every interval it compares the settings with those last saved and the
// entry list's change count with the one last saved; what changed is copied there (the copy is
// the only work the UI thread does: a snapshot in a few flat buffers) and written by a thread of
// its own, atomically as every save (the list's companion right after the list). A save that failed is tried again at the next look.
class AutoSave {
public:
    // settings, list and both paths belong to the program state and outlive this object. The
    // list file is taken as holding the list as it is now; the settings file as holding stored
    // (nullptr: the settings as they are now).
    AutoSave(const AppSettings* settings, const char* settingsPath, const EntryList* list,
             const char* entryListPath, const AppSettings* stored = nullptr);
    ~AutoSave();
    AutoSave(const AutoSave&) = delete;
    AutoSave& operator=(const AutoSave&) = delete;

    // UI thread: marks both files due at the next look (for instance to replace a damaged one).
    void saveSoon();
    // UI thread: looks now (the timer does this every interval).
    void look();
    // UI thread: looks now and returns what to wait for until the list file holds the list as
    // it is now (the caller has counted its change in the list).
    ListSaveTicket saveListNow();
    // UI thread: stops looking and waits for a write in progress; what was not written yet is
    // dropped (the caller saves itself afterwards). Nothing is written after it returns.
    void stop();

private:
    void writeLoop();

    const AppSettings* settings_;
    const char* settingsPath_;
    const EntryList* list_;
    const char* entryListPath_;
    QTimer timer_;

    // UI thread only.
    AppSettings savedSettings_{};
    std::uint32_t savedChanges_ = 0;
    bool stopped_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_: the copies waiting for the writer, and the end of the writer.
    std::unique_ptr<AppSettings> pendingSettings_;
    std::unique_ptr<EntryListSnapshot> pendingList_;
    // The list's change number that pendingList_ holds.
    std::uint32_t pendingListChanges_ = 0;
    // The snapshot, when neither a look nor the writer holds it: the writer has made room in
    // it for the next look to fill, so the UI thread copies into memory already in use and
    // never waits for fresh pages. There is only one; a look that finds none copies later.
    std::unique_ptr<EntryListSnapshot> spareList_;
    // The room the first spare gets, measured on the UI thread at construction.
    std::size_t firstEntries_ = 0;
    std::size_t firstTextBytes_ = 0;
    bool ending_ = false;
    // Set by the writer when a write failed, so that the next look copies again.
    std::atomic<bool> settingsFailed_{false};
    std::atomic<bool> listFailed_{false};
    // Told of every list written, for those who wait for one.
    std::shared_ptr<ListSaves> saves_;
    std::thread writer_;
};
