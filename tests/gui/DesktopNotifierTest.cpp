// Desktop notifications: what a notice says, and that it reaches a notification service on a
// private session bus of the test's own (a dbus-daemon started here), or nowhere without one.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <chrono>

#include "app/DesktopNotifier.h"
#include "common/WaitFor.h"

namespace {

// The service's side: records every notice it is given.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One notice as the service saw it. Only the application name, summary and body are kept; the
    // other Notify arguments are dropped.
    struct Received {
        QString app;
        QString summary;
        QString body;
    };
    // Notices in the order they arrived; the tests poll its size through Serve.
    std::vector<Received> received;

public slots:
    // The parameters follow the Notify method of org.freedesktop.Notifications: app name, replaced
    // id, icon, summary, body, actions, hints and timeout. It returns the notice's position as its
    // id, so the first notice gets 1, the second 2, and none gets 0.
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int) {
        received.push_back({app, summary, body});
        return static_cast<uint>(received.size());
    }
};

// Waits up to ten seconds for done while turning the event loop in 10 ms slices, so D-Bus calls
// and the daemon's output are delivered during the wait. The tests treat a false result as the
// condition not being met in time.
bool Serve(const std::function<bool()>& done) {
    return WaitFor(done, std::chrono::seconds(10),
                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

// Builds an entry with status "OK" and the flag true; the notices count such entries as finished.
EndedEntry Ok(const char* name) {
    return {QString::fromUtf8(name), QStringLiteral("OK"), true};
}
// The status text appears in the body in brackets after the name, as in "Clip (Conversion Error)".
EndedEntry Failed(const char* name, const char* status) {
    return {QString::fromUtf8(name), QString::fromUtf8(status), false};
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a whole list of ended entries as one column.
Q_DECLARE_METATYPE(std::vector<EndedEntry>)

class DesktopNotifierTest : public QObject {
    Q_OBJECT
private slots:
    // --nofork keeps the daemon as this QProcess's own child, so terminate in cleanupTestCase
    // reaches it. --print-address=1 writes the bus address to standard output.
    void initTestCase() {
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--print-address=1")});
        daemon_.start();
        QVERIFY2(daemon_.waitForStarted(10000), "dbus-daemon (Debian's dbus) is needed");
        // Waits for a whole line before reading it, so the address is never read half written.
        QVERIFY(Serve([this] { return daemon_.canReadLine(); }));
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        QVERIFY(!address_.isEmpty());
    }
    // Both named connections are dropped before the daemon they point to is stopped.
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        daemon_.terminate();
        daemon_.waitForFinished(10000);
    }

    // Rows trace the summary rules. One entry gives "Entry finished" or "Entry failed". A mix
    // gives the total and the split. All alike gives "N entries finished" or "N entries failed".
    // With seven entries the body lists the first five and then "and 2 more" (7 − 5).
    void noticeNamesTheEntries_data() {
        QTest::addColumn<std::vector<EndedEntry>>("ended");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::newRow("one finished") << std::vector<EndedEntry>{Ok("Clip")}
                                      << QStringLiteral("Entry finished") << QStringLiteral("Clip");
        QTest::newRow("one failed")
            << std::vector<EndedEntry>{Failed("Clip", "Conversion Error")}
            << QStringLiteral("Entry failed") << QStringLiteral("Clip (Conversion Error)");
        QTest::newRow("some of each")
            << std::vector<EndedEntry>{Ok("A"), Failed("B", "Cancelled (not found)"), Ok("C")}
            << QStringLiteral("3 entries ended: 2 finished, 1 failed")
            << QStringLiteral("A\nB (Cancelled (not found))\nC");
        QTest::newRow("many")
            << std::vector<EndedEntry>{Ok("1"), Ok("2"), Ok("3"), Ok("4"), Ok("5"), Ok("6"), Ok("7")}
            << QStringLiteral("7 entries finished") << QStringLiteral("1\n2\n3\n4\n5\nand 2 more");
        QTest::newRow("all failed")
            << std::vector<EndedEntry>{Failed("A", "Conversion Error"), Failed("B", "Conversion Error")}
            << QStringLiteral("2 entries failed")
            << QStringLiteral("A (Conversion Error)\nB (Conversion Error)");
    }
    // NoticeFor only builds the text, so no bus is needed here.
    void noticeNamesTheEntries() {
        QFETCH(std::vector<EndedEntry>, ended);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        const Notice notice = NoticeFor(ended);
        QCOMPARE(notice.summary, summary);
        QCOMPARE(notice.body, body);
    }

    // Entries that end close together while the window is not active share one notice, which
    // the service receives; none while the window is active.
    void theServiceReceivesOneNoticeForEntriesEndingTogether() {
        // The service and the program use separate named connections to the same daemon, so the
        // notice travels across the bus.
        QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("service"));
        QVERIFY(service.isConnected());
        FakeNotifications fake;
        // Both the object path and the well-known name are registered; a caller addresses the
        // service by both.
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
        // The notifier is given only a connection name, so the connection under that name is
        // opened first.
        QVERIFY(QDBusConnection::connectToBus(address_, QStringLiteral("program")).isConnected());

        // The lambda reads this flag by reference, so changing it later changes what the notifier
        // sees as the window being active.
        bool active = true;
        DesktopNotifier notifier([&active] { return active; }, QStringLiteral("program"));
        QSignalSpy sent(&notifier, &DesktopNotifier::noticeSent);
        notifier.entryEnded(Ok("Seen"));
        notifier.flush();
        // While the window is active, even an explicit flush sends nothing.
        QCOMPARE(sent.count(), 0);

        active = false;
        notifier.entryEnded(Ok("First"));
        notifier.entryEnded(Failed("Second", "Conversion Error"));
        // Two entries end without a flush, yet the service receives exactly one notice naming
        // both.
        QVERIFY(Serve([&] { return fake.received.size() == 1; }));
        QCOMPARE(sent.count(), 1);
        // The notice carries the application's own name, not the test's.
        QCOMPARE(fake.received[0].app, QStringLiteral("Vidferry"));
        QCOMPARE(fake.received[0].summary, QStringLiteral("2 entries ended: 1 finished, 1 failed"));
        QCOMPARE(fake.received[0].body, QStringLiteral("First\nSecond (Conversion Error)"));

        // Taking the service off the bus leaves the daemon without it for
        // withoutAServiceNothingBreaks.
        service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    // A bus without the service, and no bus at all: the notice goes nowhere and nothing breaks.
    void withoutAServiceNothingBreaks() {
        // Asking for the existing name "program" returns that connection.
        QVERIFY(QDBusConnection::connectToBus(address_, QStringLiteral("program")).isConnected());
        DesktopNotifier onBus([] { return false; }, QStringLiteral("program"));
        QSignalSpy sent(&onBus, &DesktopNotifier::noticeSent);
        onBus.entryEnded(Ok("Nobody listens"));
        onBus.flush();
        // noticeSent counts one notice even though no service answers. The signal marks the send,
        // not the delivery.
        QCOMPARE(sent.count(), 1);
        // Lets queued events run before the part without a bus begins.
        QTest::qWait(0);

        // The path cannot exist, so the connection named "none" is created but never connected.
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                      QStringLiteral("none"));
        DesktopNotifier noBus([] { return false; }, QStringLiteral("none"));
        QSignalSpy none(&noBus, &DesktopNotifier::noticeSent);
        noBus.entryEnded(Ok("No bus"));
        noBus.flush();
        // With no connected bus, nothing is sent and the signal stays silent.
        QCOMPARE(none.count(), 0);
        QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    }

private:
    // The private bus, which runs for the whole test case; address_ is the first line it prints.
    QProcess daemon_;
    QString address_;
};

QTEST_MAIN(DesktopNotifierTest)
#include "DesktopNotifierTest.moc"
