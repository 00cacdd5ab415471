// Starting the real main window on folders of its own, with recorders in place of the message
// box and the browser, and files written the way the program writes them.
#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ShellHooks.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "site/UpdateCheck.h"
#include "store/EntryListFile.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/PtrList.h"

// Every message box and every opened address, answered as the test says.
class ShellRecorder {
public:
    struct Box {
        int flags;
        std::string caption;
        std::string text;
    };

    ShellRecorder() {
        oldBox_ = SetMessageBoxBackend(
            [this](int flags, const std::string& caption, const std::string& text) {
                boxes.push_back({flags, caption, text});
                if (onBox) onBox(boxes.back());
                return answer;
            });
        oldUrl_ = SetOpenUrlBackend([this](const std::string& address) {
            opened.push_back(address);
            return openResult;
        });
    }
    ~ShellRecorder() {
        SetMessageBoxBackend(std::move(oldBox_));
        SetOpenUrlBackend(std::move(oldUrl_));
    }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<Box> boxes;
    std::vector<std::string> opened;
    int answer = IdOk;
    int openResult = 1;
    std::function<void(const Box&)> onBox;

private:
    MessageBoxBackend oldBox_;
    OpenUrlBackend oldUrl_;
};

// An entry as the entry-list file holds it.
struct StoredEntry {
    StoredEntry() = default;
    StoredEntry(std::string source_, std::int16_t sourceKind_ = SourceWatchPage,
                std::int16_t status_ = StatusOk, std::string title_ = {},
                std::string outputPath_ = {}, std::int16_t preset_ = 1)
        : source(std::move(source_)), sourceKind(sourceKind_), status(status_),
          title(std::move(title_)), outputPath(std::move(outputPath_)), preset(preset_) {}

    std::string source;
    std::int16_t sourceKind = SourceWatchPage;
    std::int16_t status = StatusOk;
    std::string title;
    std::string outputPath;
    std::int16_t preset = 1;
};

// The program folder (with its help) and the data folder of one test's program.
class ProgramFolders {
public:
    ProgramFolders() {
        std::filesystem::create_directories(box_.path("program/help"));
        std::filesystem::create_directories(box_.path("data"));
        box_.write("program/help/index.html", "<html><body>Contents</body></html>");
    }

    std::string program() const { return box_.path("program"); }
    std::string data() const { return box_.path("data"); }
    std::string dataFile(const std::string& name) const { return data() + "/" + name; }
    std::string path(const std::string& name) const { return box_.path(name); }
    MainWindowSetup setup() const { return MainWindowSetup{program(), data(), {}}; }

    // Settings as the program writes them: the defaults, without tips, with today's update
    // check already done and without the weekly extractor update unless the test changes that.
    void writeSettings(const std::function<void(AppSettings&)>& change = {}) const {
        AppSettings settings{};
        SetDefaultSettings(&settings);
        settings.showTips = 0;
        settings.lastUpdateCheckDay = TodayDayNumber();
        settings.updateExtractorWeekly = 0;
        if (change) change(settings);
        QVERIFY(SaveSettings(&settings, dataFile(SettingsFileName).c_str()) == 1);
    }
    AppSettings readSettings() const {
        AppSettings settings{};
        SetDefaultSettings(&settings);
        LoadSettings(&settings, dataFile(SettingsFileName).c_str());
        return settings;
    }

    void writeEntries(const std::vector<StoredEntry>& stored) const {
        OwnedEntryList list(CreateEntryList());
        for (const StoredEntry& item : stored) {
            VideoEntry* entry = NewVideoEntry(item.source.c_str());
            entry->sourceKind = item.sourceKind;
            entry->preset = item.preset;
            entry->status.store(item.status);
            if (!item.title.empty()) SetEntryTitle(entry, item.title.c_str());
            if (!item.outputPath.empty()) SetEntryOutputPath(entry, item.outputPath.c_str());
            PtrList_Add(list->entries, entry);
        }
        RenumberEntries(list.get());
        QVERIFY(SaveEntryList(list.get(), dataFile(EntryListFileName).c_str()) == 1);
    }
    std::vector<StoredEntry> readEntries() const {
        OwnedEntryList list(CreateEntryList());
        LoadEntryList(list.get(), dataFile(EntryListFileName).c_str());
        std::vector<StoredEntry> stored;
        for (int i = 0; i < EntryCount(list.get()); ++i) {
            const VideoEntry* entry = EntryAt(list.get(), i);
            StoredEntry item;
            item.source = entry->source;
            item.sourceKind = entry->sourceKind;
            item.status = entry->status.load();
            char text[2048];
            CopyEntryTitle(entry, text, sizeof text);
            item.title = text;
            CopyEntryOutputPath(entry, text, sizeof text);
            item.outputPath = text;
            item.preset = entry->preset;
            stored.push_back(item);
        }
        return stored;
    }

private:
    Sandbox box_;
};

// Creates, shows and first-activates the window; the caller destroys it (which shuts it down).
// destinationDefault stands for the installed program's videos folder; empty, the data folder's
// Download is the default.
inline std::unique_ptr<TFMain> StartMainWindow(const ProgramFolders& folders,
                                               const std::string& destinationDefault = {}) {
    MainWindowSetup setup = folders.setup();
    setup.destinationDefault = destinationDefault;
    auto window = std::make_unique<TFMain>(setup);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return window;
    WaitFor([&window] { return window->hasActivated(); }, std::chrono::seconds(10),
            [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
    QApplication::processEvents();
    return window;
}

// Closes the window as the user does (the close query runs) and reports whether it closed.
inline bool CloseMainWindow(TFMain& window) {
    window.close();
    QApplication::processEvents();
    return !window.isVisible();
}

inline QString CellText(TFMain& window, int row, int column) {
    return window.LVBook->model()->index(row, column).data().toString();
}

// The tooltip that the list shows when the pointer rests on a cell; empty when none shows.
inline QString ShownToolTip(TFMain& window, int row, int column) {
    // A tooltip goes away a moment after it is told to.
    QToolTip::hideText();
    WaitFor([] { return !QToolTip::isVisible(); }, std::chrono::seconds(10),
            [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
    const QPoint at =
        window.LVBook->visualRect(window.LVBook->model()->index(row, column)).center();
    QHelpEvent help(QEvent::ToolTip, at, window.LVBook->viewport()->mapToGlobal(at));
    QApplication::sendEvent(window.LVBook->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
