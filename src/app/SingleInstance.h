// One running window per data folder: a later start for the same data folder hands its
// arguments to the running window and ends, so that two processes never write the same files.
//
// The claim is an advisory lock (flock) on a file in the data folder itself: it is per data folder
// (the per-user folder, or a portable program's own folder, whoever starts it), and the kernel
// releases it when the process ends in any way, so no stale lock survives a crash. The running
// window listens on a local socket in the user's runtime folder whose name is made from the data
// folder's path.
#pragma once

#include <QLocalServer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

inline constexpr char InstanceLockFileName[] = "vidferry.lock";

class SingleInstance {
public:
    enum Outcome {
        Primary,    // this process owns the data folder; later starts reach it
        HandedOver, // the running window took the arguments; this process should end
        NoAnswer,   // another process owns the data folder but did not take them in time
    };
    // What a later start asks of the running window: its working folder and its arguments.
    using Receiver = std::function<void(const QString& workingFolder, const QStringList& arguments)>;

    // dataFolder must exist; runtimeFolder is where the socket goes (empty: the user's runtime
    // folder).
    explicit SingleInstance(const QString& dataFolder, const QString& runtimeFolder = {});
    // Releases the claim: a start from now on owns the data folder.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Claims the data folder, or hands the arguments over to the process that has it, trying
    // until the deadline (that process may still be starting, or be ending).
    Outcome claim(const QString& workingFolder, const QStringList& arguments,
                  std::chrono::milliseconds deadline);
    // Primary: what later starts ask for reaches receiver on this thread's event loop, after the
    // later start has been answered.
    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
    // Primary, once the window is closing: later starts wait for the claim instead of handing
    // over arguments that nobody would add any more.
    void stopListening() { server_.close(); }
    // The socket's full name.
    const QString& serverName() const { return serverName_; }

private:
    bool tryLock();
    bool handOver(const QString& workingFolder, const QStringList& arguments,
                  std::chrono::milliseconds wait);
    void listen();
    void serveConnection();

    QString lockPath_;
    QString serverName_;
    int lockFd_ = -1;
    bool locked_ = false;
    QLocalServer server_;
    Receiver receiver_;
};
