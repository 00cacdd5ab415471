/*
 * Tests the settings dialog end to end by calling EditSettings, which the tests expect to show a
 * modal TFOptions, and driving that dialog from a WhenModalOpens callback queued just before the
 * call. The queueing has to come first because EditSettings blocks, and the callback can only run
 * once the dialog's own event loop is polling. Each callback records what the dialog shows into
 * locals captured by reference, changes controls, then accepts, rejects or clicks a button so the
 * loop ends and EditSettings returns. The assertions after it compare those locals and the
 * AppSettings struct with what should have been shown and stored. Folder pickers are driven the
 * same way, one level deeper, and Sandbox supplies real directories where the folder checks need
 * them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

#include "ModalDriver.h"
#include "app/OptionsDialog.h"
#include "app/ShellHooks.h"
#include "common/Sandbox.h"
#include "presets/Presets.h"
#include "store/Settings.h"

namespace {

// Starts from SetDefaultSettings so fields a test does not name keep their defaults. Callers must
// keep both strings shorter than the destFolder and tempFolder arrays, because strcpy copies
// without a length check. The preset id is narrowed to int16_t.
AppSettings SettingsWith(const std::string& dest, const std::string& temp, int preset) {
    // Value-initialising first zeroes any field that SetDefaultSettings leaves alone.
    AppSettings settings{};
    SetDefaultSettings(&settings);
    std::strcpy(settings.destFolder, dest.c_str());
    std::strcpy(settings.tempFolder, temp.c_str());
    settings.preset = static_cast<std::int16_t>(preset);
    return settings;
}

// Compares the folder strings with strcmp, so bytes after each terminator do not matter, and
// compares the numeric fields with ==. keepTags, embedCover and squareCover are not part of this
// comparison.
bool SameSettings(const AppSettings& a, const AppSettings& b) {
    return std::strcmp(a.destFolder, b.destFolder) == 0 &&
           std::strcmp(a.tempFolder, b.tempFolder) == 0 &&
           std::strcmp(a.localFolder, b.localFolder) == 0 && a.preset == b.preset &&
           a.showToolbar == b.showToolbar && a.showUrlEntry == b.showUrlEntry &&
           a.showMainSettings == b.showMainSettings &&
           a.lastUpdateCheckDay == b.lastUpdateCheckDay && a.showTips == b.showTips &&
           a.checkForUpdates == b.checkForUpdates && a.maxConversions == b.maxConversions &&
           a.maxTransfers == b.maxTransfers;
}

// Clicks the folder button and, in the picker it opens, moves to folder and accepts (or
// cancels when folder is empty). Records the picker's title.
void PickFolderWith(QPushButton* button, const std::string& folder, QString* title) {
    // The handler is queued before the click because a picker running its own modal loop would
    // keep the click from returning until the picker closes.
    WhenModalOpens<QFileDialog>([folder, title](QFileDialog* picker) {
        *title = picker->windowTitle();
        // An empty folder means cancel, so cancelledPickerKeepsTheFolderShown can check that the
        // field keeps its old text.
        if (folder.empty()) {
            picker->reject();
            return;
        }
        // The directory is set before accepting so the accepted choice is that folder; accept is
        // virtual, so QFileDialog's own accept still runs through the cast.
        picker->setDirectory(QString::fromStdString(folder));
        static_cast<QDialog*>(picker)->accept();
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Qt Test runs each private slot as one test case, in declaration order, under the application
// that QTEST_MAIN creates.
class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void fillsFoldersAndTheFormatList() {
        AppSettings settings = SettingsWith("/dest/here", "/temp/there", 12);
        QStringList names;
        QString dest, temp, title;
        int selected = -1;
        bool foldersLocked = false;
        // Only reads the dialog and then rejects it, so EditSettings is expected to return false.
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            title = dialog->windowTitle();
            dest = dialog->EdDir->text();
            temp = dialog->EdTempDir->text();
            for (int i = 0; i < dialog->CBVideoFor->count(); ++i)
                names << dialog->CBVideoFor->itemText(i);
            selected = dialog->CBVideoFor->currentIndex();
            // Only the buttons change them; read-only keeps their text in the normal colour.
            foldersLocked = dialog->EdDir->isReadOnly() && dialog->EdTempDir->isReadOnly() &&
                            dialog->EdDir->focusPolicy() == Qt::NoFocus &&
                            dialog->EdDir->font().bold() && dialog->EdTempDir->font().bold();
            dialog->reject();
        });
        // The cast gives the null parent the QWidget* type, which a bare nullptr does not have.
        QVERIFY(!EditSettings(static_cast<QWidget*>(nullptr), &settings));
        QCOMPARE(title, QStringLiteral("Settings"));
        QCOMPARE(dest, QStringLiteral("/dest/here"));
        QCOMPARE(temp, QStringLiteral("/temp/there"));
        // The combo must list every preset, in two groups: ClassicPresetCount entries ending with
        // WAV, then the rest ending with FLAC.
        QCOMPARE(names.size(), PresetCount);
        QCOMPARE(names.first(), QStringLiteral("AVI (Compact 160x120 100 Kbs)"));
        QCOMPARE(names.at(ClassicPresetCount - 1), QStringLiteral("WAV (same as original)"));
        QCOMPARE(names.last(), QStringLiteral("FLAC (lossless)"));
        // The stored id 12 is mapped through PresetIndexById, so the expected row is not assumed
        // to equal the id.
        QCOMPARE(selected, PresetIndexById(12));
        QVERIFY(foldersLocked);
    }

    // The switch shows the setting; only OK stores what it was turned to.
    void updateSwitchShowsAndStoresTheSetting() {
        // One case per row: the stored switch value, whether to click it, whether to confirm, and
        // the value expected afterwards.
        struct Row {
            const char* name;
            std::uint8_t stored;
            bool toggle;
            bool confirm;
            std::uint8_t expected;
        };
        const Row rows[] = {
            {"on, kept", 1, false, true, 1},
            {"on, turned off", 1, true, true, 0},
            {"off, turned on", 0, true, true, 1},
            {"off, kept", 0, false, true, 0},
            {"on, turned off, cancelled", 1, true, false, 1},
        };
        for (const Row& row : rows) {
            AppSettings settings = SettingsWith("/d", "/t", 1);
            settings.checkForUpdates = row.stored;
            // Starts as the opposite of the expected state, so the check fails if the callback
            // never runs.
            bool shown = !row.stored;
            QString text;
            WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
                shown = dialog->CBCheckUpdates->isChecked();
                text = dialog->CBCheckUpdates->text();
                if (row.toggle) QTest::mouseClick(dialog->CBCheckUpdates, Qt::LeftButton);
                if (row.confirm)
                    dialog->accept();
                else
                    dialog->reject();
            });
            // The return value must follow OK or Cancel. In the last row the click is discarded,
            // so the stored 1 stays.
            QCOMPARE(EditSettings(static_cast<QWidget*>(nullptr), &settings), row.confirm);
            QVERIFY2(shown == (row.stored != 0), row.name);
            QCOMPARE(text, QStringLiteral("Check for updates"));
            QVERIFY2(settings.checkForUpdates == row.expected, row.name);
        }
    }

    // Tags, cover and its square cut: shown as stored, stored as clicked on OK; the square cut
    // is offered only with a cover.
    void extrasSwitchesShowAndStoreTheSettings() {
        struct Row {
            const char* name;
            std::uint8_t tags, cover, square;
            bool clickTags, clickCover, clickSquare;
            std::uint8_t expectedTags, expectedCover, expectedSquare;
        };
        // In the third row the cover is switched off first, which should disable the square
        // switch, so the later click on it has no effect and 0 is stored.
        const Row rows[] = {
            {"defaults kept", 1, 1, 0, false, false, false, 1, 1, 0},
            {"tags off, square on", 1, 1, 0, true, false, true, 0, 1, 1},
            {"cover off: square cannot be clicked", 1, 1, 0, false, true, true, 1, 0, 0},
            {"all off, turned on", 0, 0, 0, true, true, true, 1, 1, 1},
        };
        for (const Row& row : rows) {
            AppSettings settings = SettingsWith("/d", "/t", 1);
            settings.keepTags = row.tags;
            settings.embedCover = row.cover;
            settings.squareCover = row.square;
            bool shownRight = false;
            WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
                // Read before any click, so this checks the dialog's initial state, including that
                // the square switch is enabled only with a cover.
                shownRight = dialog->CBKeepTags->isChecked() == (row.tags != 0) &&
                             dialog->CBEmbedCover->isChecked() == (row.cover != 0) &&
                             dialog->CBSquareCover->isChecked() == (row.square != 0) &&
                             dialog->CBSquareCover->isEnabled() == (row.cover != 0) &&
                             !dialog->CBKeepTags->text().isEmpty();
                // The click order matters: cover comes before square, so the square switch is
                // already disabled when the third row clicks it.
                if (row.clickTags) QTest::mouseClick(dialog->CBKeepTags, Qt::LeftButton);
                if (row.clickCover) QTest::mouseClick(dialog->CBEmbedCover, Qt::LeftButton);
                if (row.clickSquare) QTest::mouseClick(dialog->CBSquareCover, Qt::LeftButton);
                dialog->accept();
            });
            QVERIFY(EditSettings(static_cast<QWidget*>(nullptr), &settings));
            QVERIFY2(shownRight, row.name);
            QVERIFY2(settings.keepTags == row.expectedTags, row.name);
            QVERIFY2(settings.embedCover == row.expectedCover, row.name);
            QVERIFY2(settings.squareCover == row.expectedSquare, row.name);
        }
    }

    // The dialog opens on a control whose Enter does not save: a focused "..." button opens its
    // picker, and Enter on a focused Cancel cancels.
    void enterOnTheFocusedButtonDoesNotSave() {
        const AppSettings before = SettingsWith("/dest/here", "/temp/there", 3);
        AppSettings settings = before;
        QString title;
        bool pickerOpened = false;
        bool stillOpen = false;
        // The test expects the first focused control to be the temp folder's "..." button, judging
        // by the picker title it checks.
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            QWidget* focused = dialog->focusWidget();
            // With nothing focused, reject so EditSettings returns and the test fails on
            // pickerOpened.
            if (focused == nullptr) {
                dialog->reject();
                return;
            }
            // A nested handler. It polls from inside the picker's loop, which starts inside this
            // callback's key press, and cancels the picker.
            WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
                pickerOpened = true;
                title = picker->windowTitle();
                picker->reject();
            });
            // Return on the focused button is expected to open the picker, not accept the dialog,
            // so stillOpen must be true afterwards.
            QTest::keyClick(focused, Qt::Key_Return);
            stillOpen = dialog->isVisible();
            dialog->BCancel->setFocus();
            // Return on a focused Cancel must reject, so EditSettings returns false and
            // SameSettings confirms nothing was stored.
            QTest::keyClick(dialog->BCancel, Qt::Key_Return);
        });
        QVERIFY(!EditSettings(static_cast<QWidget*>(nullptr), &settings));
        QVERIFY(pickerOpened);
        QCOMPARE(title, QStringLiteral("Select Temp Folder"));
        QVERIFY(stillOpen);
        QVERIFY(SameSettings(settings, before));
    }

    void unknownPresetSelectsTheFirstAndConfirmingStoresItsId() {
        Sandbox box;
        // Sandbox root is used for both folders so the folder checks behind BOk accept them.
        AppSettings settings = SettingsWith(box.root().string(), box.root().string(), 5);
        int selected = -1;
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            selected = dialog->CBVideoFor->currentIndex();
            // Clicking BOk goes through the button's own path rather than calling accept()
            // directly.
            QTest::mouseClick(dialog->BOk, Qt::LeftButton);
        });
        QVERIFY(EditSettings(static_cast<QWidget*>(nullptr), &settings));
        // Preset 5 is expected to select row 0, and confirming is expected to store that row's id,
        // 0.
        QCOMPARE(selected, 0);
        QCOMPARE(int(settings.preset), 0);
    }

    void confirmingStoresTheChosenFoldersAndFormat() {
        Sandbox box;
        const std::string dest = box.path("dest");
        const std::string temp = box.path("temp");
        // The pickers can only move to folders that exist, so both are created first.
        QDir().mkpath(QString::fromStdString(dest));
        QDir().mkpath(QString::fromStdString(temp));
        AppSettings settings = SettingsWith(box.root().string(), box.root().string(), 1);
        // localFolder is not edited in the dialog; it is set to a marker and checked unchanged at
        // the end.
        std::strcpy(settings.localFolder, "/local/");
        QString destTitle, tempTitle;
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            PickFolderWith(dialog->BSelectDir, dest, &destTitle);
            PickFolderWith(dialog->BSelectTempDir, temp, &tempTitle);
            // Row and id differ: the row for id 71 is selected, and the stored preset must be the
            // id 71.
            dialog->CBVideoFor->setCurrentIndex(PresetIndexById(71));
            dialog->accept();
        });
        QVERIFY(EditSettings(static_cast<QWidget*>(nullptr), &settings));
        QCOMPARE(destTitle, QStringLiteral("Select Destination Folder"));
        QCOMPARE(tempTitle, QStringLiteral("Select Temp Folder"));
        QCOMPARE(std::string(settings.destFolder), dest);
        QCOMPARE(std::string(settings.tempFolder), temp);
        QCOMPARE(int(settings.preset), 71);
        QCOMPARE(std::string(settings.localFolder), std::string("/local/"));
    }

    void showsAndStoresBothLimitsWithinTheirRange() {
        Sandbox box;
        AppSettings settings = SettingsWith(box.root().string(), box.root().string(), 1);
        settings.maxConversions = 3;
        settings.maxTransfers = 5;
        int shownConversions = 0, shownTransfers = 0, typedTooMany = 0, typedTooFew = 0;
        QString conversionsLabel, transfersLabel;
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            shownConversions = dialog->SEConversions->value();
            shownTransfers = dialog->SETransfers->value();
            conversionsLabel = dialog->Label4->text();
            transfersLabel = dialog->Label5->text();
            // The boxes keep every value inside the range that the settings file accepts.
            dialog->SEConversions->setValue(500);
            typedTooMany = dialog->SEConversions->value();
            dialog->SETransfers->setValue(0);
            typedTooFew = dialog->SETransfers->value();
            // The final values 2 and 11 lie inside the range, so they must be stored unchanged
            // after OK.
            dialog->SEConversions->setValue(2);
            dialog->SETransfers->setValue(11);
            QTest::mouseClick(dialog->BOk, Qt::LeftButton);
        });
        QVERIFY(EditSettings(static_cast<QWidget*>(nullptr), &settings));
        QCOMPARE(shownConversions, 3);
        QCOMPARE(shownTransfers, 5);
        QCOMPARE(conversionsLabel, QStringLiteral("Conversions at once:"));
        QCOMPARE(transfersLabel, QStringLiteral("Transfers at once:"));
        QCOMPARE(typedTooMany, MaxJobLimit);
        QCOMPARE(typedTooFew, MinJobLimit);
        QCOMPARE(int(settings.maxConversions), 2);
        QCOMPARE(int(settings.maxTransfers), 11);
    }

    void pickingFoldersThenCancelChangesNothing() {
        Sandbox box;
        const std::string dest = box.path("dest");
        QDir().mkpath(QString::fromStdString(dest));
        AppSettings settings = SettingsWith(box.root().string(), box.root().string(), 31);
        const AppSettings before = settings;
        QString shownDest, shownTemp, title;
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            PickFolderWith(dialog->BSelectDir, dest, &title);
            // The same title variable is reused; only the shown folder texts are checked here.
            PickFolderWith(dialog->BSelectTempDir, dest, &title);
            shownDest = dialog->EdDir->text();
            shownTemp = dialog->EdTempDir->text();
            // Changes to format and limits that Cancel must discard.
            dialog->CBVideoFor->setCurrentIndex(3);
            dialog->SEConversions->setValue(7);
            dialog->SETransfers->setValue(9);
            QTest::mouseClick(dialog->BCancel, Qt::LeftButton);
        });
        QVERIFY(!EditSettings(static_cast<QWidget*>(nullptr), &settings));
        QCOMPARE(shownDest, QString::fromStdString(dest));
        QCOMPARE(shownTemp, QString::fromStdString(dest));
        QVERIFY(SameSettings(settings, before));
    }

    void cancelledPickerKeepsTheFolderShown() {
        Sandbox box;
        AppSettings settings = SettingsWith(box.root().string(), "/somewhere", 1);
        QString shown, title;
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            // An empty folder makes the handler cancel the picker, so the destination field must
            // still show the Sandbox root and OK stores it.
            PickFolderWith(dialog->BSelectDir, "", &title);
            shown = dialog->EdDir->text();
            dialog->accept();
        });
        QVERIFY(EditSettings(static_cast<QWidget*>(nullptr), &settings));
        QCOMPARE(title, QStringLiteral("Select Destination Folder"));
        QCOMPARE(shown, QString::fromStdString(box.root().string()));
        QCOMPARE(std::string(settings.destFolder), box.root().string());
    }

    // OK keeps the dialog open, with a message saying why, until both folders can take files.
    void okRefusesAFolderThatCannotTakeFiles() {
        Sandbox box;
        const std::string good = box.root().string();
        // Returns the path of a regular file, used as a temp folder that is not a folder.
        const std::string file = box.write("a-file", "not a folder");
        struct Row {
            const char* name;
            std::string dest;
            std::string temp;
            std::string message;
        };
        // Each row has one bad folder, and the exact message text the refusal must produce.
        const Row rows[] = {
            {"destination cannot be written", "/sys", good,
             "Could not use /sys as the destination folder: it cannot be written.\n"
             "Choose another folder."},
            {"temp is a file", good, file,
             "Could not use " + file + " as the temp folder: it is not a folder.\n"
             "Choose another folder."},
            {"destination removed since", box.path("gone"), good,
             "Could not use " + box.path("gone") +
                 " as the destination folder: it does not exist.\nChoose another folder."},
        };
        for (const Row& row : rows) {
            std::vector<std::string> boxes;
            // The replacement backend records each message and answers IdOk as if the user pressed
            // OK. The old backend is kept for restoring.
            const MessageBoxBackend old = SetMessageBoxBackend(
                [&](int, const std::string&, const std::string& text) {
                    boxes.push_back(text);
                    return int{IdOk};
                });
            AppSettings settings = SettingsWith(row.dest, row.temp, 1);
            bool openAfterRefusal = false;
            WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
                // The first click must be refused with one message and leave the dialog visible.
                QTest::mouseClick(dialog->BOk, Qt::LeftButton);
                openAfterRefusal = dialog->isVisible();
                dialog->EdDir->setText(QString::fromStdString(good));
                dialog->EdTempDir->setText(QString::fromStdString(good));
                // With both fields now pointing at the writable root, the second click must
                // succeed.
                QTest::mouseClick(dialog->BOk, Qt::LeftButton);
            });
            const bool confirmed = EditSettings(static_cast<QWidget*>(nullptr), &settings);
            // Restored before the checks, because a failing QVERIFY2 returns from the slot and
            // would leave the replacement in place.
            SetMessageBoxBackend(old);
            QVERIFY2(openAfterRefusal, row.name);
            QVERIFY2(confirmed, row.name);
            // Exactly one message per row: the refusal, and nothing from the accepted second
            // click.
            QCOMPARE(boxes, std::vector<std::string>{row.message});
            QCOMPARE(std::string(settings.destFolder), good);
            QCOMPARE(std::string(settings.tempFolder), good);
        }
    }

    void overlongFolderIsCutTo261Characters() {
        AppSettings settings = SettingsWith("/d", "/t", 1);
        // "/" plus 300 'f' gives 301 characters, which the test expects to be cut to 261.
        const QString longFolder = QStringLiteral("/") + QString(300, QLatin1Char('f'));
        WhenModalOpens<TFOptions>([&](TFOptions* dialog) {
            dialog->EdDir->setText(longFolder);
            dialog->accept();
        });
        // Passed as the parent, so afterwards the test can read helpContext and size from it and
        // expects 10 and 355x525.
        TFOptions dialog;
        QVERIFY(EditSettings(&dialog, &settings));
        QCOMPARE(std::strlen(settings.destFolder), std::size_t{261});
        QCOMPARE(dialog.property("helpContext").toInt(), 10);
        QCOMPARE(dialog.size(), QSize(355, 525));
    }
};

// Creates the application object that WhenModalOpens uses as its timers' parent, then runs every
// slot.
QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
