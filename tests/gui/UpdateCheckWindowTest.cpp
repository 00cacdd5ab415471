// The window's update check: it never holds the window, it asks only about a newer version and
// opens the home page only on OK, and the Settings switch turns it off.
#include <QApplication>
#include <QTest>

#include <chrono>
#include <string>

#include "MainWindowFixture.h"
#include "common/FakeSite.h"
#include "jobs/UpdateCheckJob.h"

namespace {

// Handles pending events for up to 10 ms; WaitFor calls it between polls, so network replies and
// posted events get processed.
void Serve() {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Counts the logged requests that start with GET followed by the version URL; rfind from position
// 0 is a starts-with test.
int VersionRequests(const FakeSite& site) {
    int count = 0;
    for (const auto& line : site.requests())
        if (line.rfind(std::string("GET ") + VersionUrl, 0) == 0) ++count;
    return count;
}

} // namespace

class UpdateCheckWindowTest : public QObject {
    Q_OBJECT
private slots:
    void checkRunsBesideTheWindow();
    void onlyANewerVersionIsOffered_data();
    void onlyANewerVersionIsOffered();
    void switchedOffMakesNoRequest();
};

void UpdateCheckWindowTest::checkRunsBesideTheWindow() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ShellRecorder shell;
    site.setVersionText("99.0\n");
    // 99.0 is newer than the running version, and holding it back keeps the check in flight.
    site.holdVersion(true);
    ProgramFolders folders;
    // A last check day of 0 makes the window start a check on startup.
    folders.writeSettings([](AppSettings& settings) { settings.lastUpdateCheckDay = 0; });

    auto window = StartMainWindow(folders);
    // The window is up and working while the server still holds the answer back.
    QVERIFY(window->hasActivated());
    QVERIFY(WaitFor([&] { return VersionRequests(site) == 1; }, std::chrono::seconds(30), Serve));
    QVERIFY(window->updateCheck().running());
    QVERIFY(shell.boxes.empty());
    // The day is recorded only once the answer arrives, so it is still 0 while the reply is held.
    QCOMPARE(window->state().settings.lastUpdateCheckDay, 0);

    // Releasing the reply lets the check finish and ask its question.
    site.holdVersion(false);
    QVERIFY(WaitFor([&] { return !shell.boxes.empty(); }, std::chrono::seconds(30), Serve));
    QCOMPARE(shell.boxes.size(), std::size_t{1});
    QCOMPARE(shell.boxes[0].text, std::string(UpdateQuestion));
    QCOMPARE(shell.boxes[0].flags, MbOkCancel | MbIconQuestion);
    // The recorder's default answer opens the home page, once.
    QCOMPARE(shell.opened, std::vector<std::string>{HomePageUrl});
    QCOMPARE(window->state().settings.lastUpdateCheckDay, TodayDayNumber());
    QVERIFY(CloseMainWindow(*window));
    window.reset();
    // After closing, the day is also found in the stored settings.
    QCOMPARE(folders.readSettings().lastUpdateCheckDay, TodayDayNumber());
}

void UpdateCheckWindowTest::onlyANewerVersionIsOffered_data() {
    QTest::addColumn<QString>("published");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("opens");
    // The same version and an older one ask nothing; a newer one asks, and Cancel keeps the page
    // unopened.
    QTest::newRow("same version") << QString::fromLatin1(VersionText) << int(IdOk) << false
                                  << false;
    QTest::newRow("older") << QStringLiteral("0.9.9") << int(IdOk) << false << false;
    QTest::newRow("newer, answered Cancel")
        << QStringLiteral("99.0") << int(IdCancel) << true << false;
}

void UpdateCheckWindowTest::onlyANewerVersionIsOffered() {
    QFETCH(QString, published);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, opens);
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ShellRecorder shell;
    shell.answer = answer;
    site.setVersionText(published.toStdString() + "\n");
    ProgramFolders folders;
    folders.writeSettings([](AppSettings& settings) { settings.lastUpdateCheckDay = 0; });

    auto window = StartMainWindow(folders);
    // The day number changing to today marks the end of the check, whatever its outcome.
    QVERIFY(WaitFor([&] { return window->state().settings.lastUpdateCheckDay == TodayDayNumber(); },
                    std::chrono::seconds(30), Serve));
    // The check has ended; its question, if any, comes with the next turn of the event loop.
    if (asks)
        QVERIFY(WaitFor([&] { return !shell.boxes.empty(); }, std::chrono::seconds(30), Serve));
    else
        Serve();
    QCOMPARE(shell.boxes.size(), asks ? std::size_t{1} : std::size_t{0});
    if (asks) QCOMPARE(shell.boxes[0].text, std::string(UpdateQuestion));
    QCOMPARE(shell.opened.empty(), !opens);
    QVERIFY(CloseMainWindow(*window));
}

void UpdateCheckWindowTest::switchedOffMakesNoRequest() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    ShellRecorder shell;
    site.setVersionText("99.0\n");
    // Held: a check that had started would still be running when the window closes.
    site.holdVersion(true);
    ProgramFolders folders;
    folders.writeSettings([](AppSettings& settings) {
        settings.lastUpdateCheckDay = 0;
        settings.checkForUpdates = 0;
    });

    auto window = StartMainWindow(folders);
    QVERIFY(window->hasActivated());
    // With checkForUpdates 0, no check is running right after activation.
    QVERIFY(!window->updateCheck().running());
    QVERIFY(CloseMainWindow(*window));
    window.reset();
    // Released only after the window is gone, so a request made at any point would still show in
    // the count below.
    site.holdVersion(false);
    QCOMPARE(VersionRequests(site), 0);
    QVERIFY(shell.boxes.empty());
    const AppSettings stored = folders.readSettings();
    // Neither setting is changed by a start with the switch off.
    QCOMPARE(stored.lastUpdateCheckDay, 0);
    QCOMPARE(int(stored.checkForUpdates), 0);
}

QTEST_MAIN(UpdateCheckWindowTest)
#include "UpdateCheckWindowTest.moc"
