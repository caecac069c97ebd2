// Frames on the wire: sending, receiving, the frame scan, acknowledgements, resends and time-outs.
#include "link/uclQmif.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "platform/ports/IrPortCtl.h"
#include "platform/ports/SerialPortCtl.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {
// Commands the instrument must never receive twice.
bool neverResent(const QByteArray &frame)
{
    return frame.contains("UX,W") || frame.contains("XC,W") || frame.contains("SZ,W") || frame.contains("S1,W");
}
}  // namespace

void uclQmif::setStatus(qint32 status)
{
    m_status = status;
    checkWait();
}

void uclQmif::checkWait()
{
    if (m_waitLoop && (m_status != m_waitState || m_cancel || m_linkMode != ModeConnected))
        m_waitLoop->quit();
}

void uclQmif::DataSend(const QByteArray &Datas, bool InitFlag)
{
    m_buffer.clear();
    if (irdaActive()) {
        const int expected = m_ir->ExpectedLength();
        m_ir->setExpectedLength(0);
        m_ir->Output(Datas);
        m_ir->setExpectedLength(expected);
    } else {
        m_serial->Output(Datas);
    }
    emit StsTransmit();
    gLinkReplySeen = false;
    m_lastFrame = Datas;
    m_timeoutCountdown = m_timeoutTicks;
    if (InitFlag)
        m_attempts = 0;
    WriteSerialLogLine(QStringLiteral(" > ") + PrintableFrame(Datas));
}

bool uclQmif::Transact(const QByteArray &command, qint32 waitState)
{
    if (m_linkMode != ModeConnected) {
        setStatus(StFailed);
        return false;
    }
    setStatus(waitState);
    DataSend(BuildFrame(command, LinkChar::EOT), true);
    WaitWhileStatus(waitState);
    return m_status == StDone;
}

void uclQmif::WaitWhileStatus(qint32 state)
{
    // A cancelled wait leaves the transaction cancelled, so that nothing resends it afterwards.
    const auto endCancelled = [this, state] {
        if (m_cancel && m_status == state)
            setStatus(StCancelled);
    };
    if (m_status != state || m_cancel) {
        endCancelled();
        return;
    }
    if (m_linkMode != ModeConnected) {
        setStatus(StFailed);
        return;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Every resend and block re-request with its time-out, and a margin: a reply that keeps
    // trickling in without ever ending must not hold the caller for ever.
    const int ticks = (qMax<int>(m_retry, 0) + 1) * (qMax<int>(m_timeoutTicks, 0) + 3) + 10;
    connect(&deadline, &QTimer::timeout, &loop, [this, state] {
        if (m_status == state) {
            WriteSerialLogLine(QStringLiteral("= timeout ="));
            setStatus(StFailed);
        }
    });
    deadline.start(ticks * 100);
    QEventLoop *outerLoop = m_waitLoop;
    const qint32 outerState = m_waitState;
    m_waitLoop = &loop;
    m_waitState = state;
    checkWait();
    if (m_status == state && !m_cancel && m_linkMode == ModeConnected)
        loop.exec();
    m_waitLoop = outerLoop;
    m_waitState = outerState;
    endCancelled();
}

void uclQmif::setReplyDecoder(const QByteArray &code, ReplyDecoder decoder)
{
    m_decoders.insert(code, std::move(decoder));
}

bool uclQmif::DecodeReply(QByteArray &frame)
{
    const ReplyFrame reply = ParseReplyFrame(frame);
    switch (reply.check) {
    case ReplyFrame::ChecksumError:
        AddLog(QStringLiteral("<<< Check SUM error >>>"));
        return false;
    case ReplyFrame::FormatError:
        AddLog(QStringLiteral("<<< Format error >>>"));
        return false;
    case ReplyFrame::Unreadable:
        return false;
    case ReplyFrame::Accepted:
        break;
    }
    frame.replace(LinkChar::CR, ',');
    m_replyData = DecodeCp1252(reply.data);
    const auto it = m_decoders.constFind(reply.code);
    if (it == m_decoders.constEnd())
        return false;
    return it.value()(*this, reply);
}

void uclQmif::onSerialComm(int code)
{
    if (!m_serial->PortOpen())
        return;
    switch (code) {
    case SerialPortCtl::EvReceive:
        serialReceive();
        break;
    case SerialPortCtl::EvCts:
    case SerialPortCtl::EvDsr:
        onSerialLineChange();
        break;
    default:
        break;
    }
}

void uclQmif::serialReceive()
{
    const QByteArray bytes = m_serial->Input();
    if (bytes.isEmpty())
        return;
    emit StsTransmit();
    gLinkReplySeen = true;
    m_bytesThisTick = true;
    if (m_settling) {  // the late answer to a block asked for twice
        m_settleBytes = true;
        return;
    }
    m_timeoutCountdown = m_timeoutTicks;  // the line is alive: a reply still arriving is waited for
    if (m_status != StBlock)
        m_buffer += bytes;
    if (m_cancel) {
        setStatus(StCancelled);
        m_buffer.clear();
        return;
    }
    if (m_status == StBlock)
        captureBlockBytes(bytes);
    FrameScan();
}

// The bytes of a memory block go straight into the image at the capture offset. Bytes beyond the
// block's length are dropped: they would land in the next block's place.
void uclQmif::captureBlockBytes(const QByteArray &bytes)
{
    if (!m_image)
        return;
    const qsizetype take = qMin<qsizetype>(bytes.size(), m_blockExpected - m_blockReceived);
    if (take <= 0)
        return;
    if ((m_image->pos() != m_blockOffset && !m_image->seek(m_blockOffset)) || m_image->write(bytes.constData(), take) != take) {
        WriteSerialLogLine(QStringLiteral("%1: %2").arg(m_image->fileName(), m_image->errorString()));
        setStatus(StFailed);
        return;
    }
    m_blockOffset += take;
    m_blockReceived += qint32(take);
    if (m_blockReceived >= m_blockExpected)
        setStatus(StDone);
}

void uclQmif::irReceive()
{
    emit StsTransmit();
    gLinkReplySeen = true;
    m_bytesThisTick = true;
    m_timeoutCountdown = m_timeoutTicks;
    if (m_status == StBlock) {
        const int count = m_ir->WriteDump(m_blockOffset);
        m_blockOffset += count;
        m_blockReceived += count;
        if (m_ir->ExpectedLength() == m_blockReceived)
            setStatus(StDone);
    } else {
        m_buffer += m_ir->Input();
    }
    if (m_cancel) {
        setStatus(StCancelled);
        m_buffer.clear();
    } else {
        FrameScan();
    }
    emit StsIdle();
}

// Cuts complete frames (ended by ETB or EOT) from the receive buffer and hands each to the decoder.
// A frame without its terminator yet is left to arrive; the time-out covers a lost terminator.
void uclQmif::FrameScan()
{
    while (!m_buffer.isEmpty()) {
        const int end = FirstTerminatorPos(int(m_buffer.indexOf(LinkChar::ETB)) + 1,
                                           int(m_buffer.indexOf(LinkChar::EOT)) + 1, 0);
        if (end == 0)
            return;
        QByteArray frame = m_buffer.left(end);
        m_buffer.remove(0, end);
        WriteSerialLogLine(QStringLiteral(" < ") + PrintableFrame(frame));
        const char terminator = frame.back();
        m_lastReceived = frame;
        const bool accepted = DecodeReply(frame);
        m_lastReceived = frame;
        if (accepted) {
            if (terminator == LinkChar::ETB)
                DataSend(BuildFrame(AckCommandPart(m_lastFrame) + LinkChar::ACK, LinkChar::ETB), true);
            else
                setStatus(StDone);
        } else if (m_attempts >= m_retry) {
            setStatus(StFailed);
        } else {
            ++m_attempts;
            if (m_status == StWaitRead || m_status == StWaitWrite) {
                if (!neverResent(m_lastFrame))
                    DataSend(m_lastFrame, false);
            } else {
                DataSend(BuildFrame(AckCommandPart(m_lastFrame) + LinkChar::NAK, LinkChar::ETB), false);
            }
        }
    }
}

// One tick of the time-out rule while connected.
void uclQmif::timeoutRule()
{
    if (m_bytesThisTick)  // a reply is arriving
        return;
    if (m_timeoutCountdown > 0) {
        --m_timeoutCountdown;
        return;
    }
    if (m_attempts < m_retry) {
        ++m_attempts;
        if (m_status == StWaitRead || m_status == StWaitWrite) {
            if (!neverResent(m_lastFrame))
                DataSend(m_lastFrame, false);
        } else if (m_status == StBlock) {
            // The line has been quiet for a whole tick: ask for the block again, from its start.
            WriteSerialLogLine(QStringLiteral("= timeout ="));
            m_binaryRetry = true;
            m_blockResent = true;
            m_blockOffset = m_blockStart;
            m_blockReceived = 0;
            DataSend(m_lastFrame, false);
        }
        return;
    }
    if (m_status == StIdleAfterFailure || m_status == StDone)
        return;
    if (m_status == StCancelled) {
        setStatus(StIdleAfterFailure);
        return;
    }
    setStatus(StFailed);
    gLinkReplySeen = false;
}
