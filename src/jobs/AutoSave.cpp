#include "jobs/AutoSave.h"

#include <cstring>
#include <utility>

#include "store/EntryExtrasFile.h"

namespace {

// Room for the list to grow by a quarter before a look has to take fresh memory.
std::size_t WithHeadroom(std::size_t size) {
    return size + size / 4 + 64;
}

void MakeRoom(EntryListSnapshot* snapshot, std::size_t entries, std::size_t textBytes) {
    PrepareEntryListSnapshot(snapshot, WithHeadroom(entries), WithHeadroom(textBytes));
}

} // namespace

AutoSave::AutoSave(const AppSettings* settings, const char* settingsPath, const EntryList* list,
                   const char* entryListPath, const AppSettings* stored)
    : settings_(settings), settingsPath_(settingsPath), list_(list), entryListPath_(entryListPath),
      savedSettings_(stored != nullptr ? *stored : *settings), savedChanges_(list->changes),
      firstEntries_(static_cast<std::size_t>(EntryCount(list))),
      firstTextBytes_(EntryListTextBytes(list)), saves_(std::make_shared<ListSaves>(list->changes)),
      writer_([this] { writeLoop(); }) {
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

ListSaveTicket AutoSave::saveListNow() {
    look();
    return ListSaveTicket{saves_, list_->changes};
}

void AutoSave::look() {
    if (stopped_) return;
    bool settingsWaiting = false;
    std::unique_ptr<EntryListSnapshot> spare;
    {
        std::lock_guard guard(mutex_);
        settingsWaiting = pendingSettings_ != nullptr;
        spare = std::move(spareList_);
    }
    // A copy the writer has not taken yet is left to it; what changed since is copied at a
    // later look, so no copy is made only to be thrown away.
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<EntryListSnapshot> list;
    if (!settingsWaiting &&
        (settingsFailed_.exchange(false) ||
         std::memcmp(&savedSettings_, settings_, sizeof savedSettings_) != 0)) {
        savedSettings_ = *settings_;
        settings = std::make_unique<AppSettings>(*settings_);
    }
    // Without the spare, the last snapshot still waits for the writer or is being turned into
    // entries; the list is copied at a later look rather than into fresh memory now.
    if (spare && (listFailed_.load() || savedChanges_ != list_->changes)) {
        listFailed_.store(false);
        savedChanges_ = list_->changes;
        TakeEntryListSnapshot(list_, spare.get());
        list = std::move(spare);
    }
    const bool due = settings || list;
    {
        std::lock_guard guard(mutex_);
        if (settings) pendingSettings_ = std::move(settings);
        if (list) {
            pendingList_ = std::move(list);
            pendingListChanges_ = savedChanges_;
        }
        if (spare) spareList_ = std::move(spare);
    }
    if (due) wake_.notify_one();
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
    saves_->end();
    pendingSettings_.reset();
    pendingList_.reset();
}

void AutoSave::writeLoop() {
    // The one snapshot that goes round: filled by a look, emptied here, handed back.
    auto first = std::make_unique<EntryListSnapshot>();
    MakeRoom(first.get(), firstEntries_, firstTextBytes_);
    {
        std::lock_guard guard(mutex_);
        spareList_ = std::move(first);
    }
    for (;;) {
        std::unique_ptr<AppSettings> settings;
        std::unique_ptr<EntryListSnapshot> list;
        std::uint32_t listChanges = 0;
        {
            std::unique_lock guard(mutex_);
            wake_.wait(guard, [this] { return ending_ || pendingSettings_ || pendingList_; });
            if (ending_) return;
            settings = std::move(pendingSettings_);
            list = std::move(pendingList_);
            listChanges = pendingListChanges_;
        }
        if (settings && SaveSettings(settings.get(), settingsPath_) == 0)
            settingsFailed_.store(true);
        if (list) {
            const OwnedEntryList entries(EntryListFromSnapshot(*list));
            MakeRoom(list.get(), list->entries.size(), list->texts.size());
            {
                std::lock_guard guard(mutex_);
                spareList_ = std::move(list);
            }
            bool listWritten = false;
            if (SaveEntryListAndExtras(entries.get(), entryListPath_, &listWritten) == 0)
                listFailed_.store(true);
            if (listWritten) saves_->written(listChanges);
        }
    }
}
