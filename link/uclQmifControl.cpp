// Commands that make the instrument act: a write, then checks a second or more apart until the
// instrument says the job is done; the power off and the instrument's switches.
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "link/uclQmif.h"
#include "platform/ports/IrPortCtl.h"
#include "platform/ports/SerialPortCtl.h"

namespace {
// Lets the window live until the clock's whole seconds have moved on by `seconds`. The wait is
// measured, not left to one timer: a coarse timer may fire a little early.
void pauseSeconds(int seconds)
{
    const QDeadlineTimer until(seconds * 1000 - QDateTime::currentMSecsSinceEpoch() % 1000, Qt::PreciseTimer);
    while (!until.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(int(until.remainingTime()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
}  // namespace

void uclQmif::pumpTicks(int ticks)
{
    m_connectPollCounter = 0;
    QEventLoop loop;
    QTimer guard;  // in case the link timer is stopped
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection onTick = connect(m_timer, &QTimer::timeout, &loop, [this, ticks, &loop] {
        if (m_connectPollCounter >= ticks)
            loop.quit();
    });
    guard.start(ticks * 100 + 1000);
    loop.exec();
    disconnect(onTick);
}

bool uclQmif::writeThenCheck(const QByteArray &write, const QByteArray &check, int spacingSeconds, qint32 checkState)
{
    m_cancel = false;
    m_unconfirmed = false;
    if (!Transact(write, StWaitWrite))
        return false;
    m_unconfirmed = !checkUntilDone(check, spacingSeconds, checkState);
    return !m_unconfirmed;
}

bool uclQmif::checkUntilDone(const QByteArray &check, int spacingSeconds, qint32 checkState)
{
    m_replyState.PollDone = false;
    for (;;) {
        pauseSeconds(spacingSeconds);
        if (m_cancel) {
            setStatus(StCancelled);
            return false;
        }
        if (!Transact(check, checkState))
            return false;
        if (m_replyState.PollDone)
            return true;
    }
}

bool uclQmif::BodyDataClear()
{
    AddLog(GetResText(5556));
    const bool ok = writeThenCheck("XC,W,", "XC,C,", 1, StWaitWrite);
    AddLog(GetResText(ok ? 5557 : m_unconfirmed ? 30387 : 5558));
    return ok;
}

bool uclQmif::PowerDataClear()
{
    AddLog(GetResText(5556));
    const bool ok = writeThenCheck("XY,W,", "XY,C,", 5, StWaitWrite);
    AddLog(GetResText(ok ? 5557 : m_unconfirmed ? 30387 : 5558));
    return ok;
}

bool uclQmif::DefaultInstrument()
{
    const bool ok = writeThenCheck("UX,W,", "UX,C,", 1, StWaitRead);
    AddLog(ok ? QStringLiteral("---Default Settings Finished---") : QStringLiteral("---Default Settings Failed---"));
    return ok;
}

bool uclQmif::SetCheckData()
{
    return Transact("XH,W,", StWaitWrite);
}

bool uclQmif::SHOnOff(int OnOff)
{
    AddLog(QStringLiteral("HC Select"));
    m_cancel = false;
    bool ok = Transact("LR,W," + QByteArray::number(OnOff), StWaitWrite);
    if (ok && OnOff == 1)
        ok = checkUntilDone("LR,C,", 1, StWaitWrite);
    AddLog(ok ? QStringLiteral("Finished") : QStringLiteral("Failed"));
    return ok;
}

bool uclQmif::SHWetDry(int isDry)
{
    return Transact("SQ,W," + QByteArray::number(isDry), StWaitWrite);
}

bool uclQmif::BodyPowerOff()
{
    AddLog(GetResText(5506));
    Transact("RO,W,", StWaitWrite);  // switched off either way
    if (m_serial->PortOpen())
        m_serial->setPortOpen(false);
    m_ir->setPortOpen(false);
    pumpTicks(50);
    m_linkMode = ModeNotConnected;
    // An unanswered switch-off is no proof that the instrument is off: what it owes stays owed
    // until a mark's answer settles the line.
    setStatus(StIdle);
    if (!m_serialComm)
        m_ir->setPortOpen(true);
    AddLog(GetResText(5507));
    return true;
}
