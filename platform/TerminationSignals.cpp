#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Dialogs.h"

namespace {
int g_pipe[2] = {-1, -1};
bool g_requested = false;
volatile std::sig_atomic_t g_signalled = 0;

void onSignal(int number)
{
    g_signalled = 1;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only async-signal-safe work here: the byte wakes the event loop.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}
}  // namespace

TerminationSignals *TerminationSignals::instance()
{
    static TerminationSignals *self = new TerminationSignals;
    return self;
}

TerminationSignals::TerminationSignals() : QObject(QCoreApplication::instance())
{
    // Past a file-size limit (ulimit -f) a write then fails with "File too large" and is reported as
    // a full disk is, instead of the signal killing the program mid-write.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // Started under nohup, it goes on when its terminal closes.
    struct sigaction hangUp = {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &sa, nullptr);
}

bool TerminationSignals::pending()
{
    return g_requested;
}

bool TerminationSignals::signalled()
{
    return g_signalled != 0 || g_requested;
}

void TerminationSignals::displayLost()
{
    g_requested = true;
}

bool TerminationSignals::atRest()
{
    // The main loop is the first; a program that has not started it yet (a box before it) has none.
    return Dialogs::openCount() == 0 && QThread::currentThread()->loopLevel() <= 1;
}

void TerminationSignals::readPending()
{
    unsigned char byte = 0;
    if (::read(g_pipe[1], &byte, 1) != 1)
        return;
    g_requested = true;
    Dialogs::closeAll();
    emit arrived(byte);
    deliver(byte);
}

void TerminationSignals::deliver(int signalNumber)
{
    if (!atRest()) {
        // What showed the window or waits goes on first; asked again shortly.
        QTimer::singleShot(50, this, [this, signalNumber] { deliver(signalNumber); });
        return;
    }
    emit requested(signalNumber);
}
