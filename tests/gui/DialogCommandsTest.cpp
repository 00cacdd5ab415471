// The dialogs as the main window's commands run them: what reaches the settings, the settings
// file and the entry list.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "app/AboutDialog.h"
#include "app/EntryDialog.h"
#include "app/OptionsDialog.h"
#include "app/TipDialog.h"
#include "jobs/ExtractorVersionJob.h"
#include "presets/Presets.h"
#include "site/Extractor.h"
#include "support/ChildProcess.h"

namespace {

// Folder fields are char arrays, so they are compared by content with strcmp. Fields not listed
// here are not compared.
bool SameSettings(const AppSettings& a, const AppSettings& b) {
    return std::strcmp(a.destFolder, b.destFolder) == 0 &&
           std::strcmp(a.tempFolder, b.tempFolder) == 0 &&
           std::strcmp(a.localFolder, b.localFolder) == 0 && a.preset == b.preset &&
           a.showToolbar == b.showToolbar && a.showUrlEntry == b.showUrlEntry &&
           a.showMainSettings == b.showMainSettings &&
           a.lastUpdateCheckDay == b.lastUpdateCheckDay && a.showTips == b.showTips;
}

// In the folder picker that the button opens: goes to folder and accepts it.
void PickFolder(QPushButton* button, const std::string& folder) {
    // The handler is registered before the click because the picker runs modally inside the click
    // and only returns once accepted.
    WhenModalOpens<QFileDialog>([folder](QFileDialog* picker) {
        picker->setDirectory(QString::fromStdString(folder));
        static_cast<QDialog*>(picker)->accept();
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

// One 10 ms slice of events, handed to WaitFor as what to do between polls.
void ServeEvents() {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

class DialogCommandsTest : public QObject {
    Q_OBJECT
private:
    // A fresh recorder for each test through init and cleanup. The message boxes the commands show
    // are counted in it.
    std::unique_ptr<ShellRecorder> shell_;

private slots:
    void init() { shell_ = std::make_unique<ShellRecorder>(); }
    void cleanup() { shell_.reset(); }

    void emptyAddressIsConfirmedAndRefusedByTheAddCommand() {
        ProgramFolders folders;
        folders.writeSettings();
        auto window = StartMainWindow(folders);
        QString shown = QStringLiteral("not opened");
        // The handler runs while the modal dialog is open, so by the time trigger returns, shown
        // and the click have happened.
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            shown = dialog->EdURL->text();
            QTest::mouseClick(dialog->BOk, Qt::LeftButton);
        });
        window->AddVideo1->trigger();
        QCOMPARE(shown, QString());
        // Pressing OK with the empty field gives exactly one message box, captioned with the
        // program's title, and adds no entry.
        QCOMPARE(shell_->boxes.size(), std::size_t{1});
        QCOMPARE(shell_->boxes[0].text, std::string("Invalid url entered!"));
        QCOMPARE(shell_->boxes[0].caption, std::string(AppTitle));
        QCOMPARE(window->LVBook->lvdGetCount(), 0);
    }

    void settingsCancelledAfterPickingFoldersChangesNothing() {
        ProgramFolders folders;
        folders.writeSettings();
        auto window = StartMainWindow(folders);
        // Taken after StartMainWindow, so it already includes any repair made at start-up.
        const AppSettings before = window->state().settings;
        // The start-up's repair of the empty folders reaches the file soon after the start; the
        // file as it is then is what Cancel must leave alone.
        QVERIFY(WaitFor([&] { return SameSettings(folders.readSettings(), before); },
                        std::chrono::seconds(20),
                        [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
        // The file's exact bytes, so that Cancel rewriting the same values would still be caught.
        const std::string fileBefore = Sandbox::read(folders.dataFile(SettingsFileName));
        const QString panelFolder = window->EdDir->text();
        const int panelFormat = window->CBVideoFor->currentIndex();
        std::filesystem::create_directories(folders.path("elsewhere"));
        const std::string elsewhere = folders.path("elsewhere");
        // Both folders and the preset are changed in the dialog before Cancel. None of these may
        // reach the settings, the file or the panel.
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            PickFolder(dialog->BSelectDir, elsewhere);
            PickFolder(dialog->BSelectTempDir, elsewhere);
            dialog->CBVideoFor->setCurrentIndex(PresetIndexById(90));
            QTest::mouseClick(dialog->BCancel, Qt::LeftButton);
        });
        window->Settings1->trigger();
        QVERIFY(SameSettings(window->state().settings, before));
        QCOMPARE(Sandbox::read(folders.dataFile(SettingsFileName)), fileBefore);
        QCOMPARE(window->EdDir->text(), panelFolder);
        QCOMPARE(window->CBVideoFor->currentIndex(), panelFormat);
    }

    void settingsConfirmedWithoutChangeStillWritesTheFile() {
        ProgramFolders folders;
        folders.writeSettings();
        auto window = StartMainWindow(folders);
        // With the file gone, accepting an unchanged dialog must create it again with the window's
        // current settings.
        std::filesystem::remove(folders.dataFile(SettingsFileName));
        WhenModalOpens<TFOptions>([](TFOptions* dialog) { dialog->accept(); });
        window->TBOptions->trigger();
        QVERIFY(std::filesystem::exists(folders.dataFile(SettingsFileName)));
        QVERIFY(SameSettings(folders.readSettings(), window->state().settings));
    }

    void settingsConfirmedAreSavedAtOnceAndShownInThePanel() {
        ProgramFolders folders;
        folders.writeSettings();
        auto window = StartMainWindow(folders);
        std::filesystem::create_directories(folders.path("out"));
        std::filesystem::create_directories(folders.path("tmp"));
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            PickFolder(dialog->BSelectDir, folders.path("out"));
            PickFolder(dialog->BSelectTempDir, folders.path("tmp"));
            // Preset 72 is set by its position in the list and read back as its id in the file.
            dialog->CBVideoFor->setCurrentIndex(PresetIndexById(72));
            QTest::mouseClick(dialog->BOk, Qt::LeftButton);
        });
        window->Settings1->trigger();
        const AppSettings saved = folders.readSettings();
        QCOMPARE(std::string(saved.destFolder), folders.path("out"));
        QCOMPARE(std::string(saved.tempFolder), folders.path("tmp"));
        QCOMPARE(int(saved.preset), 72);
        QCOMPARE(window->EdDir->text(), QString::fromStdString(folders.path("out")));
        QCOMPARE(window->CBVideoFor->currentIndex(), PresetIndexById(72));
    }

    void threeChosenFilesBecomeThreeEntriesInTheDialogsOrder() {
        ProgramFolders folders;
        std::filesystem::create_directories(folders.path("videos"));
        for (const char* name : {"one.avi", "two.wmv", "three.flv"})
            std::ofstream(folders.path("videos/") + name) << "not really a video";
        folders.writeSettings([&](AppSettings& settings) {
            std::strcpy(settings.localFolder, folders.path("videos").c_str());
        });
        auto window = StartMainWindow(folders);
        QStringList listed;
        QString openedAt;
        WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
            openedAt = dialog->directory().absolutePath();
            // The names are typed in the order two, three, one. The entries must follow
            // selectedFiles' order, not alphabetical order.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("\"two.wmv\" \"three.flv\" \"one.avi\""));
            listed = dialog->selectedFiles();
            static_cast<QDialog*>(dialog)->accept();
        });
        window->TBConvert->trigger();
        // The picker opens at the stored localFolder.
        QCOMPARE(openedAt, QString::fromStdString(folders.path("videos")));
        QCOMPARE(listed.size(), 3);
        QCOMPARE(window->LVBook->lvdGetCount(), 3);
        for (int row = 0; row < 3; ++row) QCOMPARE(CellText(*window, row, 0), listed[row]);
        // The stored folder ends with a slash after a pick, so it is compared as the path plus
        // "/".
        QCOMPARE(std::string(window->state().settings.localFolder), folders.path("videos") + "/");
        // Garbage is no video: every entry ends as a conversion error, none is lost.
        QVERIFY(WaitFor(
            [&] {
                // Column 2 holds each row's status. The wait ends only when all three rows show a
                // conversion error.
                for (int row = 0; row < 3; ++row)
                    if (!CellText(*window, row, 2).startsWith(QStringLiteral("Conversion Error: ")))
                        return false;
                return true;
            },
            std::chrono::seconds(30), ServeEvents));
    }

    void tipChoiceMadeAtStartIsKeptForTheNextStart() {
        ProgramFolders folders;
        folders.writeSettings([](AppSettings& settings) { settings.showTips = 1; });
        int shown = 0;
        QString heading;
        WhenModalOpens<TFTip>([&](TFTip* tip) {
            ++shown;
            heading = tip->LBTitle->text();
            // The box is cleared and the tip is closed with Escape from its text. The choice must
            // still be kept, even though the tip was not closed with a button.
            tip->CBStartup->setChecked(false);
            tip->REText->setFocus();
            QTest::keyClick(tip->REText, Qt::Key_Escape);
        });
        {
            auto window = StartMainWindow(folders);
            QVERIFY(WaitFor([&] { return shown == 1; }, std::chrono::seconds(10), ServeEvents));
            QCOMPARE(heading, QStringLiteral("Did you know..."));
            // The in-memory setting is already cleared while the first window is alive.
            QCOMPARE(int(window->state().settings.showTips), 0);
        }
        // The file is read after the first window is destroyed at the end of the block.
        QCOMPARE(int(folders.readSettings().showTips), 0);

        // The next start opens no tip; the Help menu still does, and the box can be set again.
        bool opened = false;
        WhenModalOpens<TFTip>([&](TFTip* tip) {
            opened = true;
            tip->CBStartup->setChecked(true);
            tip->close();
        });
        auto window = StartMainWindow(folders);
        // Gives a second start time to open a tip, if it wrongly would.
        QTest::qWait(100);
        QVERIFY(!opened);
        window->TipoftheDay1->trigger();
        QVERIFY(opened);
        // Checking the box in a tip opened from the Help menu sets showTips back to 1, even though
        // the tip was only closed.
        QCOMPARE(int(window->state().settings.showTips), 1);
    }

    void aboutOpensFromTheHelpMenu() {
        ProgramFolders folders;
        folders.writeSettings();
        auto window = StartMainWindow(folders);
        QString caption, text;
        WhenModalOpens<TFAbout>([&](TFAbout* box) {
            caption = box->windowTitle();
            text = box->Id1->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The extractor is asked for its version once, beside the window.
        QVERIFY(WaitFor([&] { return !window->extractorVersion().running(); },
                        std::chrono::seconds(30),
                        [] { QApplication::processEvents(QEventLoop::AllEvents, 5); }));
        window->About1->trigger();
        QCOMPARE(caption, QString::fromUtf8(AboutCaption));
        const std::string extractor = window->state().extractorPath;
        // The version is asked for again here, directly. It must match what the window's job
        // found, or be empty when no extractor was found.
        const std::string version = extractor.empty() ? "" : ExtractorVersion(extractor);
        QCOMPARE(extractor, FindProgram(ExtractorFileName));
        QCOMPARE(window->extractorVersion().version(), version);
        // The About text is the fixed text, a blank line, then the line that names the extractor
        // and its version.
        QCOMPARE(text, QString::fromUtf8(AboutText) + QStringLiteral("\n\n") +
                           QString::fromStdString(AboutExtractorLine(extractor.c_str(), version)));
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(DialogCommandsTest)
#include "DialogCommandsTest.moc"
