#include <QApplication>

#include "app/DataFolder.h"
#include "app/MainWindow.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"
#include "support/ShellHelpers.h"
#include "support/Strings.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8(AppTitle));
    InstallShellBackends();

    char programFolder[ProgramPathBufferSize];
    ProgramFolder(programFolder);
    char dataFolder[ProgramPathBufferSize];
    DataFolderFor(programFolder, dataFolder);

    TFMain window(MainWindowSetup{programFolder, dataFolder});
    window.show();
    return QApplication::exec();
}
