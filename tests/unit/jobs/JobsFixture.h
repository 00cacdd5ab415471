// The context of one jobs test: a sandbox with destination and temporary folders, the bridge
// served by the test's own thread (the UI thread), a display that records what each row showed,
// and events that record what the jobs told.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CoreApp.h"
#include "common/Sandbox.h"
#include "convert/Encoder.h"
#include "entries/EntryList.h"
#include "entries/EntryListDisplay.h"
#include "jobs/JobContext.h"
#include "jobs/JobEvents.h"
#include "jobs/Shutdown.h"
#include "jobs/UiBridge.h"
#include "presets/Presets.h"

// Remembers, per row, every distinct status text that a redraw of the row showed.
class RecordingDisplay : public EntryListDisplay {
public:
    explicit RecordingDisplay(JobContext& context) : context_(context) {}

    void showAllRows(int count) override { count_ = count; }
    void showRowChanged(int row) override {
        ++updates;
        VideoEntry* entry = EntryAt(context_.entryList.get(), row);
        if (entry == nullptr) return;
        char text[300] = "";
        StatusText(text, sizeof text, entry, context_.closing());
        auto& history = shown[row];
        if (history.empty() || history.back() != text) history.emplace_back(text);
        if (onUpdate) onUpdate(row, entry);
    }
    void showRowRemoved(int row) override {
        --count_;
        removed.push_back(row);
    }

    int count() const { return count_; }
    std::map<int, std::vector<std::string>> shown;
    int updates = 0;
    std::vector<int> removed;
    // Runs on the UI thread inside every row redraw, with the worker waiting for it.
    std::function<void(int row, VideoEntry* entry)> onUpdate;

private:
    JobContext& context_;
    int count_ = 0;
};

// Everything the jobs told, in order.
class RecordingEvents : public JobEvents {
public:
    void workBusy(bool on) override { busy.push_back(on); }
    void entryEnded(const VideoEntry* entry) override {
        ended.push_back(entry);
        if (onEntryEnded) onEntryEnded(entry);
    }
    void encoderMissing() override { ++encoderMissingTold; }
    // What the list file would hold of the entries at each save asked for: output and status.
    ListSaveTicket saveEntryList() override {
        if (list != nullptr)
            for (int i = 0; i < EntryCount(list); ++i) {
                char output[1024];
                CopyEntryOutputPath(EntryAt(list, i), output, sizeof output);
                listSaves.push_back({i, output, EntryAt(list, i)->status.load()});
            }
        return {};
    }

    struct SavedEntry {
        int row;
        std::string output;
        int status;
        bool operator==(const SavedEntry&) const = default;
    };
    const EntryList* list = nullptr;
    std::vector<SavedEntry> listSaves;
    std::vector<bool> busy;
    std::vector<const VideoEntry*> ended;
    // Runs on the UI thread as each entry's job ends.
    std::function<void(const VideoEntry*)> onEntryEnded;
    int encoderMissingTold = 0;
};

class JobsTest : public ::testing::Test {
protected:
    JobsTest() : display(context) {}

    void SetUp() override {
        CoreApp();
        UiBridgeCreate();
        std::filesystem::create_directories(destFolder());
        std::filesystem::create_directories(tempFolder());
        SetDefaultSettings(&context.settings);
        StrCopyN(context.settings.destFolder, destFolder().c_str(), PathBufferSize);
        StrCopyN(context.settings.tempFolder, tempFolder().c_str(), PathBufferSize);
        context.settings.preset = FastPresetId();
        FindEncoderPath(context.encoderPath);
        context.entryList.reset(CreateEntryList());
        context.listLock.create();
        context.display = &display;
        context.events = &events;
        events.list = context.entryList.get();
    }

    void TearDown() override {
        // Whatever a test left running ends before the context goes.
        context.appClosing.store(1);
        EndAllJobs(context);
        UiBridgeClose();
    }

    // The MP3 preset: the quickest conversion of the table.
    static int FastPresetId() {
        for (int i = 0; i < PresetCount; ++i)
            if (std::string(PresetTable[i].extension) == "mp3") return PresetTable[i].id;
        return PresetTable[0].id;
    }

    std::string destFolder() const { return sandbox.path("Download"); }
    std::string tempFolder() const { return sandbox.path("Temp"); }

    VideoEntry* entry(int row) const { return EntryAt(context.entryList.get(), row); }
    int entryCount() const { return EntryCount(context.entryList.get()); }

    bool WaitUntilIdle(int row, std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
        return WaitServing([&] { return !WorkerActive(entry(row)->worker); }, deadline);
    }
    bool WaitUntilAllIdle(std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
        return WaitServing(
            [&] {
                for (int i = 0; i < entryCount(); ++i)
                    if (WorkerActive(entry(i)->worker)) return false;
                return true;
            },
            deadline);
    }

    static std::string Title(const VideoEntry* e) {
        char text[300];
        CopyEntryTitle(e, text, sizeof text);
        return text;
    }
    static std::string Reason(const VideoEntry* e) {
        char text[400];
        CopyEntryReason(e, text, sizeof text);
        return text;
    }
    static std::string OutputPath(const VideoEntry* e) {
        char text[300];
        CopyEntryOutputPath(e, text, sizeof text);
        return text;
    }
    static std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder))
            names.push_back(item.path().filename().string());
        return names;
    }
    // ffprobe reads the file as media with at least one stream.
    static bool IsMediaFile(const std::string& path) {
        int exitCode = -1;
        return RunHiddenAndWait({"ffprobe", "-v", "error", "-show_streams", path}, &exitCode) &&
               exitCode == 0 && FileSizeOf(path.c_str()) > 0;
    }

    Sandbox sandbox;
    JobContext context;
    RecordingDisplay display;
    RecordingEvents events;
};
