// The main window and its dialogs in the desktop's font and colours, on screens of every size.
// The screen's scale comes from the command line of the ctest case (QT_SCALE_FACTOR), so one
// program checks the window at 1x and at 2x.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "support/Translations.h"
#include "ModalDriver.h"
#include "app/AboutDialog.h"
#include "app/ClickLabel.h"
#include "app/DesktopIcons.h"
#include "app/DesktopLook.h"
#include "app/EntryDialog.h"
#include "app/OptionsDialog.h"
#include "app/TipDialog.h"

namespace {

// Every child control of the window lies inside it and shows its text whole.
QString Clipped(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Our own controls: Qt's inner parts (scroll bars, viewports) are Qt's business.
        if (!child->isVisibleTo(window) || child->isWindow() || child->objectName().isEmpty() ||
            child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect inWindow(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!window->rect().contains(inWindow))
            return child->objectName() + QStringLiteral(" outside: %1,%2 %3x%4 in %5x%6")
                                             .arg(inWindow.x())
                                             .arg(inWindow.y())
                                             .arg(inWindow.width())
                                             .arg(inWindow.height())
                                             .arg(window->width())
                                             .arg(window->height());
        QString text;
        if (auto* label = qobject_cast<QLabel*>(child); label && label->textFormat() != Qt::RichText)
            text = label->text().section(QLatin1Char('\n'), 0, 0);
        else if (auto* button = qobject_cast<QPushButton*>(child))
            text = button->text().remove(QLatin1Char('&'));
        const int room = qobject_cast<QPushButton*>(child) && !static_cast<QPushButton*>(child)->icon().isNull()
                             ? child->width() - 16
                             : child->width();
        if (!text.isEmpty() && child->fontMetrics().horizontalAdvance(text) > room)
            return child->objectName() + QStringLiteral(" cuts \"") + text + QLatin1Char('"');
    }
    return {};
}

// The buttons whose glyph does not stand out from the button (contrast below 3).
QString GlyphsThatDoNotRead(QWidget* dialog) {
    QString names;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->icon().isNull()) continue;
        const QColor glyph = VisibleColour(button->icon());
        if (ContrastRatio(glyph, button->palette().color(QPalette::Button)) < 3.0)
            names += button->objectName() + QLatin1Char(' ');
    }
    return names;
}

QSize Available() {
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}

} // namespace

class DesktopLookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("http_proxy", "http://127.0.0.1:9");
        // In the language of the ctest case's locale, as the program starts.
        InstallTranslations(*QCoreApplication::instance());
        font_ = QApplication::font();
        palette_ = QApplication::palette();
    }
    void init() { shell_ = std::make_unique<ShellRecorder>(); }
    void cleanup() {
        shell_.reset();
        QApplication::setFont(font_);
        QApplication::setPalette(palette_);
    }

    void windowFollowsTheDesktopFont_data() {
        QTest::addColumn<int>("points");
        QTest::newRow("9 pt") << 9;
        QTest::newRow("12 pt") << 12;
        QTest::newRow("14 pt") << 14;
    }
    void windowFollowsTheDesktopFont() {
        QFETCH(int, points);
        QFont desktop = font_;
        desktop.setPointSize(points);
        QApplication::setFont(desktop);
        ProgramFolders folders;
        folders.writeSettings();
        auto window = StartMainWindow(folders);
        // One font everywhere: the window, its list, its edits and its menus.
        const QWidget* widgets[] = {window.get(),        window->LVBook, window->EVideoEntry,
                                    window->CBVideoFor,  window->File1,  window->Label1};
        for (const QWidget* widget : widgets)
            QCOMPARE(widget->font().pointSize(), points);
        // Never larger than the screen, and nothing cut or outside.
        QVERIFY(window->frameGeometry().width() <= Available().width());
        QVERIFY(window->frameGeometry().height() <= Available().height());
        QVERIFY(window->minimumWidth() <= Available().width());
        QVERIFY(window->minimumHeight() <= Available().height());
        // Where the screen has room for the window as it wants to be, nothing is cut.
        if (window->size().expandedTo(window->sizeHint()) == window->size())
            QCOMPARE(Clipped(window.get()), QString());
        // The icons grow with the font as the dialogs do: 16 pixels at 9 pt, larger above.
        const int side = static_cast<int>(
            std::lround(16 * DialogScaleFor(window->ToolBar1->fontMetrics().height())));
        QCOMPARE(window->ToolBar1->iconSize(), QSize(side, side));
        if (points >= 14) QVERIFY(side > 16);
        for (QAction* action : window->ToolBar1->actions()) {
            QWidget* button = window->ToolBar1->widgetForAction(action);
            if (button == nullptr || action->text().isEmpty()) continue;
            QCOMPARE(static_cast<QToolButton*>(button)->iconSize(), QSize(side, side));
            QCOMPARE(action->icon().actualSize(QSize(side, side)), QSize(side, side));
            QVERIFY(button->height() >= button->sizeHint().height());
            QVERIFY(button->fontMetrics().horizontalAdvance(action->text()) < button->width());
        }
        // A row of the list is as high as its font needs.
        QVERIFY(window->LVBook->verticalHeader()->defaultSectionSize() >=
                window->LVBook->fontMetrics().height());
    }

    void dialogsFollowTheDesktopFont_data() { windowFollowsTheDesktopFont_data(); }
    void dialogsFollowTheDesktopFont() {
        QFETCH(int, points);
        QFont desktop = font_;
        desktop.setPointSize(points);
        QApplication::setFont(desktop);
        QString clipped = QStringLiteral("not shown");
        int fontSize = 0;
        bool inside = false;
        const auto check = [&](QDialog* dialog) {
            const QRect available = dialog->screen()->availableGeometry();
            inside = available.contains(QRect(dialog->pos(), dialog->size()));
            // Nothing is ever cut: where the screen is too small for the size the font asks
            // for, the controls keep that size on a page that scrolls.
            auto* page = dialog->findChild<QWidget*>(QStringLiteral("DialogPage"));
            clipped = Clipped(page != nullptr ? page : dialog);
            fontSize = dialog->font().pointSize();
            dialog->reject();
        };
        const auto expect = [&](const char* which) {
            QVERIFY2(clipped.isEmpty(), qPrintable(QString::fromLatin1(which) + clipped));
            QVERIFY2(inside, which);
            QCOMPARE(fontSize, points);
            clipped = QStringLiteral("not shown");
            inside = false;
        };
        char address[VideoUrlBufferSize] = "";
        WhenModalOpens<TFEEntry>(check);
        AskVideoUrl(static_cast<QWidget*>(nullptr), address);
        expect("Add Video Entry: ");
        AppSettings settings{};
        SetDefaultSettings(&settings);
        WhenModalOpens<TFOptions>(check);
        EditSettings(static_cast<QWidget*>(nullptr), &settings);
        expect("Settings: ");
        WhenModalOpens<TFTip>(check);
        TipOfTheDayCommand(&settings, nullptr);
        expect("Tip of the Day: ");
        WhenModalOpens<TFAbout>(check);
        AboutCommand(nullptr);
        expect("About: ");
    }

    // In a dark scheme the links stay readable and the tip's page takes the scheme's colours.
    void darkPaletteKeepsTheLinksReadable() {
        QPalette dark = palette_;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
        dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
        dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
        dark.setColor(QPalette::Link, QColor(0, 0, 0x80));
        QApplication::setPalette(dark);
        ProgramFolders folders;
        folders.writeSettings();
        auto window = StartMainWindow(folders);
        const QColor link = window->LBFindVideos->palette().color(QPalette::WindowText);
        QVERIFY(ContrastRatio(link, window->palette().color(QPalette::Window)) >= 4.5);
        TFEEntry entry;
        QVERIFY(entry.LBFindVideos->text().contains(ReadableLinkColour(dark).name()));
        TFTip tip;
        QCOMPARE(tip.REText->palette().color(QPalette::Window), QColor(0x10, 0x10, 0x10));
        QCOMPARE(tip.LBTitle->palette().color(QPalette::WindowText), QColor(0xf0, 0xf0, 0xf0));
        QCOMPARE(GlyphsThatDoNotRead(&tip), QString());
        QCOMPARE(GlyphsThatDoNotRead(&entry), QString());
    }

    // The buttons' glyphs read on light buttons as on dark ones.
    void glyphsReadOnLightAndDark_data() {
        QTest::addColumn<QColor>("button");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(0xf0, 0xf0, 0xf0) << QColor(0x10, 0x10, 0x10);
        QTest::newRow("dark") << QColor(0x30, 0x30, 0x30) << QColor(0xf0, 0xf0, 0xf0);
    }
    void glyphsReadOnLightAndDark() {
        QFETCH(QColor, button);
        QFETCH(QColor, text);
        QPalette colours = palette_;
        colours.setColor(QPalette::Button, button);
        colours.setColor(QPalette::ButtonText, text);
        QApplication::setPalette(colours);
        TFTip tip;
        TFEEntry entry;
        TFOptions options;
        for (QDialog* dialog : std::initializer_list<QDialog*>{&tip, &entry, &options})
            QVERIFY2(GlyphsThatDoNotRead(dialog).isEmpty(), qPrintable(GlyphsThatDoNotRead(dialog)));
    }

private:
    std::unique_ptr<ShellRecorder> shell_;
    QFont font_;
    QPalette palette_;
};

QTEST_MAIN(DesktopLookTest)
#include "DesktopLookTest.moc"
