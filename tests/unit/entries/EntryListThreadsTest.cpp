#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "RecordingDisplay.h"
#include "common/WaitFor.h"
#include "entries/EntryList.h"
#include "entries/EntryListSnapshot.h"
#include "entries/ListLock.h"

namespace {

// A worker replaces its entry's title and output path while the UI thread draws the row.
TEST(EntryTextsAcrossThreads, RowsNeverSeeAReleasedOrTornText) {
    OwnedVideoEntry entry(NewVideoEntry("http://www.youtube.com/watch?v=abc"));
    entry->preset = 1;
    const std::string first(200, 'a');
    const std::string second(40, 'b');
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 20000; ++i) {
            SetEntryTitle(entry.get(), (i % 2 ? first : second).c_str());
            SetEntryOutputPath(entry.get(), (i % 2 ? second : first).c_str());
            SetEntryReason(entry.get(), (i % 2 ? first : second).c_str());
            entry->status = static_cast<std::int16_t>(i % 9);
        }
        done = true;
    });
    int draws = 0;
    while (!done || draws == 0) {
        char name[300];
        EntryCellText(entry.get(), ColumnName, name, sizeof name, false);
        const std::string text = name;
        if (text != "NoName" && text != first + " (.avi)" && text != second + " (.avi)") {
            ADD_FAILURE() << "torn title: " << text;
            break;
        }
        char path[300];
        CopyEntryOutputPath(entry.get(), path, sizeof path);
        if (path[0] != '\0' && path != first && path != second) {
            ADD_FAILURE() << "torn path: " << path;
            break;
        }
        char reason[400];
        CopyEntryReason(entry.get(), reason, sizeof reason);
        if (reason[0] != '\0' && reason != first && reason != second) {
            ADD_FAILURE() << "torn reason: " << reason;
            break;
        }
        char status[64];
        EntryCellText(entry.get(), ColumnStatus, status, sizeof status, false);
        ++draws;
    }
    worker.join();
}

// The auto-save takes its snapshot on the UI thread while workers replace titles and paths.
TEST(EntryTextsAcrossThreads, ASnapshotNeverHoldsATornText) {
    OwnedEntryList list(CreateEntryList());
    for (int i = 0; i < 3; ++i) PtrList_Add(list->entries, NewVideoEntry("source"));
    const std::string first(200, 'a');
    const std::string second(40, 'b');
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 20000; ++i) {
            VideoEntry* entry = EntryAt(list.get(), i % 3);
            SetEntryTitle(entry, (i % 2 ? first : second).c_str());
            SetEntryOutputPath(entry, (i % 2 ? second : first).c_str());
        }
        done = true;
    });
    EntryListSnapshot snapshot;
    int snapshots = 0;
    const auto whole = [&](const std::string& text) {
        return text.empty() || text == first || text == second;
    };
    bool torn = false;
    while (!torn && (!done || snapshots == 0)) {
        TakeEntryListSnapshot(list.get(), &snapshot);
        for (const EntryListSnapshot::Entry& entry : snapshot.entries) {
            const char* texts = snapshot.texts.c_str();
            torn = torn || !whole(texts + entry.title) || !whole(texts + entry.outputPath) ||
                   std::string(texts + entry.source) != "source";
        }
        EXPECT_EQ(3u, snapshot.entries.size());
        ++snapshots;
    }
    worker.join();
    EXPECT_FALSE(torn);
}

// Workers read the list only under the lock (choosing an output name); appends and drops at the
// cap change it under the same lock.
TEST(EntryListAcrossThreads, AppendsAtTheCapWhileAWorkerScansUnderTheLock) {
    OwnedEntryList list(CreateEntryList());
    RecordingDisplay display;
    ListLock lock;
    lock.create();
    for (int i = 0; i < MaxEntries - 50; ++i) {
        VideoEntry* entry = NewVideoEntry("old");
        entry->status = StatusOk;
        PtrList_Add(list->entries, entry);
    }
    std::atomic<bool> done{false};
    std::atomic<long> scans{0};
    std::thread worker([&] {
        while (!done) {
            {
                auto guard = lock.acquire();
                long outputs = 0;
                for (int i = 0; i < EntryCount(list.get()); ++i)
                    outputs += EntryHasOutputPath(EntryAt(list.get(), i)) ? 1 : 0;
                scans += 1 + outputs;
            }
            // A mutex is no queue: without a pause between scans the worker takes it back before
            // a waiting append wakes up (a yield is not enough on an idle machine).
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // The worker is scanning before the appends begin.
    ASSERT_TRUE(WaitFor([&] { return scans.load() > 0; }));
    for (int i = 0; i < 200; ++i) {
        VideoEntry* entry = NewVideoEntry("new");
        entry->status = StatusOk;
        const int row = AppendEntry(list.get(), &display, &lock, entry);
        ASSERT_EQ(std::min(MaxEntries - 50 + i, MaxEntries - 1), row);
        ASSERT_EQ(entry, EntryAt(list.get(), row));
    }
    done = true;
    worker.join();
    EXPECT_EQ(MaxEntries, EntryCount(list.get()));
    EXPECT_EQ(MaxEntries, display.rowCount);
}

} // namespace
