// Pictures of the main window and its dialogs for looking at by eye: the desktop's font size
// and colour scheme come from the command line, the screen and its scale from the X server and
// QT_SCALE_FACTOR (scripts/screenshots runs the whole set under Xvfb).
//   vidferry_screenshots OUTPUT_PREFIX POINT_SIZE light|dark
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTcpServer>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "app/AboutDialog.h"
#include "app/EntryDialog.h"
#include "app/ConvertAgainDialog.h"
#include "app/OptionsDialog.h"
#include "app/TipDialog.h"

namespace {

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x62, 0xa0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ToolTipText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    // Left as Qt's default: a dark blue that a careless link would use on this background.
    dark.setColor(QPalette::Link, QColor(0, 0, 0xff));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

void Save(const QPixmap& picture, const QString& file) {
    if (!picture.save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// Grabs the whole screen once the dialog of type T is up, then closes it.
template <typename T> void GrabDialog(const QString& file) {
    WhenModalOpens<T>([file](T* dialog) {
        QTimer::singleShot(300, dialog, [dialog, file] {
            Save(dialog->screen()->grabWindow(0), file);
            static_cast<QDialog*>(dialog)->reject();
        });
    });
}

// Grabs the extractor update's progress dialog while it waits for a server that never answers,
// then cancels it as the user does.
void GrabUpdateProgress(const QString& file) {
    WhenModalOpens<QProgressDialog>([file](QProgressDialog* dialog) {
        QTimer::singleShot(300, dialog, [dialog, file] {
            Save(dialog->screen()->grabWindow(0), file);
            dialog->findChild<QPushButton*>()->click();
        });
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_PREFIX POINT_SIZE light|dark\n", argv[0]);
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont desktop = QApplication::font();
    desktop.setPointSize(std::atoi(argv[2]));
    QApplication::setFont(desktop);
    if (std::string(argv[3]) == "dark") QApplication::setPalette(DarkPalette());
    qputenv("http_proxy", "http://127.0.0.1:9");

    const ShellRecorder shell;
    ProgramFolders folders;
    folders.writeSettings();
    const std::string longSource =
        "http://www.youtube.com/watch?v=a-rather-long-address-that-no-column-can-show-whole";
    folders.writeEntries({{"http://www.youtube.com/watch?v=clip", SourceWatchPage, StatusOk,
                           "A three-second clip"},
                          {longSource, SourceWatchPage, StatusConversionError,
                           "A title long enough to be cut off by its column"},
                          {"/home/user/Videos/holiday.mkv", SourceLocalFile, StatusCancelled,
                           "holiday"}});
    auto window = StartMainWindow(folders);
    QApplication::processEvents();
    QTest::qWait(300);
    Save(window->screen()->grabWindow(0), prefix + QStringLiteral("-window.png"));

    GrabDialog<TFOptions>(prefix + QStringLiteral("-settings.png"));
    window->Settings1Click();
    GrabDialog<TFEEntry>(prefix + QStringLiteral("-add.png"));
    window->AddVideo1Click();
    GrabDialog<TFTip>(prefix + QStringLiteral("-tip.png"));
    window->TipoftheDay1Click();
    GrabDialog<TFAbout>(prefix + QStringLiteral("-about.png"));
    window->About1Click();
    // The finished clip keeps its download, so it may be converted again.
    VideoEntry* finished = EntryAt(window->state().entryList.get(), 0);
    KeptDownload kept;
    kept.files[KeptPicture].name = KeptDownloadName(finished->source, "", KeptPicture);
    kept.complete = true;
    SetKeptDownload(finished, kept);
    window->LVBook->lvdGoto(0);
    GrabDialog<TFConvertAgain>(prefix + QStringLiteral("-convert-again.png"));
    window->ConvertAgain1Click();
    // A release server that takes the connection and never answers keeps the dialog up.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    qputenv("VIDFERRY_EXTRACTOR_RELEASES",
             QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()).toUtf8());
    qputenv("http_proxy", "");
    // Any file passes for the key: the signature is never reached.
    qputenv("VIDFERRY_EXTRACTOR_KEYRING", QCoreApplication::applicationFilePath().toUtf8());
    GrabUpdateProgress(prefix + QStringLiteral("-extractor-update.png"));
    window->UpdateExtractor1Click();
    window.reset();
    return 0;
}
