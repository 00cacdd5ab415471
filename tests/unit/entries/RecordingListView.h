// A stand-in for the main window's list view that records what the entry list asks of it, and
// a message box backend that records each box and answers as told.
#pragma once

#include <string>
#include <vector>

#include "entries/EntryListView.h"
#include "support/ShellHooks.h"

class RecordingListView : public EntryListView {
public:
    void lvdClearAll() override { calls.push_back("clear"); }
    void lvdSetCount(int count) override {
        rowCount = count;
        calls.push_back("count " + std::to_string(count));
    }
    void lvdRedraw(int count) override { calls.push_back("redraw " + std::to_string(count)); }
    void lvdUpdate(int row) override { calls.push_back("update " + std::to_string(row)); }
    void lvdRemove(int row) override {
        --rowCount;
        if (focused == row) focused = -1;
        calls.push_back("remove " + std::to_string(row));
    }
    void lvdGoto(int row) override {
        focused = row;
        calls.push_back("goto " + std::to_string(row));
    }
    int lvdIndexFocused() override { return focused; }
    void focusList() override { calls.push_back("focus"); }
    void setBusyCursor(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }

    int rowCount = 0;
    int focused = -1;
    std::vector<std::string> calls;
};

struct ShownBox {
    int flags;
    std::string caption;
    std::string text;
};

// Installs itself as the message box backend for its lifetime.
class RecordingMessageBox {
public:
    explicit RecordingMessageBox(int answer = IdOk) : answer(answer) {
        previous_ = SetMessageBoxBackend(
            [this](int flags, const std::string& caption, const std::string& text) {
                shown.push_back({flags, caption, text});
                return this->answer;
            });
    }
    ~RecordingMessageBox() { SetMessageBoxBackend(std::move(previous_)); }
    RecordingMessageBox(const RecordingMessageBox&) = delete;
    RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

    int answer;
    std::vector<ShownBox> shown;

private:
    MessageBoxBackend previous_;
};
