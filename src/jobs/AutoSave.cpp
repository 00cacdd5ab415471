#include "jobs/AutoSave.h"

#include <cstring>
#include <utility>

#include "store/EntryListFile.h"

AutoSave::AutoSave(const AppSettings* settings, const char* settingsPath, const EntryList* list,
                   const char* entryListPath, const AppSettings* stored)
    : settings_(settings), settingsPath_(settingsPath), list_(list),
      entryListPath_(entryListPath), savedSettings_(stored != nullptr ? *stored : *settings),
      savedChanges_(list->changes), writer_([this] { writeLoop(); }) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { look(); });
    timer_.start(AutoSaveIntervalMs);
}

AutoSave::~AutoSave() {
    stop();
}

void AutoSave::saveSoon() {
    // Differs from every real record in at least one byte, so the next look copies.
    std::memset(&savedSettings_, 0xFF, sizeof savedSettings_);
    savedChanges_ = list_->changes - 1;
}

void AutoSave::look() {
    if (stopped_) return;
    bool settingsWaiting = false;
    bool listWaiting = false;
    {
        std::lock_guard guard(mutex_);
        settingsWaiting = pendingSettings_ != nullptr;
        listWaiting = pendingList_ != nullptr;
    }
    // A copy the writer has not taken yet is left to it; what changed since is copied at a
    // later look, so no copy is made only to be thrown away.
    std::unique_ptr<AppSettings> settings;
    OwnedEntryList list;
    if (!settingsWaiting &&
        (settingsFailed_.exchange(false) ||
         std::memcmp(&savedSettings_, settings_, sizeof savedSettings_) != 0)) {
        savedSettings_ = *settings_;
        settings = std::make_unique<AppSettings>(*settings_);
    }
    if (!listWaiting && (listFailed_.exchange(false) || savedChanges_ != list_->changes)) {
        savedChanges_ = list_->changes;
        list.reset(CopyEntryListForSave(list_));
    }
    if (!settings && !list) return;
    {
        std::lock_guard guard(mutex_);
        if (settings) pendingSettings_ = std::move(settings);
        if (list) pendingList_ = std::move(list);
    }
    wake_.notify_one();
}

void AutoSave::stop() {
    if (stopped_) return;
    stopped_ = true;
    timer_.stop();
    {
        std::lock_guard guard(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    writer_.join();
    pendingSettings_.reset();
    pendingList_.reset();
}

void AutoSave::writeLoop() {
    for (;;) {
        std::unique_ptr<AppSettings> settings;
        OwnedEntryList list;
        {
            std::unique_lock guard(mutex_);
            wake_.wait(guard, [this] { return ending_ || pendingSettings_ || pendingList_; });
            if (ending_) return;
            settings = std::move(pendingSettings_);
            list = std::move(pendingList_);
        }
        if (settings && SaveSettings(settings.get(), settingsPath_) == 0)
            settingsFailed_.store(true);
        if (list && SaveEntryList(list.get(), entryListPath_) == 0) listFailed_.store(true);
    }
}
