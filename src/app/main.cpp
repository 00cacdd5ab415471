#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <exception>

#include "app/MainWindow.h"
#include "app/ShellHelpers.h"
#include "app/ShellHooks.h"
#include "app/SingleInstance.h"
#include "app/WorkIntake.h"
#include "store/DataFolder.h"
#include "support/FixedTexts.h"
#include "support/Memory.h"
#include "support/Paths.h"
#include "support/Strings.h"
#include "support/TerminationSignals.h"
#include "support/Translations.h"

namespace {

// How long a later start keeps trying to reach the window that owns its data folder.
constexpr std::chrono::seconds HandOverDeadline{20};

QList<WorkItem> ArgumentWorkItems(const QString& workingFolder, const QStringList& arguments) {
    QList<WorkItem> items;
    for (const QString& argument : arguments)
        items.push_back(ArgumentWorkItem(argument, workingFolder));
    return items;
}

void BringForward(QWidget* window) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

} // namespace

// vidferry [ADDRESS|FILE]...: each argument is added as an entry, in order.
int main(int argc, char* argv[]) {
    InstallOutOfMemoryHandler();
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication app(argc, argv);
    InstallTranslations(app);
    try {
        InstallShellBackends();

        char programFolder[ProgramPathBufferSize];
        ProgramFolder(programFolder);
        char dataFolder[ProgramPathBufferSize];
        DataFolderFor(programFolder, dataFolder);

        const QStringList arguments = QApplication::arguments().mid(1);
        SingleInstance instance(QString::fromUtf8(dataFolder));
        switch (instance.claim(QDir::currentPath(), arguments, HandOverDeadline)) {
        case SingleInstance::Primary:
            break;
        case SingleInstance::HandedOver:
            return 0;
        case SingleInstance::NoAnswer:
            std::fprintf(stderr, "%s is already running for %s but did not answer.\n", AppTitle,
                         dataFolder);
            return 1;
        }

        // Before the window, so that a signal during start-up also ends in its shutdown.
        // Leaves every running loop, modal ones included, without the close question (quit()
        // would ask the windows first); the window's destruction then saves. A signal that
        // came while a start-up message showed has to keep the main loop from starting at
        // all, and the start-up's later messages from showing.
        bool terminating = false;
        const TerminationSignals terminationSignals([&terminating](int) {
            terminating = true;
            QCoreApplication::exit(0);
        });
        SetMessageBoxBackend([&terminating, shown = SetMessageBoxBackend({})](
                                 int flags, const std::string& caption, const std::string& text) {
            if (terminating || !shown) return int{IdCancel};
            return shown(flags, caption, text);
        });
        char destinationDefault[ProgramPathBufferSize];
        DefaultDestinationFor(programFolder, dataFolder, destinationDefault);
        TFMain window(MainWindowSetup{programFolder, dataFolder, destinationDefault});
        if (terminating) return 0;
        instance.setReceiver([&window](const QString& workingFolder, const QStringList& more) {
            BringForward(&window);
            window.AddWorkItems(ArgumentWorkItems(workingFolder, more));
        });
        window.show();
        if (!arguments.isEmpty()) {
            const QList<WorkItem> items = ArgumentWorkItems(QDir::currentPath(), arguments);
            QTimer::singleShot(0, &window, [&window, items] { window.AddWorkItems(items); });
        }
        QApplication::exec();
        instance.stopListening();
    } catch (const std::exception& failure) {
        QMessageBox::critical(nullptr, QString::fromUtf8(AppTitle),
                              QString::fromLocal8Bit(failure.what()));
    }
    return 0;
}
