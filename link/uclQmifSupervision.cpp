// Connection supervision: the 100 ms tick, connect polling, line changes, IrDA port events and
// the connect reply.
#include "link/uclQmif.h"

#include "core/ResourceStrings.h"
#include "platform/ports/IrPortCtl.h"
#include "platform/ports/SerialPortCtl.h"

void uclQmif::tick()
{
    writeHeldLog();
    ++m_connectPollCounter;
    if (m_linkMode == ModeConnecting)
        connectPoll();
    else if (m_linkMode == ModeConnected)
        timeoutRule();
    // The countdown runs from 5 down to 0 and the tick that finds 0 polls, so infrared is polled
    // on one tick in six, about every 600 ms.
    if (m_irPollCountdown > 0) {
        --m_irPollCountdown;
    } else {
        m_ir->Poll();
        m_irPollCountdown = 5;
    }
    // Cleared only after timeoutRule has read it, so that bytes received since the last tick hold
    // the time-out back for this one.
    m_bytesThisTick = false;
    checkWait();
}

// The counter restarts at each send, the tick that finds it at 11 gives the poll up, and the next
// tick sends again: unanswered polls go out every 12 ticks, about 1.2 s. Once m_retry attempts are
// spent the mode falls to ModeNotConnected, and polling rests until a line change or an infrared
// connection restarts it.
void uclQmif::connectPoll()
{
    if (m_status != StWaitRead) {
        WriteSerialLogLine(GetResText(5512));
        if (m_attempts < m_retry) {
            ++m_attempts;
            if (m_attempts > 1 && m_attempts % 5 == 0)
                emit ConnectRetry(m_attempts / 5);
            setStatus(StWaitRead);
            // False keeps m_attempts as it is; true would reset it on each poll and the attempts
            // would never run out.
            DataSend(BuildFrame("RC,R,", LinkChar::EOT), false);
        } else {
            setStatus(StIdle);
            m_linkMode = ModeNotConnected;
            emit AlarmMessage(GetResText(5405));
        }
        m_connectPollCounter = 0;
    } else if (m_connectPollCounter > 10) {
        setStatus(StIdle);
        m_connectPollCounter = 0;
    }
}

void uclQmif::onSerialLineChange()
{
    const int lines = m_serial->ModemStatus();
    // Either line being on is enough to start polling, with a full set of attempts.
    if (lines & (SerialPortCtl::ModemCts | SerialPortCtl::ModemDsr)) {
        m_linkMode = ModeConnecting;
        m_attempts = 0;
        return;
    }
    m_linkMode = ModeNotConnected;
    m_ledger.clear();
    const bool waiting = m_waitLoop != nullptr;
    setStatus(StDone);
    m_attempts = 0;
    emit LinkLost();
    // A transaction cut off by the loss has failed, whether or not a handler of LinkLost says so.
    if (waiting && m_status == StDone)
        setStatus(StFailed);
}

void uclQmif::onSerialPortLost()
{
    WriteSerialLogLine(GetResText(5539, {generalNow()}));
    emit SerialPortLost();
}

void uclQmif::onSerialPortBack()
{
    WriteSerialLogLine(GetResText(5541, {generalNow()}));
    emit SerialPortBack();
}

void uclQmif::onIrComm(int code)
{
    switch (code) {
    case IrPortCtl::EvReceive:
        irReceive();
        return;
    case IrPortCtl::EvConnected:
        // A repeated event while connecting or connected must not restart the polling.
        if (m_linkMode != ModeNotConnected)
            return;
        WriteSerialLogLine(GetResText(5550, {generalNow()}));
        m_attempts = 0;
        m_buffer.clear();
        m_connectPollCounter = 0;
        m_linkMode = ModeConnecting;
        return;
    case IrPortCtl::EvSocketError:
        setStatus(StFailed);
        WriteSerialLogLine(QStringLiteral("Soket Error[%1](%2)").arg(generalNow()).arg(m_ir->ErrorNumber()));
        emit IrDAError(m_ir->ErrorNumber());
        return;
    default:
        setStatus(StFailed);
        WriteSerialLogLine(QStringLiteral("IrDA Error[%1][%2] (%3)").arg(generalNow()).arg(code).arg(m_ir->ErrorNumber()));
        return;
    }
}

// Reads the frame FrameScan stored in m_lastReceived and the data DecodeReply stored in
// m_replyData. A further reply while connected refreshes the model name but neither counts as a
// new connection nor emits OnConnect.
bool uclQmif::DecodeConnectReply()
{
    if (!m_lastReceived.contains("QM-7T"))
        return false;
    m_modelName = m_replyData.trimmed();
    SetResModelName(m_modelName);
    if (m_linkMode != ModeConnected) {
        m_linkMode = ModeConnected;
        ++m_connections;
        // Every mark was answered (FrameScan), and this poll's answer came after all that was owed
        // before it; polls sent before the instrument was there are never answered.
        m_ledger.clear();
        emit OnConnect();
        WriteSerialLogLine(GetResText(5514));
    }
    return true;
}
