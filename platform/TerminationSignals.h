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

signals:
    void requested(int signalNumber);

private:
    TerminationSignals();
    void readPending();
    QSocketNotifier *m_notifier = nullptr;
};
