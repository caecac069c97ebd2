/*
 * Runs a serial link against a simulator process inside a temporary folder. The constructor points
 * gStartFolder at that folder, start() launches the simulator and passes its port number to
 * openOn(), and openOn() applies the line settings before it opens the port. received() and
 * serialLog() read files from the same folder.
 */
#include "support/SimulatedLink.h"

#include "core/Globals.h"

#include <QFile>

#include <algorithm>

#include "support/InstrumentWait.h"

namespace {
const qint16 kConnectPolls = 30;
}  // namespace

SimulatedLink::SimulatedLink()
{
    gStartFolder = m_dir.path();
}

SimulatedLink::~SimulatedLink()
{
    // The link is released while the simulator still runs. The folder outlasts both, since m_dir
    // is declared first and so destroyed last.
    m_link.reset();
    m_sim.stop();
}

bool SimulatedLink::start(const QStringList &args, bool waitConnect, qint16 retry, qint16 timeoutTicks)
{
    if (!m_dir.isValid() || !m_sim.start(args))
        return false;
    m_link = std::make_unique<uclQmif>();
    return openOn(*m_link, m_sim.portNumber(), waitConnect, retry, timeoutTicks);
}

bool SimulatedLink::openOn(uclQmif &l, int port, bool waitConnect, qint16 retry, qint16 timeoutTicks)
{
    l.setSerialComm(true);
    l.setCommPort(port);
    l.setRTSEnable(true);
    l.setDTREnable(true);
    l.setHandshaking(2);
    l.setSettings(QStringLiteral("921600,n,8,1"));
    // A simulator on a busy machine may answer its first polls late: a link that is to connect polls
    // until it answers, and takes the retries it was given from then on.
    l.setRetry(waitConnect ? std::max(retry, kConnectPolls) : retry);
    l.setTimeoutTicks(timeoutTicks);
    l.setPortOpen(true);
    if (!l.PortOpen())
        return false;
    if (!waitConnect)
        return true;
    const bool connected = TestSupport::waitForConnect(l);
    // Put back whether or not the link connected: a retry of 3 was raised to 30 for the wait, one
    // of 40 stayed at 40.
    l.setRetry(retry);
    return connected;
}

QStringList SimulatedLink::received() const
{
    QFile f(m_dir.filePath(QStringLiteral("received.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString SimulatedLink::serialLog() const
{
    QFile f(m_dir.filePath(QStringLiteral("SerialLog.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
