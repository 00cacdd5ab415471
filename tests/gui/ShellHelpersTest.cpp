/*
 * Tests the shell helpers: centring a window, the folder picker, message boxes, opening addresses
 * and the F1 help key. Several helpers route through replaceable backends or handlers. Tests
 * install the ones they need, and `cleanup` resets all three to empty so none leak into the next
 * test. The helper under test blocks while its dialog is open. `WhenModalOpens` therefore
 * registers, before each call, a callback that inspects the dialog and then closes it. The
 * expected positions assume a 1024 by 768 primary screen.
 */
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <string>

#include "ModalDriver.h"
#include "app/ShellHelpers.h"
#include "app/ShellHooks.h"
#include "common/Sandbox.h"

class ShellHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        SetMessageBoxBackend({});
        SetOpenUrlBackend({});
        SetHelpHandler({});
    }

    void centredPositionRoundsLeftEdgeToEight_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // The expected values follow x = ((screen - window) / 2 + 4) & ~7 and y = (screen -
        // window) / 2. For example, 1024 and 406 give 309, plus 4 is 313, and clearing the low
        // three bits gives 312. In the last row, -50 + 4 = -46, which becomes -48, because & ~7
        // rounds negative values down.
        QTest::newRow("400 on 1024") << 1024 << 768 << 400 << 300 << 312 << 234;
        QTest::newRow("rounds up from 4") << 1024 << 768 << 416 << 301 << 304 << 233;
        QTest::newRow("rounds down below 4") << 1024 << 768 << 406 << 300 << 312 << 234;
        QTest::newRow("odd difference truncates") << 1023 << 767 << 400 << 300 << 312 << 233;
        QTest::newRow("window wider than screen") << 800 << 600 << 900 << 700 << -48 << -50;
    }
    void centredPositionRoundsLeftEdgeToEight() {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(int, windowWidth);
        QFETCH(int, windowHeight);
        QFETCH(int, x);
        QFETCH(int, y);
        const CentredPosition at =
            CentreOnScreen(screenWidth, screenHeight, windowWidth, windowHeight);
        QCOMPARE(at.x, x);
        QCOMPARE(at.y, y);
    }

    void centerWindowOnScreenMovesWithoutResizing() {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // Every fixed position in this file depends on this screen size.
        QCOMPARE(screen, QSize(1024, 768));
        QDialog window;
        window.resize(400, 300);
        CenterWindowOnScreen(&window);
        // The frame's top-left corner is checked, so any window decoration is counted in the
        // position.
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(312, 234));
        QCOMPARE(window.size(), QSize(400, 300));
    }

    void browseForFolderStartsAtPathAndReturnsChoice() {
        Sandbox box;
        const std::string start = box.path("start");
        const std::string other = box.path("other");
        QDir().mkpath(QString::fromStdString(start));
        QDir().mkpath(QString::fromStdString(other));
        // The helper writes the chosen folder into this buffer in place, so the start path must
        // fit inside it.
        char path[262];
        std::strcpy(path, start.c_str());
        QString openedAt;
        QString title;
        bool centred = false;
        // Records the folder, title and position the picker opened with, then switches to the
        // other folder and accepts.
        WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
            openedAt = picker->directory().absolutePath();
            title = picker->windowTitle();
            const QRect frame = picker->frameGeometry();
            centred = frame.topLeft() ==
                      QPoint(((1024 - frame.width()) / 2 + 4) & ~7, (768 - frame.height()) / 2);
            picker->setDirectory(QString::fromStdString(other));
            static_cast<QDialog*>(picker)->accept();
        });
        // Accepting returns 1 and writes the picker's final folder into the buffer.
        QCOMPARE(BrowseForFolder(nullptr, "Select Temp Folder", 0, path), 1);
        QCOMPARE(openedAt, QString::fromStdString(start));
        QCOMPARE(title, QStringLiteral("Select Temp Folder"));
        QVERIFY(centred);
        QCOMPARE(QString::fromUtf8(path), QString::fromStdString(other));
    }

    void browseForFolderCancelledLeavesBufferAlone() {
        Sandbox box;
        char path[262];
        std::strcpy(path, box.root().c_str());
        const std::string before = path;
        WhenModalOpens<QFileDialog>([](QFileDialog* picker) { picker->reject(); });
        // Rejecting returns 0 and leaves the buffer byte for byte as it was.
        QCOMPARE(BrowseForFolder(nullptr, "Select Destination Folder", 0, path), 0);
        QCOMPARE(std::string(path), before);
    }

    void messageBoxBackendShowsCaptionTextAndButtons_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("pressOk");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("hasCancel");
        QTest::addColumn<int>("answer");
        // An information flag alone gives no Cancel button and answers IdOk. The question flags
        // add Cancel, which answers IdCancel.
        QTest::newRow("notice") << int(MbIconInformation) << true << int(QMessageBox::Information)
                                << false << int(IdOk);
        QTest::newRow("question answered OK") << int(MbOkCancel | MbIconQuestion) << true
                                              << int(QMessageBox::Question) << true << int(IdOk);
        QTest::newRow("question cancelled") << int(MbOkCancel | MbIconQuestion) << false
                                            << int(QMessageBox::Question) << true << int(IdCancel);
    }
    void messageBoxBackendShowsCaptionTextAndButtons() {
        QFETCH(int, flags);
        QFETCH(bool, pressOk);
        QFETCH(int, icon);
        QFETCH(bool, hasCancel);
        QFETCH(int, answer);
        // Installs the QMessageBox backend that AppMessageBox goes through. The backend is reset
        // again in `cleanup`.
        InstallShellBackends();
        QString caption;
        QString text;
        int shownIcon = -1;
        bool cancelShown = false;
        WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            cancelShown = box->button(QMessageBox::Cancel) != nullptr;
            box->button(pressOk ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        // The text is formatted printf-style, so "%d" with 2 gives "2 remaining threads. Quit ?".
        QCOMPARE(AppMessageBox(flags, "Vidferry", "%d remaining threads. Quit ?", 2), answer);
        QCOMPARE(caption, QStringLiteral("Vidferry"));
        QCOMPARE(text, QStringLiteral("2 remaining threads. Quit ?"));
        QCOMPARE(shownIcon, icon);
        QCOMPARE(cancelShown, hasCancel);
    }

    void escapeOnQuestionCountsAsCancel() {
        InstallShellBackends();
        // Pressing Escape on an OK/Cancel question must answer IdCancel.
        WhenModalOpens<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(AppMessageBox(MbOkCancel | MbIconQuestion, "Vidferry", "Quit ?"), int(IdCancel));
    }

    void openUrlRefusesAnEmptyAddress() {
        InstallShellBackends();
        // An empty address is refused with 0, without reaching any backend.
        QCOMPARE(OpenUrl(""), 0);
    }

    void helpKeyAsksForTheWindowsContext() {
        int asked = -1;
        SetHelpHandler([&](int context) { asked = context; });
        QDialog window;
        // Ties help context 50 to the window, so F1 pressed in it calls the handler with 50.
        SetHelpContext(&window, 50);
        InstallHelpKey(&window);
        window.show();
        // Whether the platform has made the window active yet must not matter.
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(asked, 50);
    }
};

QTEST_MAIN(ShellHelpersTest)
#include "ShellHelpersTest.moc"
