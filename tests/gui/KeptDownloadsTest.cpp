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

// A quick conversion: the sound of the stream as a small MP3 tells whether all of it arrived.
constexpr int QuickPresetId = 70;

void WriteQuickSettings(const ProgramFolders& folders) {
    folders.writeSettings([](AppSettings& settings) { settings.preset = QuickPresetId; });
}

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

// The Range headers of the requests for key's stream, in order ("" for one without).
std::vector<std::string> StreamRanges(const FakeSite& site, const std::string& key) {
    std::vector<std::string> ranges;
    const std::string stream = "/get_video.php?video_id=" + key + "&";
    for (const std::string& line : site.requests()) {
        if (line.find(stream) == std::string::npos) continue;
        const std::size_t at = line.find(" bytes=");
        ranges.push_back(at == std::string::npos ? "" : line.substr(at + 1));
    }
    return ranges;
}

std::string ReasonAt(TFMain& window, int row) {
    char reason[EntryReasonMaximum + 1];
    CopyEntryReason(EntryOf(window, row), reason, sizeof reason);
    return reason;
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

    void resumeContinuesWhereStopLeftOff();
    void serverThatCannotContinueStartsOver();
    void convertAgainAsUsesTheKeptDownload();

private:
    std::unique_ptr<ShellRecorder> shell_;
};

// In the same window, and after closing it and starting again: the second request asks for the
// bytes from the first missing one, and the kept stream ends as the site's whole file.
void KeptDownloadsTest::resumeContinuesWhereStopLeftOff() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    WriteQuickSettings(folders);
    auto window = StartMainWindow(folders);
    for (const bool restart : {false, true}) {
        const std::string key = restart ? "ranged-after-restart" : "ranged-same-window";
        const int row = window->LVBook->lvdGetCount();
        const std::int64_t kept = StopAtAboutHalf(*window, key);
        QVERIFY2(kept > 0, key.c_str());
        const std::int64_t whole = CopyKeptDownload(EntryOf(*window, row)).files[KeptPicture].length;
        QVERIFY2(kept < whole, "the Stop came after the whole stream had arrived");
        const std::string keptPath = KeptPicturePath(*window, row);
        if (restart) {
            QVERIFY(CloseMainWindow(*window));
            window.reset();
            window = StartMainWindow(folders);
            QCOMPARE(CellText(*window, row, 2), QStringLiteral("Cancelled"));
            QCOMPARE(KeptPicturePath(*window, row), keptPath);
        }
        window->LVBook->lvdGoto(row);
        window->Resume1Click();
        QVERIFY(ServeUntil([&] { return EndedAs(*window, row, StatusOk); }));

        const std::vector<std::string> ranges = StreamRanges(site, key);
        QCOMPARE(ranges.size(), std::size_t{2});
        QCOMPARE(ranges[0], std::string());
        QCOMPARE(ranges[1], "bytes=" + std::to_string(kept) + "-");
        QCOMPARE(static_cast<std::int64_t>(std::filesystem::file_size(keptPath)), whole);
        // All 3 seconds of the clip are in the result.
        const Probed result = Probe(OutputOf(*window, row));
        QVERIFY(result.sound);
        QVERIFY2(result.seconds > 2.8, std::to_string(result.seconds).c_str());
        QCOMPARE(ReasonAt(*window, row), std::string());
    }
}

// A server that cannot continue the kept part has the stream fetched from its start (and the
// details say so), never a whole file appended to the part.
void KeptDownloadsTest::serverThatCannotContinueStartsOver() {
    struct Case {
        const char* stateFile;
        // The first request, the range, and the new whole file when the range was refused.
        std::size_t streamRequests;
        std::int64_t longerBy;
    };
    const Case cases[] = {
        // The whole file (200) in answer to the range: written from the start, same request.
        {"ranged.ignore", 2, 0},
        // A new ETag: If-Range has the server send the whole new file.
        {"ranged.etag", 2, 0},
        // The range of a file of another length is refused unread; the file is asked for anew.
        {"ranged.grow", 3, 4096},
    };
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    WriteQuickSettings(folders);
    auto window = StartMainWindow(folders);
    for (const Case& one : cases) {
        const std::string key = std::string("ranged-") + one.stateFile;
        const int row = window->LVBook->lvdGetCount();
        const std::int64_t kept = StopAtAboutHalf(*window, key);
        QVERIFY2(kept > 0, key.c_str());
        const std::int64_t whole = CopyKeptDownload(EntryOf(*window, row)).files[KeptPicture].length;
        site.setStateFile(one.stateFile, "\"clip-2\"");
        window->LVBook->lvdGoto(row);
        window->Resume1Click();
        QVERIFY2(ServeUntil([&] { return EndedAs(*window, row, StatusOk); }), key.c_str());
        site.setStateFile(one.stateFile, nullptr);

        const std::vector<std::string> ranges = StreamRanges(site, key);
        QCOMPARE(ranges.size(), one.streamRequests);
        QCOMPARE(ranges[1], "bytes=" + std::to_string(kept) + "-");
        const std::string keptPath = KeptPicturePath(*window, row);
        QCOMPARE(static_cast<std::int64_t>(std::filesystem::file_size(keptPath)),
                 whole + one.longerBy);
        QCOMPARE(CopyKeptDownload(EntryOf(*window, row)).files[KeptPicture].length,
                 whole + one.longerBy);
        const Probed result = Probe(OutputOf(*window, row));
        QVERIFY2(result.seconds > 2.8, std::to_string(result.seconds).c_str());
        QCOMPARE(ReasonAt(*window, row), std::string(KeptDownloadStartedOverNote));
    }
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

    // Once more, only a part: a reversed one cannot be confirmed; the entry keeps the part.
    bool reversedRefused = false;
    WhenModalOpens<TFConvertAgain>([&reversedRefused](TFConvertAgain* dialog) {
        dialog->part.from->setText(QStringLiteral("0:02"));
        dialog->part.to->setText(QStringLiteral("1"));
        reversedRefused = !dialog->BOk->isEnabled();
        dialog->part.from->setText(QStringLiteral("0.5"));
        dialog->part.to->setText(QStringLiteral("0:02"));
        dialog->BOk->click();
    });
    window->ConvertAgain1Click();
    QVERIFY(ServeUntil([&] { return EndedAs(*window, 0, StatusOk); }));
    QVERIFY(reversedRefused);
    QVERIFY((EntryAt(window->state().entryList.get(), 0)->range == TimeRange{500, 2000}));
    const Probed part = Probe(OutputOf(*window, 0));
    QVERIFY2(part.seconds > 1.4 && part.seconds < 1.6, std::to_string(part.seconds).c_str());
    QCOMPARE(site.requests().size(), requests);

    // Delete takes the kept download with the entry; the results stay.
    shell_->answer = IdOk;
    window->DeleteEntry1Click();
    QCOMPARE(window->LVBook->lvdGetCount(), 0);
    QVERIFY(!std::filesystem::exists(keptPath));
    QVERIFY(std::filesystem::exists(again));
}

QTEST_MAIN(KeptDownloadsTest)
#include "KeptDownloadsTest.moc"
