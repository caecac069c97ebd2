// Reading an instrument into a clsInstrument: the replies are decoded into the link's Instrument,
// so an operation only chooses the commands, sends and judges.
#include "core/GasInfoRecord.h"
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"
#include "link/ReadCommandTable.h"
#include "link/uclQmif.h"

// Every code the reply table knows gets the same decoder, so which reply came is told apart later,
// by reply.code in decodeInstrumentReply.
void uclQmif::registerInstrumentReplies()
{
    for (const QByteArray &code : InstrumentReplies::instance().codes())
        setReplyDecoder(code, [](uclQmif &link, const ReplyFrame &reply) { return link.decodeInstrumentReply(reply); },
                        InstrumentReplies::instance().selectors(code));
}

bool uclQmif::decodeInstrumentReply(const ReplyFrame &reply)
{
    ReplyCall c;
    // Replies land in whichever record the last operation put in m_instrument, which is null after
    // a call with a null iObj.
    c.Instrument = m_instrument;
    c.State = &m_replyState;
    c.Data = m_replyData;
    c.FirstData = reply.firstData;
    // The replacement works in place, so it is done on a copy: m_lastReceived keeps its CRs.
    c.Received = QByteArray(m_lastReceived).replace(LinkChar::CR, ',');
    c.LastSent = m_lastFrame;
    c.AddLog = [this](const QString &line) { AddLog(line); };
    c.Densty = [this](const std::array<float, 5> &v) { emit Densty(v[0], v[1], v[2], v[3], v[4]); };
    return InstrumentReplies::instance().decode(reply.code, c);
}

bool uclQmif::readTransaction(const QByteArray &command, bool interMessage)
{
    const bool ok = Transact(command, StWaitRead);
    // A message the record holds goes out once and is emptied.
    if (m_instrument && !m_instrument->MessageString().isEmpty()) {
        // Taken out and emptied before the signal goes out, so a slot that starts another read
        // does not meet the same message again. This happens after a failed transaction too.
        const QString text = m_instrument->MessageString();
        m_instrument->setMessageString(QString());
        if (interMessage)
            emit InterMessage(text);
        else
            emit InstMessage(text);
    }
    return ok;
}

bool uclQmif::readTable(int lastIndex)
{
    const std::vector<QByteArray> &table = ReadCommandTable();
    // The table's last entry is never sent, whatever lastIndex says: with 10 entries, i stops at
    // 8. Empty entries are skipped, and the first failed read ends the walk.
    for (int i = 0; i <= lastIndex && i + 1 < int(table.size()); ++i) {
        if (table[size_t(i)].isEmpty())
            continue;
        if (!readTransaction(table[size_t(i)], false))
            return false;
    }
    return true;
}

bool uclQmif::GetInstrument(clsInstrument *iObj)
{
    if (!iObj)
        return false;
    m_cancel = false;
    // The pointer stays set after the return, so later replies are still decoded into iObj until
    // another operation changes it.
    m_instrument = iObj;
    iObj->ClearDatas();
    iObj->setFailLine(QString());
    // The size is made an int before 2 is taken off: an empty table gives -2 and no reads, where
    // an unsigned size would wrap round.
    return readTable(int(ReadCommandTable().size()) - 2);
}

bool uclQmif::GetRomNo(clsInstrument *iObj)
{
    if (!iObj)
        return false;
    m_cancel = false;
    m_instrument = iObj;
    iObj->setFailLine(QString());
    return readTable(4);
}

bool uclQmif::GetInstPart(const QByteArray &strCmd, clsInstrument *iObj)
{
    // The record in use before is put back whether the read succeeds or not, so a partial read
    // does not redirect later replies.
    clsInstrument *previous = m_instrument;
    m_cancel = false;
    m_instrument = iObj;
    if (iObj)
        iObj->setFailLine(QString());
    const bool ok = readTransaction(strCmd, false);
    m_instrument = previous;
    return ok;
}

bool uclQmif::latestRead(const QByteArray &command, clsInstrument *iObj)
{
    // Set before the null check: a refused call also detaches the earlier record.
    m_instrument = iObj;
    if (!iObj)
        return false;
    if (readTransaction(command, true))
        return true;
    setStatus(StIdleAfterFailure);
    return false;
}

bool uclQmif::GetLatestHistory(clsInstrument *iObj)
{
    return latestRead("SO,R,", iObj);
}

bool uclQmif::GetLatestBumpHistory(clsInstrument *iObj)
{
    return latestRead("BO,R,", iObj);
}

bool uclQmif::ClearFlag(clsInstrument *iObj)
{
    m_instrument = iObj;
    if (!iObj)
        return false;
    Transact("MX,R,", StWaitRead);  // the instrument's answer is never taken: the outcome does not count
    return true;
}

bool uclQmif::GetGasInfo(clsInstrument *iObj)
{
    if (GetInstPart("GJ,R,", iObj))
        return true;
    setStatus(StIdleAfterFailure);
    // After a failure each channel is parsed from a record of 33 asterisks in place of the
    // instrument's reply.
    if (iObj)
        for (int k = 0; k < clsInstrument::Channels; ++k)
            ParseGasInfoRecord(QString(33, QLatin1Char('*')), *iObj, k);
    return false;
}

bool uclQmif::GetAutoCalDensty(clsInstrument *iObj)
{
    if (GetInstPart("SA,R,", iObj))
        return true;
    setStatus(StIdleAfterFailure);
    if (iObj) {
        // A failed read leaves NoValue in every channel, while the flag below is set for index 4
        // alone.
        for (int k = 0; k < clsInstrument::Channels; ++k)
            iObj->setAutoCalib(k, clsInstrument::NoValue);
        iObj->setAutoCalIsLo(4, true);
    }
    return false;
}
