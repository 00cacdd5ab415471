/*
 * Supplies the Qt backends that ShellHooks calls for message boxes and opening addresses, plus
 * window centring, the folder picker and F1 help. Help runs through one process-wide handler slot.
 * Each window keeps its help context as a dynamic property. A HelpKeyFilter, installed on the
 * application but owned by one window, turns F1 in that window into RequestHelp with that context.
 */
#include "app/ShellHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <QVariant>

#include <string>
#include <utility>

#include "app/DesktopLauncher.h"
#include "app/ShellHooks.h"
#include "support/Strings.h"

namespace {

// The chosen path is copied with room for 260 bytes including its terminator.
constexpr int ChosenPathSize = 260;
constexpr char HelpContextProperty[] = "helpContext";

// A function-local static, created on first use; it stays empty, and RequestHelp does nothing,
// until SetHelpHandler fills it.
HelpHandler& HelpSlot() {
    static HelpHandler handler;
    return handler;
}

// Only the icon bits count; 0 and any unlisted value under the mask give no icon.
QMessageBox::Icon IconFor(int flags) {
    switch (flags & MbIconMask) {
    case MbIconQuestion:
        return QMessageBox::Question;
    case MbIconWarning:
        return QMessageBox::Warning;
    case MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// MbYesNo is checked first, so it wins when MbOkCancel is also set. Both boxes are modal for the
// whole application and parented to the active window, which may be none.
int ShowMessageBox(int flags, const std::string& caption, const std::string& text) {
    if (flags & MbYesNo) {
        QMessageBox box(IconFor(flags), QString::fromUtf8(caption.c_str()),
                        QString::fromUtf8(text.c_str()), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IdYes : IdNo;
    }
    const bool withCancel = (flags & MbOkCancel) != 0;
    QMessageBox box(IconFor(flags), QString::fromUtf8(caption.c_str()),
                    QString::fromUtf8(text.c_str()),
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    if (withCancel) box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? IdOk : IdCancel;
}

// Web addresses go to the browser; a path on this computer opens with its default program.
int OpenInDesktop(const std::string& address) {
    return OpenWithDesktop(QString::fromUtf8(address.c_str())) ? 1 : 0;
}

// F1 on any control of one window, taken before the control sees it. A shortcut would act only
// while its window is the active one, which a window just opened may not be yet.
class HelpKeyFilter : public QObject {
public:
    // The window owns the filter, so the filter is deleted with the window, which also takes it
    // off the application.
    explicit HelpKeyFilter(QWidget* window) : QObject(window), window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShortcutOverride is accepted too, so no shortcut of the window takes F1 first; help is
        // requested only on KeyPress, once per press.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad and other unlisted modifiers are ignored, while F1 with Shift, Ctrl, Alt or Meta
        // is left alone.
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() != Qt::Key_F1 || modifiers != Qt::NoModifier) return false;
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // Keys in other windows, and for objects that are not widgets, pass on untouched.
        if (widget == nullptr || widget->window() != window_) return false;
        event->accept();
        if (event->type() == QEvent::KeyPress) RequestHelp(HelpContextOf(window_));
        return true;
    }

private:
    QWidget* window_;
};

} // namespace

CentredPosition CentreOnScreen(int screenWidth, int screenHeight, int windowWidth,
                               int windowHeight) {
    // Adds 4 and clears the low 3 bits, rounding x to the nearest multiple of 8: a 1920-wide
    // screen and an 800-wide window give 560, and 1366 and 355 give 505 + 4 = 509, rounded to 504.
    const int x = ((screenWidth - windowWidth) / 2 + 4) & ~7;
    const int y = (screenHeight - windowHeight) / 2;
    return {x, y};
}

void CenterWindowOnScreen(QWidget* window) {
    if (window == nullptr) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The frame's size, title bar included, is what gets centred.
    const QRect frame = window->frameGeometry();
    const QSize screenSize = screen->geometry().size();
    const CentredPosition at =
        CentreOnScreen(screenSize.width(), screenSize.height(), frame.width(), frame.height());
    window->move(at.x, at.y);
}

int BrowseForFolder(QWidget* owner, const char* title, int /*flags*/, char* path) {
    QFileDialog picker(owner, QString::fromUtf8(title), QString::fromUtf8(path));
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly, true);
    picker.setAcceptMode(QFileDialog::AcceptOpen);
    // Never smaller than 560 by 380, even when its own size hint is.
    picker.resize(picker.sizeHint().expandedTo(QSize(560, 380)));
    CenterWindowOnScreen(&picker);
    if (picker.exec() != QDialog::Accepted) return 0;
    const QStringList chosen = picker.selectedFiles();
    // A cancelled picker or an empty choice returns 0 before path is touched.
    if (chosen.isEmpty() || chosen.first().isEmpty()) return 0;
    // cleanPath drops redundant separators and "." parts before the copy.
    const QByteArray bytes = QDir::cleanPath(chosen.first()).toUtf8();
    StrCopyN(path, bytes.constData(), ChosenPathSize);
    return 1;
}

void InstallShellBackends() {
    SetMessageBoxBackend(ShowMessageBox);
    SetOpenUrlBackend(OpenInDesktop);
}

HelpHandler SetHelpHandler(HelpHandler handler) {
    // Returns the previous handler, so a caller can put it back.
    return std::exchange(HelpSlot(), std::move(handler));
}

void RequestHelp(int helpContext) {
    const HelpHandler& handler = HelpSlot();
    if (handler) handler(helpContext);
}

void SetHelpContext(QWidget* window, int helpContext) {
    window->setProperty(HelpContextProperty, helpContext);
}

int HelpContextOf(const QWidget* window) {
    return window->property(HelpContextProperty).toInt();
}

void InstallHelpKey(QWidget* window) {
    // Not kept anywhere, because the window parents the filter.
    new HelpKeyFilter(window);
}
