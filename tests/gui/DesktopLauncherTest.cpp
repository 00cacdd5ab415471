// Opening with the desktop's launcher: a small xdg-open of our own on PATH records what it was
// given and ends as the test says.
#include <QDir>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "app/DesktopLauncher.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"

namespace {

// An xdg-open that writes its arguments, one a line, into the record file, then runs tail.
void WriteLauncher(const Sandbox& box, const std::string& tail) {
    const std::string path = box.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" +
                                                           box.path("record") + "\"\n" + tail +
                                                           "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Launchers deemed running are owned by the application until they end.
bool LaunchersEnded() {
    return WaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); },
                   std::chrono::seconds(20),
                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

} // namespace

class DesktopLauncherTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        path_ = qgetenv("PATH");
        std::filesystem::create_directories(box_.path("bin"));
        std::filesystem::remove(box_.path("record"));
        qputenv("PATH", QByteArray::fromStdString(box_.path("bin")));
    }
    void cleanup() {
        qputenv("PATH", path_);
        std::filesystem::remove(box_.path("bin/xdg-open"));
    }

    void theLaunchersExitCodeDecides_data() {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("verdictMs");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a program took it") << QStringLiteral("exit 0") << LauncherVerdictMs
                                           << true;
        QTest::newRow("no program for it") << QStringLiteral("exit 3") << LauncherVerdictMs
                                           << false;
        QTest::newRow("the action failed") << QStringLiteral("exit 4") << LauncherVerdictMs
                                           << false;
        QTest::newRow("killed") << QStringLiteral("kill -9 $$") << LauncherVerdictMs << false;
        // Still running when the verdict is due: it runs the program itself.
        QTest::newRow("still running") << QStringLiteral("/bin/sleep 2; exit 4") << 1 << true;
    }
    void theLaunchersExitCodeDecides() {
        QFETCH(QString, tail);
        QFETCH(int, verdictMs);
        QFETCH(bool, opened);
        WriteLauncher(box_, tail.toStdString());
        QCOMPARE(OpenWithDesktop(QStringLiteral("http://example.org/page?a=1&b=2"), verdictMs),
                 opened);
        QVERIFY(LaunchersEnded());
        QCOMPARE(Sandbox::read(box_.path("record")), std::string("http://example.org/page?a=1&b=2\n"));
    }

    // A path reaches the launcher whole and absolute, so that none reads as an option.
    void pathsAreHandedOverAbsolute_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("handed");
        const QString here = QDir::currentPath();
        QTest::newRow("absolute") << QStringLiteral("/films/a b.avi")
                                  << QStringLiteral("/films/a b.avi");
        QTest::newRow("relative") << QStringLiteral("films/a.avi") << here + QStringLiteral("/films/a.avi");
        QTest::newRow("like an option") << QStringLiteral("--help") << here + QStringLiteral("/--help");
    }
    void pathsAreHandedOverAbsolute() {
        QFETCH(QString, target);
        QFETCH(QString, handed);
        WriteLauncher(box_, "exit 0");
        QVERIFY(OpenWithDesktop(target));
        QCOMPARE(QString::fromStdString(Sandbox::read(box_.path("record"))), handed + QLatin1Char('\n'));
    }

    // Without xdg-open and with nothing else on PATH, nothing can open it.
    void withoutAnyLauncherNothingOpens() {
        QVERIFY(!OpenWithDesktop(QStringLiteral("http://example.org/")));
        QVERIFY(!OpenWithDesktop(QString::fromStdString(box_.path("bin"))));
        QVERIFY(!OpenWithDesktop(QString()));
    }

    // A launcher that cannot be started (not executable) is a failure, not a hang.
    void aLauncherThatCannotStartFails() {
        WriteLauncher(box_, "exit 0");
        std::filesystem::permissions(box_.path("bin/xdg-open"), std::filesystem::perms::owner_read);
        QVERIFY(!OpenWithDesktop(QStringLiteral("http://example.org/")));
    }

private:
    Sandbox box_;
    QByteArray path_;
};

QTEST_MAIN(DesktopLauncherTest)
#include "DesktopLauncherTest.moc"
