/*
 * Tests the local-file chooser: its fixed filter list, the conversion of "|"-separated description
 * and pattern pairs into Qt filters, and what ChooseLocalFiles returns, fills in and stores in the
 * settings' localFolder. ChooseInDialog registers a handler with WhenModalOpens before
 * ChooseLocalFiles runs, so the handler acts inside the modal dialog. There it records where and
 * how the dialog opened, then types the file names and accepts, or cancels. Most tests work in a
 * Sandbox folder and start from default settings.
 */
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ModalDriver.h"
#include "app/LocalFilesDialog.h"
#include "common/Sandbox.h"
#include "store/Settings.h"
#include "support/Paths.h"

namespace {

// In the open dialog: types the names as the user would ("a" "b" ...) and accepts.
void ChooseInDialog(const QStringList& names, QString* openedAt, QString* title = nullptr,
                    QStringList* filters = nullptr, QStringList* listed = nullptr) {
    // The lambda copies names and the pointers, so it stays valid until the dialog opens; it
    // writes its results through the caller's pointers, which live in the calling test.
    WhenModalOpens<QFileDialog>([=](QFileDialog* dialog) {
        *openedAt = dialog->directory().absolutePath();
        if (title != nullptr) *title = dialog->windowTitle();
        if (filters != nullptr) *filters = dialog->nameFilters();
        // An empty name list stands for the user pressing Cancel, so ChooseLocalFiles sees a
        // rejected dialog.
        if (names.isEmpty()) {
            dialog->reject();
            return;
        }
        QStringList quoted;
        // Each name is wrapped in double quotes and the names are joined with spaces, e.g. "c.flv"
        // "a.avi" "b.wmv", the form the name field takes for several files.
        for (const QString& name : names) quoted << QLatin1Char('"') + name + QLatin1Char('"');
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(quoted.join(QLatin1Char(' ')));
        // Read after typing, so it holds the full paths in the dialog's own order;
        // threeFilesComeBackInTheDialogsOrder compares the result against this list.
        if (listed != nullptr) *listed = dialog->selectedFiles();
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Starts from zeroed settings and applies the program defaults, so fields not set by a test hold
// their default values.
AppSettings FreshSettings() {
    AppSettings settings{};
    SetDefaultSettings(&settings);
    return settings;
}

} // namespace

class LocalFilesDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The exact list and order matter: all media first, the single-type groups next, all files
    // last.
    void filtersStartWithAllMediaAndEndWithAllFiles() {
        const QStringList expected = {
            QStringLiteral("All video and audio files (*.mp4 *.mkv *.webm *.mov *.m4v *.ogv *.ogg "
                           "*.opus *.m4a *.aac *.flac *.avi *.wmv *.flv *.mpg *.mpeg *.vob *.asf "
                           "*.wma *.wav *.mpa *.mp2 *.mp3 *.rm *.ra *.rv)"),
            QStringLiteral("Video Files (*.avi *.wmv *.flv *.mpg *.mpeg *.vob *.asf)"),
            QStringLiteral("Windows Media Files (*.asf *.wma *.wmv)"),
            QStringLiteral("DVD Files (*.vob)"),
            QStringLiteral("Audio Files (*.wav *.wma *.mpa *.mp2 *.mp3)"),
            QStringLiteral("Real Media Files (*.rm *.ra *.rv)"),
            QStringLiteral("All files (*)"),
        };
        QCOMPARE(LocalFilesNameFilters(), expected);
    }

    // The filter the dialog opens with shows today's files, whatever the case of their names.
    void theDialogOpensShowingTodaysFiles() {
        Sandbox box;
        for (const char* name : {"a.mp4", "b.MKV", "c.webm", "d.flac", "e.avi", "notes.txt"})
            box.write(name, "x");
        AppSettings settings = FreshSettings();
        // The folder is stored with a trailing slash; the dialog is still expected to open on the
        // folder itself.
        std::strcpy(settings.localFolder, (box.root().string() + "/").c_str());
        QString selected;
        WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
            selected = dialog->selectedNameFilter();
            dialog->reject();
        });
        std::vector<std::string> files;
        // A cancelled dialog makes ChooseLocalFiles return 0.
        QCOMPARE(ChooseLocalFiles(nullptr, &settings, &files), 0);
        QCOMPARE(selected, LocalFilesNameFilters().first());
        // Keeps the text between the first '(' and the closing ')', e.g. "*.mp4 *.mkv ... *.rv",
        // and splits it into patterns. QDir name filters ignore case by default, so b.MKV matches
        // *.mkv and notes.txt is left out.
        const QString patterns = selected.section(QLatin1Char('('), 1).chopped(1);
        const QStringList shown =
            QDir(QString::fromStdString(box.root().string()))
                .entryList(patterns.split(QLatin1Char(' ')), QDir::Files, QDir::Name);
        QCOMPARE(shown, (QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.MKV"),
                                     QStringLiteral("c.webm"), QStringLiteral("d.flac"),
                                     QStringLiteral("e.avi")}));
    }

    // Semicolons inside the description become spaces, the pattern half of each pair is dropped,
    // and empty text gives no filters.
    void pairTextBecomesQtFilters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("one extension") << QStringLiteral("DVD Files (*.vob)|*.VOB|")
                                       << QStringList{QStringLiteral("DVD Files (*.vob)")};
        QTest::newRow("several, two pairs")
            << QStringLiteral(
                   "Real Media Files (*.rm;*.ra;*.rv)|*.RM;*.RA;*.RV|DVD Files (*.vob)|*.VOB|")
            << QStringList{QStringLiteral("Real Media Files (*.rm *.ra *.rv)"),
                           QStringLiteral("DVD Files (*.vob)")};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void pairTextBecomesQtFilters() {
        QFETCH(QString, text);
        QFETCH(QStringList, filters);
        QCOMPARE(NameFiltersFromPairs(text.toUtf8().constData()), filters);
    }

    // The names are typed as c, a, b; the result must follow the dialog's listed order, and a
    // sorted copy checks that the same three files came back.
    void threeFilesComeBackInTheDialogsOrder() {
        Sandbox box;
        for (const char* name : {"a.avi", "b.wmv", "c.flv", "d.mp3"}) box.write(name, "x");
        AppSettings settings = FreshSettings();
        std::strcpy(settings.localFolder, (box.root().string() + "/").c_str());
        QString openedAt, title;
        QStringList filters, listed;
        ChooseInDialog({QStringLiteral("c.flv"), QStringLiteral("a.avi"), QStringLiteral("b.wmv")},
                       &openedAt, &title, &filters, &listed);
        std::vector<std::string> files;
        QCOMPARE(ChooseLocalFiles(nullptr, &settings, &files), 1);
        QCOMPARE(title, QStringLiteral("Select Video File(s)"));
        QCOMPARE(openedAt, QString::fromStdString(box.root().string()));
        QCOMPARE(filters, LocalFilesNameFilters());
        // One file each, in the order the dialog lists them.
        QCOMPARE(listed.size(), 3);
        std::vector<std::string> expected;
        for (const QString& path : listed) expected.push_back(path.toStdString());
        QCOMPARE(files, expected);
        std::vector<std::string> sorted = files;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (std::vector<std::string>{box.path("a.avi"), box.path("b.wmv"),
                                                   box.path("c.flv")}));
        // All chosen files lie in the starting folder, so localFolder keeps its value, trailing
        // slash included.
        QCOMPARE(std::string(settings.localFolder), box.root().string() + "/");
    }

    // A file chosen in another folder moves localFolder there, with a trailing slash, and the next
    // dialog opens on that folder.
    void theNextDialogOpensWhereTheLastFileWas() {
        Sandbox box;
        QDir().mkpath(QString::fromStdString(box.path("first")));
        QDir().mkpath(QString::fromStdString(box.path("second")));
        box.write("second/clip.flv", "x");
        AppSettings settings = FreshSettings();
        std::strcpy(settings.localFolder, box.path("first").c_str());
        QString openedAt;
        ChooseInDialog({QString::fromStdString(box.path("second/clip.flv"))}, &openedAt);
        std::vector<std::string> files;
        QCOMPARE(ChooseLocalFiles(nullptr, &settings, &files), 1);
        QCOMPARE(openedAt, QString::fromStdString(box.path("first")));
        QCOMPARE(std::string(settings.localFolder), box.path("second") + "/");

        ChooseInDialog(QStringList(), &openedAt);
        // The cancelled second call returns 0 and leaves files empty even though the first call
        // had filled it.
        QCOMPARE(ChooseLocalFiles(nullptr, &settings, &files), 0);
        QCOMPARE(openedAt, QString::fromStdString(box.path("second")));
        QVERIFY(files.empty());
    }

    // Runs without setting localFolder: the dialog opens on the program folder, the setting ends
    // up as that folder after a cancel, and the leftover entry in files is cleared.
    void firstUseOpensInTheProgramFolderAndKeepsItWhenCancelled() {
        AppSettings settings = FreshSettings();
        char programFolder[264];
        ProgramFolder(programFolder);
        QString openedAt;
        ChooseInDialog(QStringList(), &openedAt);
        std::vector<std::string> files{"left over"};
        QCOMPARE(ChooseLocalFiles(nullptr, &settings, &files), 0);
        QCOMPARE(openedAt, QDir(QString::fromUtf8(programFolder)).absolutePath());
        QCOMPARE(std::string(settings.localFolder), std::string(programFolder));
        QVERIFY(files.empty());
    }

    // The file's path is the sandbox root plus three 101-byte folder steps plus "/clip.avi", so it
    // is over 303 bytes and must come back as exactly its first 258 bytes.
    void anOverlongPathIsCutTo258Characters() {
        Sandbox box;
        // Folders of 100 characters each make a path well over 258 bytes.
        std::string folder = box.root().string();
        for (int level = 0; level < 3; ++level) folder += "/" + std::string(100, 'd');
        QDir().mkpath(QString::fromStdString(folder));
        const std::string file = folder + "/clip.avi";
        { std::ofstream(file) << "x"; }
        AppSettings settings = FreshSettings();
        std::strcpy(settings.localFolder, box.root().c_str());
        QString openedAt;
        ChooseInDialog({QString::fromStdString(file)}, &openedAt);
        std::vector<std::string> files;
        QCOMPARE(ChooseLocalFiles(nullptr, &settings, &files), 1);
        QCOMPARE(files.size(), std::size_t{1});
        QCOMPARE(files[0], file.substr(0, 258));
    }
};

QTEST_MAIN(LocalFilesDialogTest)
#include "LocalFilesDialogTest.moc"
