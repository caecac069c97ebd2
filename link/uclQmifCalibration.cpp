// Zero and span calibration and the live readings.
#include <QDateTime>
#include <QTimer>

#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "link/InstrumentReplies.h"
#include "link/uclQmif.h"


// The calibrations and live readings start afresh: a cancel left from an earlier download
// (the transfer window's) must not fail them.
bool uclQmif::ZeroCal(const QString &mask)
{
    m_cancel = false;
    if (!Transact("SZ,W," + mask.toLatin1(), StWaitWrite)) {
        AddLog(GetResText(5516, {generalNow()}));
        return false;
    }
    for (;;) {
        pumpTicks(10);
        if (!Transact("SZ,C,", StWaitWrite))
            return false;
        if (m_replyState.ZeroResult.size() == 5)
            return true;
    }
}

bool uclQmif::SpanCal(const QString &GasFlag)
{
    m_cancel = false;
    if (Transact("S2,W," + GasFlag.toLatin1(), StWaitWrite))
        return true;
    AddLog(GetResText(5516, {generalNow()}));
    return false;
}

// Judged by its channels as the others are: it succeeded when every channel reports calibrated.
bool uclQmif::zCal(const QString &O2denst)
{
    m_cancel = false;
    m_replyState.ZCalResult.clear();
    bool passed = Transact("SN,W," + O2denst.toLatin1(), StWaitWrite);
    for (int ch = 0; ch < 5 && passed; ++ch)
        passed = ChannelPassed(m_replyState.ZCalResult, ch);
    if (!passed)
        AddLog(GetResText(5516, {generalNow()}));
    return passed;
}

bool uclQmif::ZeroStatus(int Index) const
{
    return ChannelPassed(m_replyState.ZeroResult, Index);
}

bool uclQmif::SpanStatus(int Index) const
{
    return ChannelPassed(m_replyState.SpanResult, Index);
}

bool uclQmif::RunDensty() const
{
    return m_densty && m_densty->isActive();
}

void uclQmif::setRunDensty(bool New_RunDensty)
{
    if (New_RunDensty == RunDensty())
        return;
    if (!New_RunDensty) {
        WaitWhileStatus(StWaitRead);  // no live reading may arrive after the switch
        m_densty->stop();
        return;
    }
    if (!m_densty) {
        m_densty = new QTimer(this);
        m_densty->setInterval(1000);
        connect(m_densty, &QTimer::timeout, this, &uclQmif::denstyTick);
    }
    m_cancel = false;
    m_densty->start();
    m_connectPollCounter = 0;
}

void uclQmif::denstyTick()
{
    if (m_status == StIdleAfterFailure || m_status == StDone) {
        setStatus(StWaitRead);
        m_attempts = 0;
        DataSend(BuildFrame("DN,R,", LinkChar::EOT), true);
    } else if (m_status == StWaitRead) {
        AddLog(GetResText(5560, {generalNow()}));
        setStatus(StIdleAfterFailure);
    }
}
