// The whole program once, through its real window: a watch address typed into the URL panel is
// downloaded from the fake video site, converted by the real encoder, played from the list, and
// still there after a restart. Then addresses of today's kind: a page read by the real extractor
// and a direct link.
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "common/FakeSite.h"
#include "gui/MainWindowFixture.h"
#include "site/Extractor.h"
#include "support/ChildProcess.h"

namespace {

// What ffprobe says about the file's streams, one codec type per line.
std::string StreamTypes(const std::string& path) {
    // The path is put in single quotes so that a name with blanks stays one shell word.
    const std::string command = "ffprobe -v error -show_entries stream=codec_type -of "
                                "default=noprint_wrappers=1:nokey=1 '" +
                                path + "'";
    std::string out;
    // If popen fails the result is empty, so the callers' stream checks fail and show an empty
    // message.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        // Lines longer than the buffer arrive over several fgets calls and are joined here.
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// Waits, serving the window, until the row's status is final; returns it.
QString WaitForTheEnd(TFMain& window, int row) {
    QString status;
    WaitFor(
        [&] {
            // Column 2 of the list holds the entry's status text.
            status = CellText(window, row, 2);
            // Final states are OK, Conversion Error, or any text starting with Cancelled.
            return status == QStringLiteral("OK") || status == QStringLiteral("Conversion Error") ||
                   status.startsWith(QStringLiteral("Cancelled"));
        },
        std::chrono::seconds(90), [] { QApplication::processEvents(QEventLoop::AllEvents, 5); });
    // After 90 seconds without a final state this is the last status read, which the caller's
    // comparison then rejects.
    return status;
}

} // namespace

// Qt Test runs each private slot as a test; the _data slot gives the rows its namesake is run
// with.
class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void watchAddressBecomesAPlayableVideo();
    void todaysAddressBecomesAPlayableFile_data();
    void todaysAddressBecomesAPlayableFile();
};

void EndToEndTest::watchAddressBecomesAPlayableVideo() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ShellRecorder shell;
    ProgramFolders folders;
    folders.writeSettings();

    std::string output;
    {
        auto window = StartMainWindow(folders);
        window->EVideoEntry->setFocus();
        // Typing then Return adds the address: the field is emptied and the list gets its one row.
        QTest::keyClicks(window->EVideoEntry, QString::fromStdString(FakeSite::watchUrl("clip")));
        QTest::keyClick(window->EVideoEntry, Qt::Key_Return);
        QCOMPARE(window->EVideoEntry->text(), QString());
        QCOMPARE(window->LVBook->lvdGetCount(), 1);

        std::set<QString> seen;
        const bool finished = WaitFor(
            [&] {
                const QString status = CellText(*window, 0, 2);
                // Only the first word of each status is kept, so progress text after it does not
                // split a phase into many entries.
                seen.insert(status.section(QLatin1Char(' '), 0, 0));
                return status == QStringLiteral("OK") ||
                       status == QStringLiteral("Conversion Error") ||
                       status.startsWith(QStringLiteral("Cancelled"));
            },
            std::chrono::seconds(60),
            [] { QApplication::processEvents(QEventLoop::AllEvents, 5); });
        QVERIFY(finished);
        QCOMPARE(CellText(*window, 0, 2), QStringLiteral("OK"));
        QCOMPARE(CellText(*window, 0, 1), QStringLiteral("Fake Clip One (.mp4)"));
        // A short phase can fall between two polls, so seeing either Converting or Downloading is
        // enough.
        QVERIFY(seen.count(QStringLiteral("Converting")) == 1 ||
                seen.count(QStringLiteral("Downloading")) == 1);
        // The animation and play button are checked with a wait of their own rather than at once
        // after the status.
        QVERIFY(WaitFor(
            [&] { return !window->RxGIFAnimator1->isVisible() && window->PlayVideo1->isEnabled(); },
            std::chrono::seconds(10),
            [] { QApplication::processEvents(QEventLoop::AllEvents, 5); }));

        char path[ProgramPathBufferSize] = "";
        // The stored output path of entry 0, which must lie in the data folder's Download folder
        // and hold both streams.
        CopyEntryOutputPath(EntryAt(window->state().entryList.get(), 0), path, sizeof path);
        output = path;
        QCOMPARE(std::filesystem::path(output).parent_path().string(),
                 folders.dataFile("Download"));
        QVERIFY(std::filesystem::file_size(output) > 0);
        const std::string streams = StreamTypes(output);
        QVERIFY2(streams.find("video") != std::string::npos, streams.c_str());
        QVERIFY2(streams.find("audio") != std::string::npos, streams.c_str());

        const QRect row = window->LVBook->visualRect(window->LVBook->model()->index(0, 1));
        // A double-click on the title cell of row 0 must ask the shell to open exactly that file
        // and show no message box.
        QTest::mouseDClick(window->LVBook->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(shell.opened, std::vector<std::string>{output});
        QVERIFY(shell.boxes.empty());
        // Closing inside the block ends the first window before the restart below reads the same
        // folders.
        QVERIFY(CloseMainWindow(*window));
    }

    auto again = StartMainWindow(folders);
    QCOMPARE(again->LVBook->lvdGetCount(), 1);
    QCOMPARE(CellText(*again, 0, 0), QString::fromStdString(FakeSite::watchUrl("clip")));
    QCOMPARE(CellText(*again, 0, 1), QStringLiteral("Fake Clip One (.mp4)"));
    QCOMPARE(CellText(*again, 0, 2), QStringLiteral("OK"));
    // After the restart the saved entry is back with its title, status and focus.
    QCOMPARE(again->LVBook->lvdIndexFocused(), 0);
    QVERIFY(again->PlayVideo1->isEnabled());
    QVERIFY(std::filesystem::exists(output));
}

// Each row gives a typed address and the title the list must show for it.
void EndToEndTest::todaysAddressBecomesAPlayableFile_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    // Typed as people paste them, with blanks around (https would need a tunnel through the fake
    // site, which it does not offer).
    QTest::newRow("page read by the extractor")
        << QStringLiteral(" http://videos.example/page/guarded ")
        << QStringLiteral("Guarded Fake Clip (.mp4)");
    QTest::newRow("direct link") << QStringLiteral("http://videos.example/media/clip.webm")
                                 << QStringLiteral("clip (.mp4)");
}

void EndToEndTest::todaysAddressBecomesAPlayableFile() {
    QFETCH(QString, address);
    QFETCH(QString, name);
    // Skipped rather than failed when the extractor program cannot be found.
    if (FindProgram(ExtractorFileName).empty()) QSKIP("yt-dlp is not installed");
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ShellRecorder shell;
    ProgramFolders folders;
    folders.writeSettings();

    auto window = StartMainWindow(folders);
    window->EVideoEntry->setFocus();
    QTest::keyClicks(window->EVideoEntry, address);
    QTest::keyClick(window->EVideoEntry, Qt::Key_Return);
    QCOMPARE(window->LVBook->lvdGetCount(), 1);
    // Up to 90 seconds of event processing until the row reaches a final status.
    QCOMPARE(WaitForTheEnd(*window, 0), QStringLiteral("OK"));
    QCOMPARE(CellText(*window, 0, 1), name);
    QVERIFY(shell.boxes.empty());

    char path[ProgramPathBufferSize] = "";
    CopyEntryOutputPath(EntryAt(window->state().entryList.get(), 0), path, sizeof path);
    const std::string streams = StreamTypes(path);
    QVERIFY2(streams.find("video") != std::string::npos, streams.c_str());
    QVERIFY2(streams.find("audio") != std::string::npos, streams.c_str());
    QVERIFY(CloseMainWindow(*window));
}

// QTEST_MAIN supplies main, which makes the application object and runs every test slot.
QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
