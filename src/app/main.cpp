#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "app/DataFolder.h"
#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"
#include "support/ShellHelpers.h"
#include "support/Strings.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication app(argc, argv);
    try {
        InstallShellBackends();

        char programFolder[ProgramPathBufferSize];
        ProgramFolder(programFolder);
        char dataFolder[ProgramPathBufferSize];
        DataFolderFor(programFolder, dataFolder);

        // Before the window, so that a signal during start-up also ends in its shutdown.
        const TerminationSignals terminationSignals;
        TFMain window(MainWindowSetup{programFolder, dataFolder});
        window.show();
        QApplication::exec();
    } catch (const std::exception& failure) {
        QMessageBox::critical(nullptr, QString::fromUtf8(AppTitle),
                              QString::fromLocal8Bit(failure.what()));
    }
    return 0;
}
