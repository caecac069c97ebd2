/*
 * Gathers one instrument's power events, from binary blocks through SetData or from text lines
 * through SetDataF0, and hands them over as rows for Power_Event. Both readers append at m_count,
 * so events keep the order in which they were read until ClearDatas sets the count back to zero.
 */
#include "logs/events/clsPowerEvent.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "link/LinkFrames.h"
#include "link/SerialLog.h"
#include "link/modBinaryDump.h"

namespace {
const EventLogKind kPowerEvents{7, QStringLiteral("Power Events"), 5629,
                                EventTable{QStringLiteral("Power_Event"),
                                           {QStringLiteral("LogCnt"), QStringLiteral("Dates"), QStringLiteral("Power_Type")},
                                           {1}}};

// Two decimal digits of a text line (characters from 1); false when they are no number.
bool twoDigits(const QString &line, int from, int &value)
{
    const QString part = line.mid(from - 1, 2);
    bool ok = part.size() == 2 && part.at(0).isDigit() && part.at(1).isDigit();
    value = ok ? part.toInt() : 0;
    return ok;
}

// A plain line of the serial log, without a time prefix.
void WriteLogLine(const QString &text)
{
    SerialLog::appendLine(text);
}
}  // namespace

clsPowerEvent::clsPowerEvent() : InstrumentEventRecord(kPowerEvents)
{
    ClearDatas();
}

void clsPowerEvent::ClearDatas()
{
    LogRecord::ClearDatas();
    m_count = 0;
    for (int i = 0; i < kReachable; ++i)
        m_items[size_t(i)] = Item{0, VbDate::emptyDate(), false};
}

bool clsPowerEvent::SetData(const QByteArray &vData)
{
    // Byte 8 is the last one read, hence the minimum of nine. The count is also tested for below
    // zero, because setDataCount limits it only from above.
    if (m_count < 0 || m_count >= kSlots || vData.size() < 9)
        return false;
    Item &item = m_items[size_t(m_count)];
    item.LogCnt = DumpWord(vData, 0);
    item.Dates = DumpDate(vData, 2);
    item.Flags = DumpByte(vData, 8) == 1;
    ++m_count;
    return true;
}

bool clsPowerEvent::SetDataF0(const QString &vData, bool TestFlag)
{
    if (TestFlag)
        return true;
    if (m_count < 0 || m_count >= kSlots)
        return false;
    int yy = 0, mm = 0, dd = 0, hh = 0, nn = 0, ss = 0;
    // The digits start at character 5: "240315093000" there gives 15 March 2024, 09:30:00. The
    // chain stops at the first pair that is no number, and fromParts is then not called.
    bool good = twoDigits(vData, 5, yy) && twoDigits(vData, 7, mm) && twoDigits(vData, 9, dd)
                && twoDigits(vData, 11, hh) && twoDigits(vData, 13, nn) && twoDigits(vData, 15, ss);
    VbDate date;
    if (good)
        date = VbDate::fromParts(2000 + yy, mm, dd, hh, nn, ss, &good);
    Item &item = m_items[size_t(m_count)];
    // A text line brings no counter, so LogCnt stays as it was.
    item.Dates = good ? date : VbDate();
    item.Flags = vData.mid(16, 4) == QLatin1String("1111");
    ++m_count;
    // An event with a bad date is still counted and the method still returns true; the failure
    // shows only through Error and the log line.
    if (!good) {
        setError(true);
        WriteLogLine(QStringLiteral("<<< improper date in SetDataF0() >>> ") + PrintableText(vData));
    }
    return true;
}

bool clsPowerEvent::eventRows(QList<QVariantList> &rows, QString *) const
{
    rows.clear();
    for (qint32 i = 0; i < m_count; ++i) {
        const Item &item = m_items[size_t(i)];
        rows << QVariantList{item.LogCnt, DbDate(item.Dates), DbBool(item.Flags)};
    }
    return true;
}
