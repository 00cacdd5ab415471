#include "app/DesktopLauncher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

constexpr char LauncherName[] = "xdg-open";

bool HasScheme(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

// Without xdg-open: Qt's own search (KDE's and GNOME's openers, a browser on PATH).
bool OpenThroughQt(const QString& target) {
    const QUrl url = HasScheme(target) ? QUrl(target, QUrl::TolerantMode)
                                       : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace

bool OpenWithDesktop(const QString& target, int verdictMs) {
    if (target.isEmpty()) return false;
    const QString launcher = QStandardPaths::findExecutable(QString::fromLatin1(LauncherName));
    if (launcher.isEmpty()) return OpenThroughQt(target);

    // A relative path (never one that starts with "-") is made absolute, so that the launcher
    // cannot read it as an option.
    const QString argument =
        HasScheme(target) ? target : QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    // Owned by the application until it ends: the launcher may run as long as the program it
    // opened.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(launcher);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QEventLoop loop;
    bool ended = false;
    QObject::connect(process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    QTimer verdict;
    verdict.setSingleShot(true);
    QObject::connect(&verdict, &QTimer::timeout, &loop, &QEventLoop::quit);
    verdict.start(verdictMs);
    if (!ended) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!ended) return true;
    const bool opened = process->error() != QProcess::FailedToStart &&
                        process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart)
        process->deleteLater();
    return opened;
}
