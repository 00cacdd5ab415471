/*
 * Tests for the video address dialog that AskVideoUrl shows. Each test first registers a callback
 * with WhenModalOpens, which drives the TFEEntry once it opens. AskVideoUrl then runs the dialog
 * and returns true only when it was confirmed. The tests check that the caller's char buffer and
 * TimeRange are written only on that confirm. The message box, URL opening and help backends are
 * swapped per test and emptied again in cleanup.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

#include "ModalDriver.h"
#include "app/EntryDialog.h"
#include "app/ShellHelpers.h"
#include "app/ShellHooks.h"
#include "support/FixedTexts.h"

namespace {

// The ways of closing without OK, used as a data column. Q_DECLARE_METATYPE below lets
// QTest::addColumn and QFETCH carry it.
enum class CloseBy { CancelButton, EscapeKey, CloseBox };

} // namespace

Q_DECLARE_METATYPE(CloseBy)

class EntryDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Empties the backends set by some tests, whose lambdas capture locals of that test by
    // reference, so no later test can reach them after those locals are gone.
    void cleanup() {
        SetMessageBoxBackend({});
        SetOpenUrlBackend({});
        SetHelpHandler({});
    }

    void opensEmptyAndOkWithNothingTypedReturnsEmptyAddress() {
        char address[VideoUrlBufferSize] = "";
        // Starts non-empty, so comparing it with an empty string later proves the callback really
        // read the field.
        QString shown = QStringLiteral("not looked at");
        QString title;
        QString example;
        bool focused = false;
        // The callback must be registered before AskVideoUrl, because the modal dialog keeps
        // AskVideoUrl from returning until it closes.
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            shown = dialog->EdURL->text();
            title = dialog->windowTitle();
            example = dialog->Label2->text();
            focused = dialog->focusWidget() == dialog->EdURL;
            QTest::mouseClick(dialog->BOk, Qt::LeftButton);
        });
        QVERIFY(AskVideoUrl(static_cast<QWidget*>(nullptr), address));
        QCOMPARE(shown, QString());
        QCOMPARE(title, QStringLiteral("Add Video Entry"));
        QCOMPARE(example, QStringLiteral("Example:  ") + QString::fromLatin1(ExampleWatchUrl));
        QCOMPARE(std::string(address), std::string());
        QVERIFY(focused);
    }

    void enterConfirmsTheTypedAddress() {
        char address[VideoUrlBufferSize] = "";
        const QString typed = QStringLiteral("http://www.youtube.com/watch?v=abcdefghijk");
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            QTest::keyClicks(dialog->EdURL, typed);
            QTest::keyClick(dialog->EdURL, Qt::Key_Return);
        });
        TFEEntry dialog;
        QVERIFY(AskVideoUrl(&dialog, address));
        QCOMPARE(QString::fromUtf8(address), typed);
        // The dialog passed in by the caller is the one that is run, so its properties can be read
        // after AskVideoUrl returns.
        QCOMPARE(dialog.property("helpContext").toInt(), 10);
    }

    // Enter on the focused Cancel button cancels, whatever the address field holds.
    void enterOnAFocusedButtonPressesIt() {
        char address[VideoUrlBufferSize] = "kept";
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            QTest::keyClicks(dialog->EdURL, QStringLiteral("http://www.youtube.com/watch?v=x"));
            dialog->BCancel->setFocus();
            QTest::keyClick(dialog->BCancel, Qt::Key_Return);
        });
        QVERIFY(!AskVideoUrl(static_cast<QWidget*>(nullptr), address));
        QCOMPARE(std::string(address), std::string("kept"));
    }

    // The part of the video: both times, one alone, none; OK waits for a part that can be.
    void aPartIsAskedWithTheAddress() {
        // Times are read as h:m:s or m:s with optional fractions, in milliseconds. For example,
        // "1:30.5" gives 60000 + 30500 = 90500, and "1:02:03" gives 3600000 + 120000 + 3000 =
        // 3723000. An empty end gives -1 and an empty start gives 0. A reversed or zero-length
        // part, a second count of 75, or a word leaves OK disabled.
        const struct {
            const char* from;
            const char* to;
            bool accepted;
            TimeRange range;
        } rows[] = {
            {"1:00", "1:30.5", true, {60000, 90500}},
            {"", "0:10", true, {0, 10000}},
            {"1:02:03", "", true, {3723000, -1}},
            {"", "", true, {}},
            {"2:00", "1:00", false, {}},
            {"0:10", "0:10", false, {}},
            {"1:75", "", false, {}},
            {"", "soon", false, {}},
        };
        for (const auto& row : rows) {
            char address[VideoUrlBufferSize] = "http://www.youtube.com/watch?v=abcdefghijk";
            // The preset range of 5 to 6 seconds must show as "0:05" in the start field, and a
            // refused row must leave it untouched.
            TimeRange range{5000, 6000};
            bool okEnabled = false;
            QString shownFrom;
            WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
                shownFrom = dialog->part.from->text();
                dialog->part.from->setText(QString::fromLatin1(row.from));
                dialog->part.to->setText(QString::fromLatin1(row.to));
                okEnabled = dialog->BOk->isEnabled();
                // When OK is disabled, Cancel ends the modal run so that the loop can go on to the
                // next row.
                if (okEnabled) dialog->BOk->click();
                else dialog->BCancel->click();
            });
            QCOMPARE(AskVideoUrl(static_cast<QWidget*>(nullptr), address, &range), row.accepted);
            QCOMPARE(shownFrom, QStringLiteral("0:05"));
            QCOMPARE(okEnabled, row.accepted);
            if (row.accepted) QVERIFY(range == row.range);
            else QVERIFY((range == TimeRange{5000, 6000}));
        }
    }

    void closingWithoutOkLeavesTheBufferAlone_data() {
        QTest::addColumn<CloseBy>("closeBy");
        QTest::newRow("Cancel button") << CloseBy::CancelButton;
        QTest::newRow("Esc") << CloseBy::EscapeKey;
        QTest::newRow("close box") << CloseBy::CloseBox;
    }
    void closingWithoutOkLeavesTheBufferAlone() {
        QFETCH(CloseBy, closeBy);
        char address[VideoUrlBufferSize] = "kept";
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            dialog->EdURL->setText(QStringLiteral("http://www.youtube.com/watch?v=other"));
            switch (closeBy) {
            case CloseBy::CancelButton:
                QTest::mouseClick(dialog->BCancel, Qt::LeftButton);
                break;
            case CloseBy::EscapeKey:
                QTest::keyClick(dialog->EdURL, Qt::Key_Escape);
                break;
            case CloseBy::CloseBox:
                dialog->close();
                break;
            }
        });
        QVERIFY(!AskVideoUrl(static_cast<QWidget*>(nullptr), address));
        QCOMPARE(std::string(address), std::string("kept"));
    }

    void overlongAddressIsCutTo1999Characters() {
        char address[VideoUrlBufferSize] = "";
        const QString typed =
            QStringLiteral("http://www.youtube.com/watch?v=") + QString(2100, QLatin1Char('x'));
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            // Raising the field's own limit makes sure the cut to 1999 characters comes from
            // copying into the buffer, not from the line edit. The typed text is 31 + 2100
            // characters long.
            dialog->EdURL->setMaxLength(4000);
            dialog->EdURL->setText(typed);
            dialog->accept();
        });
        QVERIFY(AskVideoUrl(static_cast<QWidget*>(nullptr), address));
        QCOMPARE(std::strlen(address), std::size_t{1999});
        QCOMPARE(QString::fromUtf8(address), typed.left(1999));
    }

    void findVideosOpensTheSearchPage() {
        std::vector<std::string> opened;
        SetOpenUrlBackend([&](const std::string& url) {
            opened.push_back(url);
            return 1;
        });
        int boxes = 0;
        SetMessageBoxBackend([&](int, const std::string&, const std::string&) {
            ++boxes;
            return int(IdOk);
        });
        TFEEntry dialog;
        // Emitting the signal runs the handler without showing the dialog. The backend's return of
        // 1 counts as success, so no message box is expected.
        emit dialog.LBFindVideos->linkActivated(QStringLiteral("#"));
        QCOMPARE(opened, std::vector<std::string>{VideoSearchUrl});
        QCOMPARE(boxes, 0);
    }

    void findVideosWithoutBrowserSaysSoAndStaysOpen() {
        // A return of 0 stands for a failed open. One information box with the page address must
        // follow, and the dialog stays open until reject() ends it.
        SetOpenUrlBackend([](const std::string&) { return 0; });
        std::vector<std::string> messages;
        SetMessageBoxBackend([&](int flags, const std::string& caption, const std::string& text) {
            messages.push_back(std::to_string(flags) + "|" + caption + "|" + text);
            return int(IdOk);
        });
        bool stillOpen = false;
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            dialog->LBFindVideosClick();
            stillOpen = dialog->isVisible();
            dialog->reject();
        });
        char address[VideoUrlBufferSize] = "";
        QVERIFY(!AskVideoUrl(static_cast<QWidget*>(nullptr), address));
        QVERIFY(stillOpen);
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(messages[0], std::to_string(MbIconInformation) + "|" + AppTitle +
                                  "|Could not open the web page " + VideoSearchUrl);
    }

    void findVideosLabelLooksLikeALink() {
        TFEEntry dialog;
        QVERIFY(dialog.LBFindVideos->text().contains(QStringLiteral("Find Videos")));
        QVERIFY(dialog.LBFindVideos->text().contains(QStringLiteral("underline")));
        QCOMPARE(dialog.LBFindVideos->cursor().shape(), Qt::PointingHandCursor);
        // The fixed size and OK as the default button are part of what the dialog must look like.
        QCOMPARE(dialog.size(), QSize(426, 172));
        QVERIFY(dialog.BOk->isDefault());
    }
};

QTEST_MAIN(EntryDialogTest)
#include "EntryDialogTest.moc"
