#pragma once
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a session log-off, a shutdown, Ctrl+C) into a Qt signal on the
// user-interface thread, so that the program can close in order instead of dying mid-write.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers on first use.
    static TerminationSignals *instance();
    // A request has come (kept for a window that was not there yet to hear it).
    bool wasRequested() const { return m_requested; }

signals:
    void requested(int signalNumber);

private:
    TerminationSignals();
    void readPending();
    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
