#include "support/SimulatedLink.h"

#include "core/Globals.h"

#include <QFile>

#include "support/InstrumentWait.h"

SimulatedLink::SimulatedLink()
{
    gStartFolder = m_dir.path();
}

SimulatedLink::~SimulatedLink()
{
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
    l.setRetry(retry);
    l.setTimeoutTicks(timeoutTicks);
    l.setPortOpen(true);
    if (!l.PortOpen())
        return false;
    return !waitConnect || TestSupport::waitForConnect(l);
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
