// The program state for one jobs test: a sandbox with destination and temporary folders, the
// bridge served by the test's own thread (the UI thread), a list view that records what each
// row showed, and window hooks that record their calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CoreApp.h"
#include "common/Sandbox.h"
#include "convert/Encoder.h"
#include "entries/EntryList.h"
#include "entries/EntryListView.h"
#include "jobs/AppState.h"
#include "jobs/Shutdown.h"
#include "jobs/UiBridge.h"
#include "presets/Presets.h"
#include "support/ShellHooks.h"

// Remembers, per row, every distinct status text that a redraw of the row showed.
class RecordingView : public EntryListView {
public:
    explicit RecordingView(AppState& state) : state_(state) {}

    void lvdClearAll() override { count_ = 0; }
    void lvdSetCount(int count) override { count_ = count; }
    void lvdRedraw(int) override {}
    void lvdUpdate(int row) override {
        ++updates;
        VideoEntry* entry = EntryAt(state_.entryList.get(), row);
        if (entry == nullptr) return;
        char text[300] = "";
        StatusText(text, sizeof text, entry, state_.closing());
        auto& history = shown[row];
        if (history.empty() || history.back() != text) history.emplace_back(text);
        if (onUpdate) onUpdate(row, entry);
    }
    void lvdRemove(int) override {}
    void lvdGoto(int row) override { focused_ = row; }
    int lvdIndexFocused() override { return focused_; }
    void focusList() override {}
    void setBusyCursor(bool) override {}

    int count() const { return count_; }
    std::map<int, std::vector<std::string>> shown;
    int updates = 0;
    // Runs on the UI thread inside every row redraw, with the worker waiting for it.
    std::function<void(int row, VideoEntry* entry)> onUpdate;

private:
    AppState& state_;
    int count_ = 0;
    int focused_ = -1;
};

struct ShownMessage {
    int flags;
    std::string caption;
    std::string text;
};

class JobsTest : public ::testing::Test {
protected:
    JobsTest() : view(state) {}

    void SetUp() override {
        CoreApp();
        UiBridgeCreate();
        std::filesystem::create_directories(destFolder());
        std::filesystem::create_directories(tempFolder());
        SetDefaultSettings(&state.settings);
        StrCopyN(state.settings.destFolder, destFolder().c_str(), PathBufferSize);
        StrCopyN(state.settings.tempFolder, tempFolder().c_str(), PathBufferSize);
        state.settings.preset = FastPresetId();
        FindEncoderPath(state.encoderPath);
        state.entryList.reset(CreateEntryList());
        state.listLock.create();
        state.view = &view;
        state.window.showBusyAnimation = [this](bool on) { busy.push_back(on); };
        state.window.updateCommandStates = [this] {
            ++commandUpdates;
            if (onCommandUpdate) onCommandUpdate();
        };
        previousBackend_ = SetMessageBoxBackend(
            [this](int flags, const std::string& caption, const std::string& text) {
                messages.push_back({flags, caption, text});
                return static_cast<int>(IdOk);
            });
        scope_.emplace(state);
    }

    void TearDown() override {
        // Whatever a test left running ends before the state goes.
        state.appClosing.store(1);
        EndAllJobs();
        UiBridgeClose();
        scope_.reset();
        SetMessageBoxBackend(previousBackend_);
    }

    // The MP3 preset: the quickest conversion of the table.
    static int FastPresetId() {
        for (int i = 0; i < PresetCount; ++i)
            if (std::string(PresetTable[i].extension) == "mp3") return PresetTable[i].id;
        return PresetTable[0].id;
    }

    std::string destFolder() const { return sandbox.path("Download"); }
    std::string tempFolder() const { return sandbox.path("Temp"); }

    VideoEntry* entry(int row) const { return EntryAt(state.entryList.get(), row); }
    int entryCount() const { return EntryCount(state.entryList.get()); }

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
    AppState state;
    RecordingView view;
    std::vector<bool> busy;
    int commandUpdates = 0;
    std::function<void()> onCommandUpdate;
    std::vector<ShownMessage> messages;

private:
    MessageBoxBackend previousBackend_;
    std::optional<AppStateScope> scope_;
};
