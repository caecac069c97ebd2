#include "support/SimulatorProcess.h"

#include "platform/ports/UsbPortFinder.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>

#include <signal.h>

SimulatorProcess::~SimulatorProcess()
{
    stop();
}

bool SimulatorProcess::start(const QStringList &args)
{
    stop();  // one that ended on its own (an adapter pulled out) is reaped first
    m_process.setProgram(TestSupport::toolPath(QStringLiteral("qm7t_sim")));
    m_process.setArguments(args);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(-1))
        return false;
    // a loaded machine can take a while to start the simulator; a working one prints its path at once
    const QDeadlineTimer deadline(60000);
    while (!m_process.canReadLine() && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    if (!m_process.canReadLine())
        return false;
    m_ptyPath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    m_port = UsbPortFinder::registerDevice(m_ptyPath);
    return !m_ptyPath.isEmpty();
}

void SimulatorProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

void SimulatorProcess::silence()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGUSR1);
}

void SimulatorProcess::speak()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGUSR2);
}

QString SimulatorProcess::errorText() const
{
    return m_process.errorString();
}
