#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const QString MessageTag = QStringLiteral("vidferry-start-1");
// A later start sends its working folder and arguments; more than this is no start of ours.
constexpr qint64 MessageLimit = 4 * 1024 * 1024;
constexpr char Taken = 'A';
constexpr int RetryMs = 50;

int Remaining(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, const QString& runtimeFolder) {
    lockPath_ = QDir(dataFolder).filePath(QString::fromLatin1(InstanceLockFileName));
    QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(dataFolder).absolutePath());
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex();
    const QString folder = runtimeFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : runtimeFolder;
    serverName_ =
        QDir(folder).filePath(QStringLiteral("vidferry-") + QString::fromLatin1(digest.left(16)));
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_,
                     [this] { serveConnection(); });
}

SingleInstance::~SingleInstance() {
    server_.close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SingleInstance::tryLock() {
    if (lockFd_ < 0) {
        const QByteArray path = QFile::encodeName(lockPath_);
        lockFd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd_ < 0) lockFd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        // A data folder that cannot hold the lock cannot hold the data files either: nothing to
        // guard.
        if (lockFd_ < 0) return true;
    }
    int result;
    do {
        result = ::flock(lockFd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

SingleInstance::Outcome SingleInstance::claim(const QString& workingFolder,
                                              const QStringList& arguments,
                                              std::chrono::milliseconds deadline) {
    const Clock::time_point end = Clock::now() + deadline;
    for (;;) {
        if (tryLock()) {
            locked_ = true;
            listen();
            return Primary;
        }
        if (handOver(workingFolder, arguments, std::chrono::milliseconds(Remaining(end))))
            return HandedOver;
        if (Remaining(end) == 0) return NoAnswer;
        // The owner is still starting (not listening yet) or just ending (lock not yet free).
        QThread::msleep(RetryMs);
    }
}

bool SingleInstance::handOver(const QString& workingFolder, const QStringList& arguments,
                              std::chrono::milliseconds wait) {
    const Clock::time_point end = Clock::now() + wait;
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(Remaining(end))) return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << MessageTag << workingFolder << arguments;
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(Remaining(end))) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(Remaining(end))) return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == Taken;
}

void SingleInstance::listen() {
    // The lock is ours, so a socket left at this name belongs to an owner that has ended.
    QLocalServer::removeServer(serverName_);
    server_.listen(serverName_);
}

void SingleInstance::serveConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > MessageLimit) {
                socket->abort();
                return;
            }
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_0);
            in.startTransaction();
            QString tag;
            QString workingFolder;
            QStringList arguments;
            in >> tag >> workingFolder >> arguments;
            if (!in.commitTransaction()) return;
            if (tag != MessageTag) {
                socket->abort();
                return;
            }
            socket->putChar(Taken);
            socket->flush();
            socket->disconnectFromServer();
            // Answered first: adding may ask a question, and the later start must not wait for
            // the user. Added before the loop goes on, so whatever ends the window after the
            // later start has ended finds the entries there.
            if (receiver_) receiver_(workingFolder, arguments);
        });
        // A connection that stays silent is dropped.
        QTimer::singleShot(30000, socket, [socket] { socket->abort(); });
    }
}
