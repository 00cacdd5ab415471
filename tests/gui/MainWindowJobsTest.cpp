// The main window with running jobs: adding from the URL panel, what the row says when the
// extractor or the encoder is missing, the close question while entries work, and a shutdown
// that cancels downloads and conversions and removes unfinished outputs.
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "common/FakeSite.h"
#include "convert/OutputName.h"
#include "jobs/FailureReasons.h"
#include "site/Extractor.h"

namespace {

bool ServeUntil(const std::function<bool()>& done,
                std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    return WaitFor(done, deadline, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
}

std::int16_t StatusAt(TFMain& window, int row) {
    const VideoEntry* entry = EntryAt(window.state().entryList.get(), row);
    return entry != nullptr ? entry->status.load() : std::int16_t{-100};
}

// The entry's worker has ended: its status is final and stays.
bool Ended(TFMain& window, int row) {
    const VideoEntry* entry = EntryAt(window.state().entryList.get(), row);
    return entry != nullptr && !WorkerActive(entry->worker);
}

// A tenth of a second of silence as a WAV file: 8 kHz, mono, 16 bits.
void WriteSilence(const std::string& path) {
    const std::uint32_t samples = 800;
    const std::uint32_t dataBytes = samples * 2;
    auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::string wav = "RIFF";
    le(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);        // PCM
    le(wav, 1, 2);        // mono
    le(wav, 8000, 4);     // samples per second
    le(wav, 16000, 4);    // bytes per second
    le(wav, 2, 2);        // bytes per sample
    le(wav, 16, 2);       // bits per sample
    wav += "data";
    le(wav, dataBytes, 4);
    wav.append(dataBytes, '\0');
    std::ofstream(path, std::ios::binary) << wav;
}

std::string OutputPathAt(TFMain& window, int row) {
    char path[ProgramPathBufferSize] = "";
    if (const VideoEntry* entry = EntryAt(window.state().entryList.get(), row))
        CopyEntryOutputPath(entry, path, sizeof path);
    return path;
}

// Feeds a FIFO with the first part of a video and then holds it open, so that the encoder that
// reads it keeps converting until it is ended.
class StalledInput {
public:
    StalledInput(const std::string& fifo, std::string bytes)
        : fifo_(fifo), bytes_(std::move(bytes)) {
        ::mkfifo(fifo.c_str(), 0600);
        writer_ = std::thread([this] { feed(); });
    }
    ~StalledInput() {
        done_ = true;
        writer_.join();
    }
    bool fed() const { return fed_; }

private:
    void feed() {
        int fd = -1;
        // Without a reader the open fails at once; the encoder opens its end when it starts.
        while (!done_ && (fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);
        const std::size_t half = bytes_.size() / 2;
        for (std::size_t sent = 0; sent < half && !done_;) {
            const ssize_t wrote = ::write(fd, bytes_.data() + sent, half - sent);
            if (wrote <= 0) break;
            sent += static_cast<std::size_t>(wrote);
        }
        fed_ = true;
        while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::close(fd);
    }

    std::string fifo_;
    std::string bytes_;
    std::atomic<bool> done_{false};
    std::atomic<bool> fed_{false};
    std::thread writer_;
};

} // namespace

class MainWindowJobsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterAddsTheAddressAndKeepsTheBoxReady();
    void invalidAddressIsRefusedAndTheEditEmptied();
    void anAddressWaitsForTheExtractor();
    void anEncoderThatCannotStartKeepsItsEntry();
    void closingWithTwoDownloadsAsksFirst();
    void anAddressOfSeveralVideosAsksBeforeAddingThem();
    void entryConvertingAtShutdownLosesItsOutput();

private:
    std::unique_ptr<ShellRecorder> shell_;
};

void MainWindowJobsTest::initTestCase() {
    // A FIFO whose reader is gone must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
}

void MainWindowJobsTest::init() {
    shell_ = std::make_unique<ShellRecorder>();
}
void MainWindowJobsTest::cleanup() {
    shell_.reset();
}

// Typed as a user types, into whatever has the keyboard: paste, Enter, paste, Enter adds both,
// and the box is ready for the next one each time.
void MainWindowJobsTest::enterAddsTheAddressAndKeepsTheBoxReady() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    // Without an extractor the old page's lack of a video is the whole story.
    window->state().extractorPath[0] = '\0';
    window->EVideoEntry->setFocus();
    const QString addresses[] = {QString::fromStdString(FakeSite::watchUrl("novideo")),
                                 QString::fromStdString(FakeSite::watchUrl("novideo-2"))};
    for (int row = 0; row < 2; ++row) {
        QWidget* typing = window->focusWidget();
        QCOMPARE(typing, static_cast<QWidget*>(window->EVideoEntry));
        QTest::keyClicks(typing, addresses[row]);
        QTest::keyClick(typing, Qt::Key_Return);
        QCOMPARE(window->EVideoEntry->text(), QString());
        QCOMPARE(window->LVBook->lvdGetCount(), row + 1);
        // The new entry is the one the commands act on.
        QCOMPARE(window->LVBook->lvdIndexFocused(), row);
        QCOMPARE(window->LVBook->lvdItemSelected(row), static_cast<int>(LvisSelected));
        QCOMPARE(CellText(*window, row, 0), addresses[row]);
    }
    QCOMPARE(window->focusWidget(), static_cast<QWidget*>(window->EVideoEntry));
    QVERIFY(window->RxGIFAnimator1->isVisible());
    QVERIFY(shell_->opened.empty());

    // The page has no video: the job ends, the animation stops and Resume becomes available;
    // the row says why.
    QVERIFY(ServeUntil([&] { return StatusAt(*window, 1) == StatusCancelledNotFound; }));
    QVERIFY(ServeUntil([&] { return !window->RxGIFAnimator1->isVisible(); }));
    QVERIFY(ServeUntil([&] { return window->Resume1->isEnabled(); }));
    QVERIFY(window->DeleteEntry1->isEnabled());
    QVERIFY(!window->Stop1->isEnabled());
    QVERIFY(!window->PlayVideo1->isEnabled());
    QCOMPARE(CellText(*window, 1, 2),
             QStringLiteral("Cancelled (not found): ") + QString::fromUtf8(PageHoldsNoVideoReason));
    QVERIFY(shell_->boxes.empty());
}

void MainWindowJobsTest::invalidAddressIsRefusedAndTheEditEmptied() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    window->EVideoEntry->setText(QStringLiteral("ftp://example.org/not-a-watch-page"));
    QTest::mouseClick(window->BDownload, Qt::LeftButton);
    QCOMPARE(shell_->boxes.size(), size_t{1});
    QCOMPARE(shell_->boxes[0].text, std::string(InvalidUrlMessage));
    QCOMPARE(window->EVideoEntry->text(), QString());
    QCOMPARE(window->LVBook->lvdGetCount(), 0);
    QVERIFY(!window->RxGIFAnimator1->isVisible());
}

// Without an extractor the address stays in the list, failed with the package to install on its
// row; once one is beside the program, Resume reads the page.
void MainWindowJobsTest::anAddressWaitsForTheExtractor() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    window->state().extractorPath[0] = '\0';
    window->EVideoEntry->setText(QString::fromStdString(FakeSite::todayUrl("/page/clip")));
    QTest::mouseClick(window->BDownload, Qt::LeftButton);
    QCOMPARE(window->LVBook->lvdGetCount(), 1);
    QVERIFY(ServeUntil([&] { return Ended(*window, 0); }));
    QCOMPARE(StatusAt(*window, 0), std::int16_t{StatusCancelledNotFound});
    QCOMPARE(CellText(*window, 0, 2),
             QStringLiteral("Cancelled (not found): ") + QString::fromUtf8(NoExtractorReason));
    QVERIFY(CellText(*window, 0, 2).contains(QStringLiteral("sudo apt install yt-dlp")));
    QVERIFY(shell_->boxes.empty());
    QVERIFY(window->Resume1->isEnabled());

    std::filesystem::create_symlink(FakeSite::standInExtractor(),
                                    folders.path("program/" + std::string(ExtractorFileName)));
    window->Resume1Click();
    QVERIFY(ServeUntil([&] { return StatusAt(*window, 0) == StatusOk && Ended(*window, 0); }));
    QCOMPARE(CellText(*window, 0, 2), QStringLiteral("OK"));
    QVERIFY(shell_->boxes.empty());
}

// A conversion whose encoder cannot start keeps its entry, says why on its row without a message,
// and converts on Resume once the encoder is there.
void MainWindowJobsTest::anEncoderThatCannotStartKeepsItsEntry() {
    ProgramFolders folders;
    folders.writeSettings();
    const std::string source = folders.path("clip.wav");
    WriteSilence(source);
    auto window = StartMainWindow(folders);
    StrCopyN(window->state().encoderPath, folders.path("no encoder here/ffmpeg").c_str(),
             ProgramPathBufferSize);
    for (int round = 0; round < 2; ++round) {
        window->AddLocalFile(source.c_str());
        QCOMPARE(window->LVBook->lvdIndexFocused(), round);
        QVERIFY(ServeUntil([&] { return Ended(*window, round); }));
        QCOMPARE(StatusAt(*window, round), std::int16_t{StatusConversionError});
        QCOMPARE(CellText(*window, round, 2),
                 QStringLiteral("Conversion Error: ") + QString::fromUtf8(EncoderNotFoundReason));
    }
    QVERIFY(shell_->boxes.empty());
    QVERIFY(ServeUntil([&] { return !window->RxGIFAnimator1->isVisible(); }));

    StrCopyN(window->state().encoderPath, EncoderFileName, ProgramPathBufferSize);
    window->UpdateCommandStates();
    QVERIFY(window->Resume1->isEnabled());
    window->Resume1Click();
    QVERIFY(ServeUntil([&] { return StatusAt(*window, 1) == StatusOk && Ended(*window, 1); }));
    QVERIFY(std::filesystem::is_regular_file(OutputPathAt(*window, 1)));
    QCOMPARE(StatusAt(*window, 0), std::int16_t{StatusConversionError});
}

// The window asks with its own box; Yes adds one row per further video, No cancels the row.
void MainWindowJobsTest::anAddressOfSeveralVideosAsksBeforeAddingThem() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    StrCopyN(window->state().extractorPath, FakeSite::standInExtractor().c_str(),
             ProgramPathBufferSize);
    shell_->answer = IdYes;
    window->AddWatchAddress(FakeSite::todayUrl("/flatlist").c_str());
    QVERIFY(ServeUntil([&] { return window->LVBook->lvdGetCount() == 3; }));
    QCOMPARE(shell_->boxes.size(), size_t{1});
    QCOMPARE(shell_->boxes[0].text, std::string("This address holds 3 videos. Add them all?"));
    QCOMPARE(shell_->boxes[0].caption, std::string(AppTitle));
    QCOMPARE(shell_->boxes[0].flags, int(MbYesNo | MbIconQuestion));
    for (int row = 0; row < 3; ++row)
        QVERIFY(ServeUntil([&] { return StatusAt(*window, row) == StatusOk; }));

    shell_->answer = IdNo;
    window->AddWatchAddress(FakeSite::todayUrl("/flatlist").c_str());
    QVERIFY(ServeUntil([&] { return StatusAt(*window, 3) == StatusCancelled; }));
    QCOMPARE(shell_->boxes.size(), size_t{2});
    QCOMPARE(window->LVBook->lvdGetCount(), 4);
}

void MainWindowJobsTest::closingWithTwoDownloadsAsksFirst() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    for (const char* key : {"slow-1", "slow-2"}) {
        window->EVideoEntry->setText(QString::fromStdString(FakeSite::watchUrl(key)));
        window->BDownloadClick();
    }
    QVERIFY(ServeUntil([&] {
        return StatusAt(*window, 0) == StatusDownloading &&
               StatusAt(*window, 1) == StatusDownloading;
    }));
    QVERIFY(ServeUntil([&] { return CellText(*window, 1, 2).contains(QStringLiteral("KB - ")); }));
    QVERIFY(CellText(*window, 1, 2).startsWith(QStringLiteral("Downloading  ")));

    shell_->answer = IdCancel;
    QVERIFY(!CloseMainWindow(*window));
    QCOMPARE(shell_->boxes.size(), size_t{1});
    QCOMPARE(shell_->boxes[0].text, std::string("2 remaining threads. Quit ?"));
    QCOMPARE(shell_->boxes[0].caption, std::string(AppTitle));
    QVERIFY(window->isVisible());
    QCOMPARE(StatusAt(*window, 0), std::int16_t{StatusDownloading});
    QCOMPARE(StatusAt(*window, 1), std::int16_t{StatusDownloading});

    shell_->answer = IdOk;
    QVERIFY(CloseMainWindow(*window));
    const auto started = std::chrono::steady_clock::now();
    window.reset();
    const auto shutdown = std::chrono::steady_clock::now() - started;
    qInfo("shutdown with two downloads running: %lld ms",
          static_cast<long long>(
              std::chrono::duration_cast<std::chrono::milliseconds>(shutdown).count()));
    QVERIFY(shutdown < std::chrono::seconds(5));

    auto again = StartMainWindow(folders);
    QCOMPARE(again->LVBook->lvdGetCount(), 2);
    QCOMPARE(CellText(*again, 0, 2), QStringLiteral("Cancelled"));
    QCOMPARE(CellText(*again, 1, 2), QStringLiteral("Cancelled"));
    QVERIFY(again->Resume1->isEnabled());
}

void MainWindowJobsTest::entryConvertingAtShutdownLosesItsOutput() {
    ProgramFolders folders;
    folders.writeSettings();
    const std::string video = folders.path("source.flv");
    const std::string make =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=duration=4:size=320x240:rate=25 "
        "-f lavfi -i sine=duration=4 -c:v flv1 -c:a libmp3lame -ar 22050 -f flv '" +
        video + "'";
    QCOMPARE(std::system(make.c_str()), 0);
    const std::string fifo = folders.path("stalled.flv");
    StalledInput input(fifo, Sandbox::read(video));

    auto window = StartMainWindow(folders);
    window->AddLocalFile(fifo.c_str());
    QCOMPARE(window->LVBook->lvdGetCount(), 1);
    QCOMPARE(window->LVBook->lvdIndexFocused(), 0);
    QVERIFY(ServeUntil([&] { return input.fed() && StatusAt(*window, 0) == StatusConverting; }));
    std::string output;
    // The encoder writes under the output's working name; the output's own name stays free.
    QVERIFY(ServeUntil([&] {
        output = OutputPathAt(*window, 0);
        return !output.empty() && std::filesystem::exists(WorkingOutputPath(output.c_str()));
    }));
    QVERIFY(!std::filesystem::exists(output));
    QCOMPARE(CellText(*window, 0, 2), QStringLiteral("Converting"));
    // A converting local file can be stopped; Delete waits for its end.
    QVERIFY(window->Stop1->isEnabled());
    QVERIFY(!window->DeleteEntry1->isEnabled());

    shell_->answer = IdOk;
    QVERIFY(CloseMainWindow(*window));
    QCOMPARE(shell_->boxes.size(), size_t{1});
    QCOMPARE(shell_->boxes[0].text, std::string("1 remaining threads. Quit ?"));
    window.reset();
    QVERIFY(!std::filesystem::exists(output));
    QVERIFY(!std::filesystem::exists(WorkingOutputPath(output.c_str())));

    const std::vector<StoredEntry> stored = folders.readEntries();
    QCOMPARE(stored.size(), size_t{1});
    QCOMPARE(stored[0].status, std::int16_t{StatusCancelled});
    QCOMPARE(stored[0].outputPath, output);
}

QTEST_MAIN(MainWindowJobsTest)
#include "MainWindowJobsTest.moc"
