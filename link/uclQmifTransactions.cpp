// Frames on the wire: sending, receiving, the frame scan, acknowledgements, resends and time-outs.
#include "link/uclQmif.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "platform/ports/IrPortCtl.h"
#include "platform/ports/SerialPortCtl.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace {
// Commands the instrument must never receive twice.
bool neverResent(const QByteArray &frame)
{
    return frame.contains("UX,W") || frame.contains("XC,W") || frame.contains("SZ,W") || frame.contains("S1,W");
}

// How an answer to a mark (a connect poll) begins.
const QByteArray kMarkAnswerHead = QByteArray(1, LinkChar::STX) + "0001RC,R,";

// Bytes that are whole reply frames and nothing else: a stray answer, no part of a block.
bool onlyFrames(QByteArray bytes)
{
    while (!bytes.isEmpty()) {
        const int end = FirstTerminatorPos(int(bytes.indexOf(LinkChar::ETB)) + 1, int(bytes.indexOf(LinkChar::EOT)) + 1, 0);
        if (end == 0 || !bytes.startsWith(LinkChar::STX) || ParseReplyFrame(bytes.left(end)).check != ReplyFrame::Accepted)
            return false;
        bytes.remove(0, end);
    }
    return true;
}
}  // namespace

void uclQmif::setStatus(qint32 status)
{
    m_status = status;
    checkWait();
}

void uclQmif::checkWait()
{
    if (m_waitLoop && (m_status != m_waitState || m_cancel || !InstrumentThere()))
        m_waitLoop->quit();
    if (m_drainLoop && (m_cancel || !InstrumentThere()))
        m_drainLoop->quit();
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
    bool block = m_ledger.lastAskedBlock();
    if (Datas.size() > 9 && Datas.endsWith(LinkChar::EOT)) {
        m_pendingCommand = Datas.mid(5, Datas.size() - 9);
        block = m_pendingCommand.startsWith("EP,R,");
    }
    m_ledger.asked(block ? LineLedger::Answer::Block : LineLedger::Answer::Frame);
    m_lastFrame = Datas;
    m_timeoutCountdown = m_timeoutTicks;
    if (InitFlag)
        m_attempts = 0;
    holdSerialLogLine([Datas](const QDateTime &) { return QStringLiteral(" > ") + PrintableFrame(Datas); });
}

bool uclQmif::refusedWhenStopped()
{
    if (!m_stopped)
        return false;
    m_cancel = true;
    setStatus(StCancelled);
    return true;
}

bool uclQmif::Transact(const QByteArray &command, qint32 waitState)
{
    if (refusedWhenStopped())
        return false;
    if (!InstrumentThere()) {
        setStatus(StFailed);
        return false;
    }
    drainLateAnswers();
    if (!InstrumentThere()) {
        setStatus(StFailed);
        return false;
    }
    setStatus(waitState);
    QElapsedTimer took;
    took.start();
    DataSend(BuildFrame(command, LinkChar::EOT), true);
    WaitWhileStatus(waitState);
    if (m_status != StDone)
        return false;
    m_answerMs = took.elapsed();
    return true;
}

// Before a request goes out, the answers still owed to earlier ones are let in and dropped, so that
// a late one never takes the new request's place. On the serial line a connect poll goes out as a
// mark: once its answer is in, every answer owed before it has come or never will (the ledger's
// rules), and the wait ends there; a block cut short costs its time-out and the mark's answer. Over
// infrared, where no mark is sent, the wait ends when all have come, or when the line has stayed
// quiet for longer than the instrument took to answer.
void uclQmif::drainLateAnswers()
{
    if ((!m_ledger.owes() && m_ledger.settled()) || m_cancel || !InstrumentThere())
        return;
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    quiet.start(drainQuietMs());
    m_drainLoop = &loop;
    m_drainQuiet = &quiet;
    m_drained.clear();
    m_lateAnswer = {};
    m_drainMarked = !irdaActive();
    if (m_drainMarked) {
        const QByteArray mark = BuildFrame("RC,R,", LinkChar::EOT);
        m_serial->Output(mark);
        m_ledger.markSent();
        WriteSerialLogLine(QStringLiteral(" > ") + PrintableFrame(mark));
    }
    loop.exec();
    m_drainLoop = nullptr;
    m_drainQuiet = nullptr;
    m_drained.clear();
    const bool marked = std::exchange(m_drainMarked, false);
    if (m_cancel || !InstrumentThere())
        return;
    if (marked && m_ledger.settled() && !m_ledger.owesAnswers()) {
        m_ledger.forgetMarks();
    } else if (m_ledger.owes() || !m_ledger.settled()) {
        WriteSerialLogLine(GetResText(30732));
        if (m_ledger.tailAwaited())
            m_ledger.tailWaitedInVain();
        m_ledger.waitedInVain(marked);
    }
}

// How long a drain waits in a quiet line: the time an answer takes; behind a block's rest stalled
// part-way, as long as the block's request would have been waited for, every attempt. The mark's
// answer ends the wait: a block cut short, whose rest never comes, costs no more than that answer.
int uclQmif::drainQuietMs() const
{
    const qint64 answerWait = qMax<qint64>((m_timeoutTicks + 1) * 100, m_answerMs) + 500;
    return int(m_ledger.tailAwaited() ? answerWait * (qMax<qint64>(m_retry, 1) + 1) : answerWait);
}

// Bytes that came while a mark's answer is awaited: late answers, dropped, then the marks' own.
// Each frame among them is logged as received and dropped; the raw bytes of a late block answer
// are no frame and are dropped unlogged, as a block's bytes always are: while a block's bytes may
// come, or a block was the last thing asked, only a frame whose checksum holds is one. What came before the first mark's answer is kept
// aside: it is all that was still owed (requestBlock may take it). The wait ends once the marks are
// answered: an instrument that answers in order sends nothing of earlier answers after them.
void uclQmif::takeDrained(const QByteArray &bytes)
{
    m_drained += bytes;
    // Bytes before the first STX begin no frame: counted at once, so that a block's rest stalled
    // part-way is known to be owed.
    const qsizetype stx = m_drained.indexOf(LinkChar::STX);
    lateRawBytes(m_drained.left(stx < 0 ? m_drained.size() : stx));
    m_drained.remove(0, stx < 0 ? m_drained.size() : stx);
    m_drainQuiet->start(drainQuietMs());
    for (;;) {
        const int end = FirstTerminatorPos(int(m_drained.indexOf(LinkChar::ETB)) + 1,
                                           int(m_drained.indexOf(LinkChar::EOT)) + 1, 0);
        if (end == 0)
            break;
        const QByteArray bytesToEnd = m_drained.left(end);
        m_drained.remove(0, end);
        const qsizetype start = bytesToEnd.lastIndexOf(LinkChar::STX);
        const QByteArray frame = start < 0 ? QByteArray() : bytesToEnd.mid(start);
        const ReplyFrame reply = ParseReplyFrame(frame);
        // The mark's answer, also with its checksum spoilt: it came after all that was owed before it.
        const bool mark = (reply.check == ReplyFrame::Accepted && reply.code == "RC,R")
            || (reply.check == ReplyFrame::ChecksumError && frame.startsWith(kMarkAnswerHead) && frame.endsWith(LinkChar::EOT));
        // Bytes that fail their check are a block's wherever a block's may come.
        const bool isFrame = start >= 0
            && (reply.check == ReplyFrame::Accepted || mark || (!m_ledger.blockMayStillCome() && !m_ledger.lastAskedBlock()));
        lateRawBytes(isFrame ? bytesToEnd.left(start) : bytesToEnd);
        if (!isFrame)
            continue;
        if (!m_lateAnswer.marked) {
            if (!mark)
                m_lateAnswer.bytes += frame;
            m_lateAnswer.framed = m_lateAnswer.framed || (!mark && reply.check == ReplyFrame::Accepted);
            m_lateAnswer.marked = mark;
        }
        WriteSerialLogLine(QStringLiteral(" < ") + PrintableFrame(frame) + GetResText(mark ? 30731 : 30730));
        // The answers of marks sent after this one come right behind it.
        if (mark)
            m_ledger.markAnswered();
    }
    if (m_ledger.marksOwed())
        return;
    // Once the marks are answered only a block's rest may come: bytes that cannot begin a frame, or
    // as many as it owes, are that rest. A frame's beginning is let end.
    if (!m_drained.isEmpty() && (m_drained.front() != LinkChar::STX || m_drained.size() >= m_ledger.blockTail())) {
        lateRawBytes(m_drained);
        m_drained.clear();
    }
    if (m_drained.isEmpty())
        m_drainLoop->quit();
}

// Raw bytes that came late in a drain: no frame. Before the first mark's answer they may be a
// block's answer given up; they count against what a block's rest still owes.
void uclQmif::lateRawBytes(const QByteArray &raw)
{
    if (!m_lateAnswer.marked)
        m_lateAnswer.bytes += raw;
    if (m_ledger.blockMayStillCome())
        m_ledger.tailCame(raw.size());
}

// Counts what arrived against what was asked; over infrared a drain ends once all has come.
void uclQmif::countAnswers(qsizetype rawBytes, const QByteArray &text)
{
    m_ledger.received(rawBytes, text.count(LinkChar::ETB) + text.count(LinkChar::EOT));
    if (!m_drainLoop)
        return;
    if (!m_ledger.owes())
        m_drainLoop->quit();
    else
        m_drainQuiet->start(drainQuietMs());
}

// A reply answers the command awaited when it carries the command's code and type and names no
// other entry, bound or block than the command asked: each selector field is read as the reply's
// decoder reads it. A field the decoder cannot read names nothing; the decoder's own rule takes the
// reply or refuses it.
bool uclQmif::answersPendingCommand(const ReplyFrame &reply) const
{
    if (m_pendingCommand.size() < 4)
        return true;
    if (reply.code != m_pendingCommand.left(4))
        return false;
    const QList<SelectorReader> readers = m_selectors.value(reply.code);
    const ReplyFields asked(DecodeCp1252(m_pendingCommand.mid(5)));
    const ReplyFields named(DecodeCp1252(reply.data));
    for (int i = 0; i < readers.size(); ++i) {
        const std::optional<qint64> askedKey = readers[i](asked[i]), namedKey = readers[i](named[i]);
        if (askedKey && namedKey && *askedKey != *namedKey)
            return false;
    }
    return true;
}

void uclQmif::WaitWhileStatus(qint32 state)
{
    // A cancelled wait leaves the transaction cancelled, so that nothing resends it afterwards. Its
    // answer is given up as a time-out gives it up: it may still come, a block's bytes as no frame.
    const auto endCancelled = [this, state] {
        if (m_cancel && m_status == state)
            cancelTransaction();
    };
    if (m_status != state || m_cancel) {
        endCancelled();
        return;
    }
    if (!InstrumentThere()) {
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
    if (m_status == state && !m_cancel && InstrumentThere())
        loop.exec();
    m_waitLoop = outerLoop;
    m_waitState = outerState;
    writeHeldLog();
    endCancelled();
}

void uclQmif::cancelTransaction()
{
    if (m_status == StWaitRead || m_status == StWaitWrite || m_status == StBlock)
        m_ledger.gaveUp();
    setStatus(StCancelled);
}

void uclQmif::setReplyDecoder(const QByteArray &code, ReplyDecoder decoder, const QList<SelectorReader> &selectors)
{
    m_decoders.insert(code, std::move(decoder));
    m_selectors.insert(code, selectors);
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
    writeHeldLog();
    emit StsTransmit();
    gLinkReplySeen = true;
    m_bytesThisTick = true;
    if (m_drainMarked && m_drainLoop) {
        takeDrained(bytes);
        return;
    }
    const bool capture = m_status == StBlock && !m_drainLoop && !m_cancel;
    if (!capture)
        countAnswers(m_ledger.lastAskedBlock() && onlyFrames(bytes) ? 0 : bytes.size(), bytes);
    // Late answers are dropped; those to a block request are raw bytes, never frames.
    if (m_drainLoop || (m_ledger.lastAskedBlock() && m_status != StBlock))
        return;
    m_timeoutCountdown = m_timeoutTicks;  // the line is alive: a reply still arriving is waited for
    if (capture) {
        captureBlockBytes(bytes);
        return;
    }
    if (m_status != StBlock)
        m_buffer += bytes;
    if (m_cancel) {
        cancelTransaction();
        m_buffer.clear();
        return;
    }
    FrameScan();
}

// A block answer is 256 raw bytes and nothing else. A reply frame that comes first (a late or
// repeated answer to a connect poll) is taken out, and the block is asked again once its own bytes
// are in: the line was not as quiet as the request relied on. A block starts with a frame only by
// such a stray: a true one would need its checksum to match by chance.
void uclQmif::captureBlockBytes(const QByteArray &bytes)
{
    m_blockBytes += bytes;
    while (m_blockCounted == 0 && m_blockBytes.startsWith(LinkChar::STX)) {
        const int end = FirstTerminatorPos(int(m_blockBytes.indexOf(LinkChar::ETB)) + 1,
                                           int(m_blockBytes.indexOf(LinkChar::EOT)) + 1, 0);
        if (end == 0 && m_blockBytes.size() < BlockSize)
            return;  // a frame, or a block that starts with STX: the next bytes tell
        const QByteArray head = m_blockBytes.left(end);
        if (end == 0 || ParseReplyFrame(head).check != ReplyFrame::Accepted)
            break;
        WriteSerialLogLine(QStringLiteral(" < ") + PrintableFrame(head));
        m_blockBytes.remove(0, end);
        m_replyInBlock = true;
    }
    // Bytes beyond the block's length disturb the line (the ledger's rule 6): they tell that some of
    // these came before this request's answer.
    m_ledger.blockAnswerCame(m_blockBytes.size() - m_blockCounted);
    m_blockCounted = m_blockBytes.size();
    if (m_lastPiece.isValid())
        m_pieceGapNs = qMax(m_pieceGapNs, m_lastPiece.nsecsElapsed());
    m_lastPiece.start();
    if (m_blockBytes.size() < BlockSize)
        return;
    if (!m_ledger.blockMayStillCome() || m_ledger.disturbed())
        setStatus(StDone);
    else if (!m_blockQuiet->isActive())
        m_blockQuiet->start(int(qMax<qint64>(2, 4 * m_pieceGapNs / 1000000 + 1)));
}

void uclQmif::irReceive()
{
    writeHeldLog();
    emit StsTransmit();
    gLinkReplySeen = true;
    m_bytesThisTick = true;
    m_timeoutCountdown = m_timeoutTicks;
    if (m_status == StBlock) {
        const int count = m_ir->WriteDump(m_blockOffset);
        m_ledger.blockAnswerCame(count);
        m_blockOffset += count;
        m_blockReceived += count;
        if (m_ir->ExpectedLength() == m_blockReceived)
            setStatus(StDone);
    } else {
        const QByteArray text = m_ir->Input();
        countAnswers(text.size(), text);
        // Late answers are dropped, as on the serial line.
        if (!m_drainLoop && !m_ledger.lastAskedBlock())
            m_buffer += text;
    }
    if (m_cancel) {
        cancelTransaction();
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
        // The rest of a block's answer given up may still come: its bytes are no frame, and are
        // dropped unlogged as a block's always are.
        if (m_ledger.blockMayStillCome()) {
            const qsizetype start = frame.lastIndexOf(LinkChar::STX);
            const QByteArray tail = frame;
            frame = start < 0 ? QByteArray() : frame.mid(start);
            const bool isFrame = ParseReplyFrame(frame).check == ReplyFrame::Accepted;
            m_ledger.tailCame(isFrame ? start : tail.size());
            if (!isFrame)
                continue;
        }
        const ReplyFrame reply = ParseReplyFrame(frame);
        // The answer to a mark that went unanswered in its wait: it settles the line up to that
        // mark, and is neither a reply to this command nor a new connection.
        if (reply.check == ReplyFrame::Accepted && reply.code == "RC,R" && m_ledger.marksOwed()) {
            WriteSerialLogLine(QStringLiteral(" < ") + PrintableFrame(frame) + GetResText(30731));
            m_ledger.markAnswered();
            continue;
        }
        WriteSerialLogLine(QStringLiteral(" < ") + PrintableFrame(frame));
        if (reply.check == ReplyFrame::Accepted && !answersPendingCommand(reply)) {
            WriteSerialLogLine(GetResText(30733));
            continue;
        }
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
            // The line has been quiet for a whole tick. The answer may still come, whole or its
            // tail: the block is asked again only once the line owes nothing (requestBlock).
            WriteSerialLogLine(QStringLiteral("= timeout ="));
            m_binaryRetry = true;
            m_ledger.gaveUp();
            m_blockGivenUp = true;
            setStatus(StFailed);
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
