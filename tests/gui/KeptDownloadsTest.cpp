// A download in the window keeps what arrived: Stop and Resume continue it with a range from the
// first missing byte, also after the window was closed and started again; a server that cannot
// continue it has it fetched again from the start, never a whole file appended to a part. A
// finished download converts again into another format without a request, and goes with its
// entry.
#include <QApplication>

#include <filesystem>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "app/ConvertAgainDialog.h"
#include "common/FakeSite.h"
#include "common/MediaProbe.h"
#include "jobs/FailureReasons.h"
#include "presets/Presets.h"

namespace {

bool ServeUntil(const std::function<bool()>& done,
                std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    return WaitFor(done, deadline, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
}

VideoEntry* EntryOf(TFMain& window, int row) {
    return EntryAt(window.state().entryList.get(), row);
}

// The entry's worker has ended with this status.
bool EndedAs(TFMain& window, int row, std::int16_t status) {
    const VideoEntry* entry = EntryOf(window, row);
    return entry != nullptr && !WorkerActive(entry->worker) && entry->status.load() == status;
}

// The kept picture (or one stream) of the entry, in the window's temporary folder.
std::string KeptPicturePath(TFMain& window, int row) {
    const KeptDownload kept = CopyKeptDownload(EntryOf(window, row));
    char path[PathBufferSize] = "";
    KeptDownloadPath(window.state().settings.tempFolder, kept.files[KeptPicture].name, path,
                     sizeof path);
    return path;
}

std::string OutputOf(TFMain& window, int row) {
    char path[ProgramPathBufferSize] = "";
    CopyEntryOutputPath(EntryOf(window, row), path, sizeof path);
    return path;
}

// The Range headers of the stream's requests, in order ("" for one without).
std::vector<std::string> StreamRanges(const FakeSite& site) {
    std::vector<std::string> ranges;
    for (const std::string& line : site.requests()) {
        if (line.find("/get_video.php") == std::string::npos) continue;
        const std::size_t at = line.find(" bytes=");
        ranges.push_back(at == std::string::npos ? "" : line.substr(at + 1));
    }
    return ranges;
}

// Adds the ranged clip, stops it at about half and returns the bytes kept then.
std::int64_t StopAtAboutHalf(TFMain& window, const std::string& key) {
    window.EVideoEntry->setText(QString::fromStdString(FakeSite::watchUrl(key)));
    window.BDownloadClick();
    const int row = window.LVBook->lvdGetCount() - 1;
    VideoEntry* entry = EntryOf(window, row);
    if (!ServeUntil([&] {
            // The watch page (half a kilobyte) counts bytes too before the stream does.
            const std::int64_t total = entry->totalBytes.load();
            return entry->status.load() == StatusDownloading && total > 64 * 1024 &&
                   entry->bytesDone.load() * 2 >= total;
        }))
        return -1;
    window.LVBook->lvdGoto(row);
    window.Stop1Click();
    if (!ServeUntil([&] { return EndedAs(window, row, StatusCancelled); })) return -1;
    std::error_code error;
    const auto size = std::filesystem::file_size(KeptPicturePath(window, row), error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

} // namespace

class KeptDownloadsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { shell_ = std::make_unique<ShellRecorder>(); }
    void cleanup() { shell_.reset(); }

    void resumeContinuesWhereStopLeftOff_data();
    void resumeContinuesWhereStopLeftOff();
    void serverThatCannotContinueStartsOver_data();
    void serverThatCannotContinueStartsOver();
    void convertAgainAsUsesTheKeptDownload();

private:
    std::unique_ptr<ShellRecorder> shell_;
};

void KeptDownloadsTest::resumeContinuesWhereStopLeftOff_data() {
    QTest::addColumn<bool>("restart");
    QTest::newRow("in the same window") << false;
    QTest::newRow("after closing and starting again") << true;
}

void KeptDownloadsTest::resumeContinuesWhereStopLeftOff() {
    QFETCH(bool, restart);
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    const std::int64_t kept = StopAtAboutHalf(*window, "ranged-1");
    QVERIFY(kept > 0);
    const std::int64_t whole =
        static_cast<std::int64_t>(CopyKeptDownload(EntryOf(*window, 0)).files[KeptPicture].length);
    QVERIFY2(kept < whole, "the Stop came after the whole stream had arrived");
    const std::string keptPath = KeptPicturePath(*window, 0);
    if (restart) {
        QVERIFY(CloseMainWindow(*window));
        window.reset();
        window = StartMainWindow(folders);
        QCOMPARE(CellText(*window, 0, 2), QStringLiteral("Cancelled"));
        QCOMPARE(KeptPicturePath(*window, 0), keptPath);
    }
    window->LVBook->lvdGoto(0);
    window->Resume1Click();
    QVERIFY(ServeUntil([&] { return EndedAs(*window, 0, StatusOk); }));

    const std::vector<std::string> ranges = StreamRanges(site);
    QCOMPARE(ranges.size(), std::size_t{2});
    QCOMPARE(ranges[0], std::string());
    QCOMPARE(ranges[1], "bytes=" + std::to_string(kept) + "-");
    // The kept stream is the site's whole file, and the result holds all of its 3 seconds.
    QCOMPARE(static_cast<std::int64_t>(std::filesystem::file_size(keptPath)), whole);
    const Probed result = Probe(OutputOf(*window, 0));
    QVERIFY(result.picture && result.sound);
    QVERIFY2(result.seconds > 2.8, std::to_string(result.seconds).c_str());
    char reason[EntryReasonMaximum + 1];
    CopyEntryReason(EntryOf(*window, 0), reason, sizeof reason);
    QCOMPARE(reason, "");
}

void KeptDownloadsTest::serverThatCannotContinueStartsOver_data() {
    QTest::addColumn<QString>("stateFile");
    QTest::addColumn<int>("streamRequests");
    QTest::addColumn<qint64>("longerBy");
    // The whole file (200) in answer to the range: written from the start in the same request.
    QTest::newRow("ignores ranges") << "ranged.ignore" << 2 << qint64{0};
    // A new ETag: If-Range has the server send the whole new file.
    QTest::newRow("another ETag") << "ranged.etag" << 2 << qint64{0};
    // The range of a file of another length is refused unread, and the file asked for anew.
    QTest::newRow("another length") << "ranged.grow" << 3 << qint64{4096};
}

void KeptDownloadsTest::serverThatCannotContinueStartsOver() {
    QFETCH(QString, stateFile);
    QFETCH(int, streamRequests);
    QFETCH(qint64, longerBy);
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    const std::int64_t kept = StopAtAboutHalf(*window, "ranged-2");
    QVERIFY(kept > 0);
    const std::int64_t whole = CopyKeptDownload(EntryOf(*window, 0)).files[KeptPicture].length;
    site.setStateFile(stateFile.toStdString(), "\"clip-2\"");
    window->LVBook->lvdGoto(0);
    window->Resume1Click();
    QVERIFY(ServeUntil([&] { return EndedAs(*window, 0, StatusOk); }));

    const std::vector<std::string> ranges = StreamRanges(site);
    QCOMPARE(static_cast<int>(ranges.size()), streamRequests);
    QCOMPARE(ranges[1], "bytes=" + std::to_string(kept) + "-");
    const std::string keptPath = KeptPicturePath(*window, 0);
    QCOMPARE(static_cast<std::int64_t>(std::filesystem::file_size(keptPath)), whole + longerBy);
    QCOMPARE(CopyKeptDownload(EntryOf(*window, 0)).files[KeptPicture].length, whole + longerBy);
    const Probed result = Probe(OutputOf(*window, 0));
    QVERIFY2(result.seconds > 2.8, std::to_string(result.seconds).c_str());
    char reason[EntryReasonMaximum + 1];
    CopyEntryReason(EntryOf(*window, 0), reason, sizeof reason);
    QCOMPARE(reason, KeptDownloadStartedOverNote);
}

void KeptDownloadsTest::convertAgainAsUsesTheKeptDownload() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    window->EVideoEntry->setText(QString::fromStdString(FakeSite::watchUrl("clip-3")));
    window->BDownloadClick();
    QVERIFY(ServeUntil([&] { return EndedAs(*window, 0, StatusOk); }));
    const std::string first = OutputOf(*window, 0);
    const std::size_t requests = site.requests().size();
    const std::string keptPath = KeptPicturePath(*window, 0);
    QVERIFY(std::filesystem::exists(keptPath));

    window->LVBook->lvdGoto(0);
    window->UpdateCommandStates();
    QVERIFY(window->ConvertAgain1->isEnabled());
    const int mp3 = PresetIndexById(130);
    WhenModalOpens<TFConvertAgain>([mp3](TFConvertAgain* dialog) {
        dialog->CBVideoFor->setCurrentIndex(mp3);
        dialog->BOk->click();
    });
    window->ConvertAgain1Click();
    QVERIFY(ServeUntil([&] { return EndedAs(*window, 0, StatusOk); }));

    QCOMPARE(site.requests().size(), requests);
    const std::string again = OutputOf(*window, 0);
    QVERIFY(again != first);
    QVERIFY(std::filesystem::exists(first));
    QVERIFY(again.ends_with(".mp3"));
    const Probed result = Probe(again);
    QVERIFY(result.sound && !result.picture);
    QVERIFY2(result.seconds > 2.8, std::to_string(result.seconds).c_str());

    // Delete takes the kept download with the entry; the results stay.
    shell_->answer = IdOk;
    window->DeleteEntry1Click();
    QCOMPARE(window->LVBook->lvdGetCount(), 0);
    QVERIFY(!std::filesystem::exists(keptPath));
    QVERIFY(std::filesystem::exists(again));
}

QTEST_MAIN(KeptDownloadsTest)
#include "KeptDownloadsTest.moc"
