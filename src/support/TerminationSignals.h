// Turns SIGTERM, SIGINT and SIGHUP (a session ending, a kill, Ctrl+C, a closed terminal) into a
// call on the event loop's thread, so that the program ends in order instead of mid-write.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class TerminationSignals {
public:
    // Installs the handlers; from then on each of the signals calls onSignal with its number,
    // from the event loop of the thread that made the object.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    // Puts the previous handlers back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void onSignalled();

    std::function<void(int signal)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
