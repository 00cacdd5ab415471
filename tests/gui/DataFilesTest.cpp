// The main window and its two data files beyond the first load and the last save: saves soon
// after each change, no leftovers of a killed run, and a file that did not load whole.
#include <QAction>
#include <QApplication>
#include <QComboBox>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "app/TipDialog.h"
#include "presets/Presets.h"

namespace {

// The bridge, the timers and the jobs' callbacks all need the event loop while a test waits.
bool WaitServing(const std::function<bool()>& condition,
                 std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    return WaitFor(condition, deadline,
                   [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
}

} // namespace

class DataFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void anAddedEntryReachesTheFileWithoutAShutdown();
    void aDeletedEntryLeavesTheFileSoon();
    void settingsChangesReachTheFileWithoutAShutdown();
    void leftoversOfAKilledRunAreRemovedAtStart();
    void aDamagedListIsKeptAsideAndTheUserToldOnce();
    void aDamagedSettingsFileIsKeptAsideAndTheUserToldOnce();

private:
    std::unique_ptr<ShellRecorder> shell_;
};

void DataFilesTest::initTestCase() {
    qputenv("http_proxy", "http://127.0.0.1:9");
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
}

void DataFilesTest::init() {
    shell_ = std::make_unique<ShellRecorder>();
}

void DataFilesTest::cleanup() {
    shell_.reset();
}

void DataFilesTest::anAddedEntryReachesTheFileWithoutAShutdown() {
    ProgramFolders folders;
    folders.writeSettings();
    folders.writeEntries({{"http://www.youtube.com/watch?v=old"}});
    auto window = StartMainWindow(folders);
    // A local file that is no media: its job ends at once with Conversion Error.
    const std::string source = folders.path("not-media.wav");
    std::ofstream(source) << "not media";
    window->AddLocalFile(source.c_str());
    QCOMPARE(window->LVBook->lvdGetCount(), 2);
    QVERIFY(WaitServing([&] {
        const auto stored = folders.readEntries();
        return stored.size() == 2 && stored[1].source == source &&
               stored[1].status == StatusConversionError;
    }));
    // The window is still open: no shutdown wrote this.
    QVERIFY(window->isVisible());
}

void DataFilesTest::aDeletedEntryLeavesTheFileSoon() {
    ProgramFolders folders;
    folders.writeSettings();
    folders.writeEntries({{"http://www.youtube.com/watch?v=a"}, {"http://www.youtube.com/watch?v=b"}});
    auto window = StartMainWindow(folders);
    window->LVBook->lvdGoto(0);
    window->DeleteEntry1Click();
    QVERIFY(WaitServing([&] {
        const auto stored = folders.readEntries();
        return stored.size() == 1 && stored[0].source == "http://www.youtube.com/watch?v=b";
    }));
}

void DataFilesTest::settingsChangesReachTheFileWithoutAShutdown() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    window->ViewToolbar1->trigger();
    QVERIFY(WaitServing([&] { return folders.readSettings().showToolbar == 0; }));
    window->CBVideoFor->setCurrentIndex(5);
    emit window->CBVideoFor->activated(5);
    QVERIFY(WaitServing([&] { return folders.readSettings().preset == PresetTable[5].id; }));
}

void DataFilesTest::leftoversOfAKilledRunAreRemovedAtStart() {
    ProgramFolders folders;
    folders.writeSettings();
    folders.writeEntries({{"http://www.youtube.com/watch?v=a"}});
    std::filesystem::create_directories(folders.dataFile("Temp"));
    const std::string list = folders.dataFile(EntryListFileName);
    const std::string settings = folders.dataFile(SettingsFileName);
    // What saves and downloads killed midway leave, and files of the same folders that only
    // look alike.
    const std::vector<std::string> leftovers = {
        list + ".a1B2c3", settings + ".Zz9yX8", folders.dataFile("Temp/flvAb12Cd.tmp"),
        folders.dataFile("Temp/htm0a1b2c.tmp")};
    const std::vector<std::string> others = {
        list + ".damaged", list + ".a1B2c", settings + ".a1B2c3d", folders.dataFile("notes.txt"),
        folders.dataFile("Temp/flvAb12Cd.tmp.part"), folders.dataFile("Temp/flv.tmp"),
        folders.dataFile("Temp/video.flv"), folders.dataFile("Temp/mp3Ab12Cd.tmp")};
    for (const auto& path : leftovers) std::ofstream(path) << "left";
    for (const auto& path : others) std::ofstream(path) << "keep";

    auto window = StartMainWindow(folders);
    for (const auto& path : leftovers) QVERIFY2(!std::filesystem::exists(path), path.c_str());
    for (const auto& path : others) QVERIFY2(std::filesystem::exists(path), path.c_str());
    QCOMPARE(folders.readEntries().size(), size_t{1});
    QVERIFY(shell_->boxes.empty());
}

void DataFilesTest::aDamagedListIsKeptAsideAndTheUserToldOnce() {
    // The count claims three records, or only one; the file holds two either way, and both
    // come back.
    for (const char count : {3, 1}) {
        ProgramFolders folders;
        folders.writeSettings();
        folders.writeEntries(
            {{"http://www.youtube.com/watch?v=a"}, {"http://www.youtube.com/watch?v=b"}});
        const std::string list = folders.dataFile(EntryListFileName);
        std::string bytes = Sandbox::read(list);
        bytes[16] = count;
        std::ofstream(list, std::ios::binary | std::ios::trunc) << bytes;

        shell_->boxes.clear();
        auto window = StartMainWindow(folders);
        QCOMPARE(EntryCount(window->state().entryList.get()), 2);
        QCOMPARE(shell_->boxes.size(), size_t{1});
        char expected[1024];
        std::snprintf(expected, sizeof expected, DamagedListMessage, (list + ".damaged").c_str());
        QCOMPARE(shell_->boxes[0].text, std::string(expected));
        QCOMPARE(Sandbox::read(list + ".damaged"), bytes);
        // A whole file replaces the damaged one soon, so the next start has nothing to tell.
        QVERIFY(WaitServing([&] { return Sandbox::read(list) != bytes; }));
        window.reset();
        const auto stored = folders.readEntries();
        QCOMPARE(stored.size(), size_t{2});
        QCOMPARE(stored[1].source, std::string("http://www.youtube.com/watch?v=b"));

        shell_->boxes.clear();
        window = StartMainWindow(folders);
        QVERIFY(shell_->boxes.empty());
        QCOMPARE(Sandbox::read(list + ".damaged"), bytes);
        QVERIFY(!std::filesystem::exists(list + ".damaged-2"));
    }
}

void DataFilesTest::aDamagedSettingsFileIsKeptAsideAndTheUserToldOnce() {
    ProgramFolders folders;
    folders.writeSettings([](AppSettings& settings) { settings.showUrlEntry = 0; });
    const std::string path = folders.dataFile(SettingsFileName);
    // Cut inside lastUpdateCheckDay: signature, reserved block, three folders, preset, three
    // flags, then two of the day's four bytes.
    const AppSettings written = folders.readSettings();
    const std::size_t dayStart = 15 + 100 + 3 * 2 + std::strlen(written.destFolder) +
                                 std::strlen(written.tempFolder) +
                                 std::strlen(written.localFolder) + 2 + 3;
    const std::string bytes = Sandbox::read(path).substr(0, dayStart + 2);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    // The fields after the cut keep their defaults, so the Tip of the Day opens.
    WhenModalOpens<TFTip>([](TFTip* tip) { tip->reject(); });
    auto window = StartMainWindow(folders);
    QVERIFY(!window->PanelURLEntry->isVisible()); // what was read before the cut is used
    QCOMPARE(shell_->boxes.size(), size_t{1});
    char expected[1024];
    std::snprintf(expected, sizeof expected, DamagedSettingsMessage, (path + ".damaged").c_str());
    QCOMPARE(shell_->boxes[0].text, std::string(expected));
    QCOMPARE(Sandbox::read(path + ".damaged"), bytes);
    // A whole file replaces the damaged one soon, so the next start has nothing to tell.
    QVERIFY(WaitServing([&] {
        AppSettings settings{};
        LoadOutcome outcome = LoadOutcome::NoFile;
        LoadSettings(&settings, path.c_str(), &outcome);
        return outcome == LoadOutcome::Whole && settings.showUrlEntry == 0;
    }));
    QCOMPARE(shell_->boxes.size(), size_t{1});
}

QTEST_MAIN(DataFilesTest)
#include "DataFilesTest.moc"
