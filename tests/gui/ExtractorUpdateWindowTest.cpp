// Help > Update the Extractor in the window: a progress dialog while the update runs on its
// thread, its one line afterwards, and the new copy in use at once; a release signed by another
// key is refused, and Cancel keeps what was there. Release folders of the test's own, served by
// the fake site and checked with the real gpgv.
#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "common/FakeSite.h"
#include "common/SignedRelease.h"

namespace {

constexpr char ReleaseVersion[] = "2030.01.01";

// Points the window's updates at a release folder and a keyring for as long as it lives.
class ScopedReleaseSource {
public:
    ScopedReleaseSource(const std::string& releases, const std::string& keyring) {
        ::setenv("VIDFERRY_EXTRACTOR_RELEASES", releases.c_str(), 1);
        ::setenv("VIDFERRY_EXTRACTOR_KEYRING", keyring.c_str(), 1);
    }
    ~ScopedReleaseSource() {
        ::unsetenv("VIDFERRY_EXTRACTOR_RELEASES");
        ::unsetenv("VIDFERRY_EXTRACTOR_KEYRING");
    }
    ScopedReleaseSource(const ScopedReleaseSource&) = delete;
    ScopedReleaseSource& operator=(const ScopedReleaseSource&) = delete;
};

// What the progress dialog showed when it opened.
struct SeenDialog {
    bool opened = false;
    QString title;
    QString label;
    bool modal = false;
};

void WatchProgressDialog(SeenDialog* seen, bool cancel) {
    WhenModalOpens<QProgressDialog>([seen, cancel](QProgressDialog* dialog) {
        seen->opened = true;
        seen->title = dialog->windowTitle();
        seen->label = dialog->labelText();
        seen->modal = dialog->isModal() || dialog->windowModality() != Qt::NonModal;
        // As the user does: the button (QProgressDialog::cancel() alone tells no one).
        if (cancel) QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
}

} // namespace

class ExtractorUpdateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void signedReleaseIsInstalledAndUsed_data();
    void signedReleaseIsInstalledAndUsed();
    void cancelKeepsTheExtractorInUse();
};

void ExtractorUpdateWindowTest::signedReleaseIsInstalledAndUsed_data() {
    QTest::addColumn<bool>("signedByRelease");
    QTest::newRow("signed by the release key") << true;
    QTest::newRow("signed by another key") << false;
}

void ExtractorUpdateWindowTest::signedReleaseIsInstalledAndUsed() {
    QFETCH(bool, signedByRelease);
    Sandbox keys;
    const ThrowawayKey releaseKey(keys, "release-key");
    const ThrowawayKey otherKey(keys, "other-key");
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    WriteRelease((site.folder() / "releases" / "good").string(), StandInCopy(ReleaseVersion),
                 signedByRelease ? &releaseKey : &otherKey);
    ScopedReleaseSource source(ReleasesUrl("plain", "good"), releaseKey.keyring());
    ShellRecorder shell;
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    const std::string before = window->state().extractorPath;
    const std::string copy = folders.data() + "/bin/yt-dlp";

    SeenDialog seen;
    WatchProgressDialog(&seen, false);
    auto* command = window->findChild<QAction*>(QStringLiteral("UpdateExtractor1"));
    QVERIFY(command != nullptr);
    QVERIFY(command->isEnabled());
    command->trigger();

    QVERIFY(seen.opened);
    QCOMPARE(seen.title, QStringLiteral("Update the Extractor"));
    QVERIFY(seen.modal);
    QVERIFY(!seen.label.isEmpty());
    QCOMPARE(shell.boxes.size(), std::size_t{1});
    const ShellRecorder::Box& box = shell.boxes[0];
    QCOMPARE(box.caption, std::string(AppTitle));
    if (signedByRelease) {
        QCOMPARE(box.flags, MbOk | MbIconInformation);
        QVERIFY2(box.text.rfind(std::string("Installed yt-dlp ") + ReleaseVersion, 0) == 0,
                 box.text.c_str());
        QCOMPARE(Sha256(Sandbox::read(copy)), Sha256(StandInCopy(ReleaseVersion)));
        // The next download already uses the new copy.
        QCOMPARE(std::string(window->state().extractorPath), copy);
    } else {
        QCOMPARE(box.flags, MbOk | MbIconWarning);
        QVERIFY2(box.text.rfind("Not updated: ", 0) == 0, box.text.c_str());
        QVERIFY2(box.text.find("signature") != std::string::npos, box.text.c_str());
        QVERIFY(!std::filesystem::exists(copy));
        QCOMPARE(std::string(window->state().extractorPath), before);
    }
    QVERIFY(CloseMainWindow(*window));
}

void ExtractorUpdateWindowTest::cancelKeepsTheExtractorInUse() {
    Sandbox keys;
    const ThrowawayKey releaseKey(keys, "release-key");
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    WriteRelease((site.folder() / "releases" / "good").string(), StandInCopy(ReleaseVersion),
                 &releaseKey);
    // Served slowly, so that the update is still fetching when Cancel is pressed.
    ScopedReleaseSource source(ReleasesUrl("slow", "good"), releaseKey.keyring());
    ShellRecorder shell;
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    const std::string before = window->state().extractorPath;

    SeenDialog seen;
    WatchProgressDialog(&seen, true);
    window->findChild<QAction*>(QStringLiteral("UpdateExtractor1"))->trigger();

    QVERIFY(seen.opened);
    // Cancelled by the user: nothing to tell, nothing installed, nothing left behind.
    QVERIFY2(shell.boxes.empty(), shell.boxes.empty() ? "" : shell.boxes[0].text.c_str());
    QVERIFY(!std::filesystem::exists(folders.data() + "/bin/yt-dlp"));
    QCOMPARE(std::string(window->state().extractorPath), before);
    QVERIFY(CloseMainWindow(*window));
    if (std::filesystem::exists(folders.data() + "/bin"))
        for (const auto& item : std::filesystem::directory_iterator(folders.data() + "/bin"))
            QVERIFY2(item.path().filename().string().rfind(".yt-dlp-update-", 0) != 0,
                     item.path().c_str());
}

QTEST_MAIN(ExtractorUpdateWindowTest)
#include "ExtractorUpdateWindowTest.moc"
