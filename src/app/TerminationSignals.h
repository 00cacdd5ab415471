// Turns SIGTERM, SIGINT and SIGHUP (a session ending, a kill, a closed terminal) into an orderly
// end of the event loop, so the main window's shutdown still saves the settings and the list.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; the signals quit the application's event loops from then on.
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the previous handlers back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void onSignalled();

    QSocketNotifier* notifier_ = nullptr;
};
