/*
 * Tests the tip-of-the-day window TFTip in two ways: directly, through Prepare and its click
 * handlers, and modally, through ShowTips and TipOfTheDayCommand. For the modal runs,
 * WhenModalOpens registers a callback that inspects the shown window and closes it, so the
 * blocking call can return. Tip lists end with an empty entry, and tipCount counts the entries
 * before it. The checks cover stepping through the tips and the enabled state of the stepping
 * buttons, Enter on a focused button, and the program's own three tips. They also cover the
 * startup check box being written back to AppSettings.showTips however the window closes, and the
 * designed size and focus chain.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <cstring>
#include <string>

#include "ModalDriver.h"
#include "app/TipDialog.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"

namespace {

// The three ways the modal window is closed in the data-driven box test: its Close button, Escape
// typed while the text has focus, and QWidget::close as a close box would do it.
enum class CloseBy { CloseButton, EscapeInText, CloseBox };

// Each list ends with an empty entry where counting stops, so ThreeTips gives tipCount 3 and
// OneTip gives 1, as the tests check.
const char* const ThreeTips[] = {"first", "second", "third", ""};
const char* const OneTip[] = {"only", ""};

// Snapshot of whether the Previous and Next buttons are enabled, read fresh on each StateOf call.
struct Buttons {
    bool previous;
    bool next;
};

Buttons StateOf(const TFTip& window) {
    return {window.BitBtnPrevious->isEnabled(), window.BitBtnNext->isEnabled()};
}

} // namespace

// Registers CloseBy with Qt's meta-type system, which QTest::addColumn<CloseBy> and QFETCH need to
// carry it in data rows.
Q_DECLARE_METATYPE(CloseBy)

class TipDialogTest : public QObject {
    Q_OBJECT
private slots:
    void stepsThroughThreeTipsWithoutWrapping() {
        TFTip window;
        // Prepare loads the list and shows the first tip: at index 0 Previous is off, and Next is
        // on because two more tips follow.
        window.Prepare(TipSetup{"Caption", "Heading", ThreeTips, 1}, 10);
        QCOMPARE(window.tipCount, 3);
        QCOMPARE(window.REText->toPlainText(), QStringLiteral("first"));
        QVERIFY(!StateOf(window).previous);
        QVERIFY(StateOf(window).next);

        QTest::mouseClick(window.BitBtnNext, Qt::LeftButton);
        QCOMPARE(window.REText->toPlainText(), QStringLiteral("second"));
        QVERIFY(StateOf(window).previous);
        QVERIFY(StateOf(window).next);

        // After two Next clicks the index is 2, the last of three, so Next turns off while
        // Previous stays on.
        QTest::mouseClick(window.BitBtnNext, Qt::LeftButton);
        QCOMPARE(window.tipIndex, 2);
        QCOMPARE(window.REText->toPlainText(), QStringLiteral("third"));
        QVERIFY(StateOf(window).previous);
        QVERIFY(!StateOf(window).next);

        // Stepping past either end stays inside the list.
        window.BitBtnNextClick();
        // The handler is called directly because a mouse click on the disabled button would emit
        // nothing; the handler itself must still refuse to step past index 2.
        QCOMPARE(window.tipIndex, 2);
        QCOMPARE(window.REText->toPlainText(), QStringLiteral("third"));

        QTest::mouseClick(window.BitBtnPrevious, Qt::LeftButton);
        QTest::mouseClick(window.BitBtnPrevious, Qt::LeftButton);
        QCOMPARE(window.tipIndex, 0);
        QVERIFY(!StateOf(window).previous);
        // Same check at the other end: Previous is disabled at index 0, so its handler is called
        // directly and must leave the index at 0.
        window.BitBtnPreviousClick();
        QCOMPARE(window.tipIndex, 0);
        QCOMPARE(window.REText->toPlainText(), QStringLiteral("first"));
    }

    // Enter on a focused stepping button steps; the window stays open.
    void enterOnAFocusedButtonPressesIt() {
        TFTip window;
        window.Prepare(TipSetup{"Caption", "Heading", ThreeTips, 1}, 10);
        // Shown so that focus and key events go to a visible window.
        window.show();
        window.BitBtnNext->setFocus();
        QTest::keyClick(window.BitBtnNext, Qt::Key_Return);
        QCOMPARE(window.tipIndex, 1);
        window.BitBtnPrevious->setFocus();
        // Qt reports the keypad Enter key with KeypadModifier; both Return and keypad Enter must
        // step.
        QTest::keyClick(window.BitBtnPrevious, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window.tipIndex, 0);
        QVERIFY(window.isVisible());
        // Close is the default button, yet Enter went to the focused stepping button: the window
        // is still visible and its result is unchanged from 0.
        QCOMPARE(window.result(), 0);
    }

    void oneTipDisablesBothSteppingButtons() {
        TFTip window;
        // With a single tip both buttons are off, and the Next handler, called directly, leaves
        // the index at 0.
        window.Prepare(TipSetup{"Caption", "Heading", OneTip, 0}, 10);
        QCOMPARE(window.tipCount, 1);
        QCOMPARE(window.REText->toPlainText(), QStringLiteral("only"));
        QVERIFY(!StateOf(window).previous);
        QVERIFY(!StateOf(window).next);
        window.BitBtnNextClick();
        QCOMPARE(window.tipIndex, 0);
    }

    void opensAtTheFirstTipEveryTime() {
        TipSetup setup{"Caption", "Heading", ThreeTips, 1};
        // The first run leaves the window at the last tip; the second run must again show "first",
        // so no index is carried from one opening to the next.
        for (int run = 0; run < 2; ++run) {
            QString shown;
            // Runs when the next TFTip is shown modally: it records the first tip, steps twice and
            // closes, which lets ShowTips return.
            WhenModalOpens<TFTip>([&](TFTip* window) {
                shown = window->REText->toPlainText();
                window->BitBtnNextClick();
                window->BitBtnNextClick();
                window->BitBtnCloseClick();
            });
            ShowTips(&setup, 10);
            QCOMPARE(shown, QStringLiteral("first"));
        }
    }

    void commandShowsQuickStartAndTheProgramsTips() {
        AppSettings settings{};
        // With default settings showTips is on, so the box opens checked and, left untouched, is
        // stored back as 1.
        SetDefaultSettings(&settings);
        QString caption, heading, text;
        int count = 0;
        bool boxOn = false;
        int helpContext = 0;
        WhenModalOpens<TFTip>([&](TFTip* window) {
            caption = window->windowTitle();
            heading = window->LBTitle->text();
            text = window->REText->toPlainText();
            count = window->tipCount;
            boxOn = window->CBStartup->isChecked();
            // The help context is read from a dynamic Qt property named helpContext on the window.
            helpContext = window->property("helpContext").toInt();
            window->BitBtnCloseClick();
        });
        TipOfTheDayCommand(&settings);
        QCOMPARE(caption, QStringLiteral("Quick start"));
        QCOMPARE(heading, QStringLiteral("Did you know..."));
        QCOMPARE(text, QString::fromUtf8(TipText1));
        QCOMPARE(count, 3);
        QVERIFY(boxOn);
        QCOMPARE(helpContext, 10);
        QCOMPARE(int(settings.showTips), 1);
    }

    // Each of the three program tips must be 81 to 499 bytes long (strlen counts bytes, not
    // characters) and must differ from every earlier tip; j < i compares each pair once.
    void theProgramsTipsAreShortAndDistinct() {
        for (int i = 0; i < 3; ++i) {
            const std::size_t length = std::strlen(TipTexts[i]);
            QVERIFY2(length > 80 && length < 500, TipTexts[i]);
            for (int j = 0; j < i; ++j) QVERIFY(std::strcmp(TipTexts[i], TipTexts[j]) != 0);
        }
        // The entry after the three tips must be empty, since that is where the tip count stops.
        QCOMPARE(TipTexts[3][0], '\0');
    }

    void theBoxIsStoredBackHoweverTheWindowCloses_data() {
        QTest::addColumn<CloseBy>("closeBy");
        QTest::addColumn<bool>("startOn");
        // Each close path is tried with the box starting on and off; the one click in the test
        // flips it, so a row named "cleared" starts on and expects 0 to be stored.
        QTest::newRow("Close button, cleared") << CloseBy::CloseButton << true;
        QTest::newRow("Esc in the text, cleared") << CloseBy::EscapeInText << true;
        QTest::newRow("close box, cleared") << CloseBy::CloseBox << true;
        QTest::newRow("Close button, set") << CloseBy::CloseButton << false;
        QTest::newRow("Esc in the text, set") << CloseBy::EscapeInText << false;
        QTest::newRow("close box, set") << CloseBy::CloseBox << false;
    }
    void theBoxIsStoredBackHoweverTheWindowCloses() {
        QFETCH(CloseBy, closeBy);
        QFETCH(bool, startOn);
        AppSettings settings{};
        SetDefaultSettings(&settings);
        settings.showTips = startOn ? 1 : 0;
        bool closed = false;
        WhenModalOpens<TFTip>([&](TFTip* window) {
            // One click toggles the box from the state loaded from showTips.
            QTest::mouseClick(window->CBStartup, Qt::LeftButton);
            switch (closeBy) {
            case CloseBy::CloseButton:
                QTest::mouseClick(window->BitBtnClose, Qt::LeftButton);
                break;
            case CloseBy::EscapeInText:
                window->REText->setFocus();
                QTest::keyClick(window->REText, Qt::Key_Escape);
                break;
            case CloseBy::CloseBox:
                window->close();
                break;
            }
            // Read inside the callback, right after the close, before the command's modal run
            // returns.
            closed = !window->isVisible();
        });
        TipOfTheDayCommand(&settings);
        QVERIFY(closed);
        // Whichever way the window closes, the flipped box is written back: a start of 1 stores 0,
        // and a start of 0 stores 1.
        QCOMPARE(int(settings.showTips), startOn ? 0 : 1);
    }

    void otherKeysInTheTextDoNothing() {
        TFTip window;
        window.Prepare(TipSetup{"Caption", "Heading", ThreeTips, 1}, 10);
        window.show();
        // Waits until the window is mapped, so the typed keys really reach the text.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Letters typed into the text must neither close the window nor change the tip shown.
        QTest::keyClicks(window.REText, QStringLiteral("abc"));
        QVERIFY(window.isVisible());
        QCOMPARE(window.REText->toPlainText(), QStringLiteral("first"));
    }

    void layoutKeepsTheDesignedSizeAndTabOrder() {
        TFTip window;
        // Checked on a freshly constructed window, before any Prepare call.
        QCOMPARE(window.size(), QSize(438, 300));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tip of the Day"));
        QVERIFY(window.BitBtnClose->isDefault());
        // The focus chain runs Close, Next, Previous, then the check box; the casts give both
        // sides of QCOMPARE the same QWidget* type.
        QCOMPARE(window.BitBtnClose->nextInFocusChain(), static_cast<QWidget*>(window.BitBtnNext));
        QCOMPARE(window.BitBtnNext->nextInFocusChain(),
                 static_cast<QWidget*>(window.BitBtnPrevious));
        QCOMPARE(window.BitBtnPrevious->nextInFocusChain(),
                 static_cast<QWidget*>(window.CBStartup));
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets need; the .moc include builds
// the meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TipDialogTest)
#include "TipDialogTest.moc"
