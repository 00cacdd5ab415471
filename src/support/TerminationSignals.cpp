/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the event loop through a socket pair. The
 * handler writes the signal's number into one end. A QSocketNotifier on the other end then wakes
 * onSignalled, which drains the socket and passes on the first number. The pair and the saved
 * earlier actions live at file scope because a signal handler can reach no object.
 */
#include "support/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr std::array<int, 3> HandledSignals{SIGTERM, SIGINT, SIGHUP};

// The handler may only write a byte, the signal's number; the event loop reads it and does the
// work.
int signalPipe[2] = {-1, -1};
std::array<struct sigaction, HandledSignals.size()> previousActions{};

extern "C" void NoteSignal(int signal) {
    // write may change errno, so it is put back and the interrupted code sees its own value.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal)
    : onSignal_(std::move(onSignal)) {
    // If the pair cannot be made, no handler is installed, notifier_ stays null and the destructor
    // does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { onSignalled(); });

    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < HandledSignals.size(); ++i)
        ::sigaction(HandledSignals[i], &action, &previousActions[i]);
}

// The old actions go back before the socket closes, so a late signal never writes to a closed
// descriptor.
TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) return;
    for (std::size_t i = 0; i < HandledSignals.size(); ++i)
        ::sigaction(HandledSignals[i], &previousActions[i], nullptr);
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::onSignalled() {
    unsigned char bytes[16];
    int first = 0;
    // Reading until the non-blocking socket is empty folds a burst of signals into one call,
    // carrying the first signal's number.
    for (ssize_t count; (count = ::read(signalPipe[1], bytes, sizeof bytes)) > 0;)
        if (first == 0) first = bytes[0];
    if (first != 0 && onSignal_) onSignal_(first);
}
