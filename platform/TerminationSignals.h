#pragma once
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (a session log-off, a shutdown, the terminal it runs in closed,
// Ctrl+C) into a Qt signal on the user-interface thread, so that the program can close in order instead of dying mid-write.
// A request that comes while a window waits for the user first ends that window as cancelled
// (platform/Dialogs.h); the request itself is handed on once the code that showed it has returned.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers on first use, and ignores SIGXFSZ.
    static TerminationSignals *instance();
    // A request has come (kept for a window that was not there yet to hear it).
    bool wasRequested() const { return pending(); }
    // The same, without installing the handlers.
    static bool pending();
    // A request has come, also one the event loop has not taken yet: work that gives the loop no
    // turn for long stops on it.
    static bool signalled();
    // The display is gone and the program ends now: as after a request, no window waits any more.
    static void displayLost();
    // No window waits for the user and no wait (for the instrument, for a window) runs below the
    // main loop: a window can close now without pulling itself away from under running code.
    static bool atRest();

signals:
    // The request as soon as it comes, also while code waits below the main loop: a wait that can
    // be cut short (an instrument operation) ends now.
    void arrived(int signalNumber);
    // The request, once the program is at rest.
    void requested(int signalNumber);

private:
    TerminationSignals();
    void readPending();
    void deliver(int signalNumber);
    QSocketNotifier *m_notifier = nullptr;
};
