/*
 * Fills a record with gas events from a binary block or from text lines, turns them into database
 * rows and reads the header row back. A binary block needs SetHeader before SetData, because an
 * event copies the header's date when it is appended. Text lines may bring the date before or
 * after the event, since readDateLine dates the held events again. Both ways share m_count, the
 * number of events claimed, and m_filled, the number of slots really written.
 */
#include "logs/events/GasEventRecord.h"

#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "link/modBinaryDump.h"
#include "logs/LogHeadRow.h"
#include "logs/LogHeader.h"
#include "logs/TextLineFields.h"
#include "core/GasFormat.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/Rounding.h"
#include "core/ValueCodes.h"

// The key indexes pick GasNo, Alarm_Type and Dates. GasName stays out, so an event already stored
// is still recognised when its channel name or full scale reads differently.
GasEventRecord::GasEventRecord(const LogRecordTraits &traits, qint32 types, const QString &names, int text,
                               const QString &table, const QString &textNamePrefix)
    : EventRecord(traits, EventLogKind{types, names, text,
                                       EventTable{table,
                                                  {QStringLiteral("GasNo"), QStringLiteral("GasName"),
                                                   QStringLiteral("Alarm_Type"), QStringLiteral("Dates")},
                                                  {0, 2, 3}}}),
      m_textNamePrefix(textNamePrefix)
{
}

void GasEventRecord::ClearDatas()
{
    LogRecord::ClearDatas();
    // Both counts drop together, so no old slot can become a row whatever clearItems does to the
    // slots.
    m_count = 0;
    m_filled = 0;
    clearItems();
}

bool GasEventRecord::SetHeader(const QByteArray &vData, int &st)
{
    LogHeaderOptions options;
    options.namePrefix = QStringLiteral("al");
    options.readUpperLimits = false;
    return ParseLogHeader(*this, vData, st, options);
}

bool GasEventRecord::SetData(const QByteArray &vData, int &st)
{
    // An event needs two bytes, so st + 1 must lie inside the data. A refusal leaves st and the
    // counts as they were.
    if (m_count < 0 || m_count >= kSlots || st < 0 || st + 1 >= vData.size())
        return false;
    Item &item = m_items[size_t(m_count)];
    // Byte 0x72 gives channel 2 and 0x7F gives 15, the body. Other results, such as 6 or a
    // negative number, are kept here and refused in eventRows.
    item.GasNo = qint16(DumpByte(vData, st) - 0x70);
    item.Events = StatusIndexToCode(int(DumpByte(vData, st + 1)));
    item.Dates = header().Dates;
    m_filled = ++m_count;
    st += 2;
    return true;
}

bool GasEventRecord::eventRows(QList<QVariantList> &rows, QString *error) const
{
    rows.clear();
    // When a serial line claims 12 events and one slot is filled, one row results.
    for (qint32 i = 0; i < qMin(m_count, m_filled); ++i) {
        const Item &item = m_items[size_t(i)];
        QString name;
        if (item.GasNo == 15) {
            name = QStringLiteral("Body");
        } else if (item.GasNo >= 0 && item.GasNo <= 5) {
            const LogChannel &c = channel(item.GasNo);
            // stored for every PC that opens the database: its full scale in ASCII digits whatever
            // this one shows, the name as the instrument gave it
            name = GasTitleText(c.Name, c.Unit, c.Full, c.Point, NumberDigits::Plain);
        } else {
            // One event with an unknown channel fails the whole call instead of being left out;
            // the message counts events from 1.
            if (error)
                *error = GetResText(30702, {GetResText(kind().text), Key().section(u' ', 0, 0), i + 1, item.GasNo});
            return false;
        }
        // The order must match the columns given in the constructor.
        rows << QVariantList{item.GasNo, name, item.Events, DbDate(item.Dates)};
    }
    return true;
}

bool GasEventRecord::ReLoad(QString *error)
{
    LogHeadLoad load;
    load.headerColumns = {BaseInfo::Names,  BaseInfo::Dates,    BaseInfo::UserID,   BaseInfo::StationID,
                          BaseInfo::SerialNo, BaseInfo::Interval, BaseInfo::FolderID, BaseInfo::AH1};
    load.modelAlways = true;
    load.thirdAndUpperLimit = false;
    load.types = kind().types;
    bool found = false;
    return reloadHeader(load, found, error);
}

namespace {
bool twoDigits(const QString &line, int from, int &value)
{
    const QString part = LineChars(line, from, 2);
    const bool ok = part.size() == 2 && part.at(0).isDigit() && part.at(1).isDigit();
    value = ok ? part.toInt() : 0;
    return ok;
}
}  // namespace

bool GasEventRecord::readDateLine(const QString &vData, bool TestFlag, bool numbersOnly)
{
    int yy = 0, mm = 0, dd = 0, hh = 0, nn = 0, ss = 0;
    // Two digits per part do not yet make a date: fromParts also gets dateOk, to report parts that
    // form none, such as month 13.
    bool dateOk = twoDigits(vData, 5, yy) && twoDigits(vData, 7, mm) && twoDigits(vData, 9, dd);
    VbDate date;
    if (dateOk)
        date = VbDate::fromParts(2000 + yy, mm, dd, 0, 0, 0, &dateOk);
    qint64 seconds = 0;
    bool timeOk = false;
    if (numbersOnly) {
        double hours = 0, minutes = 0, secs = 0;
        timeOk = LineNumber(LineChars(vData, 11, 2), &hours) && LineNumber(LineChars(vData, 13, 2), &minutes)
                 && LineNumber(LineChars(vData, 15, 2), &secs);
        // Hours beyond 23 are allowed here: 25, 15, 30 gives 90930 seconds, which moves the date
        // to the next day at 01:15:30.
        seconds = qRound64(hours * 3600 + minutes * 60 + secs);
    } else {
        timeOk = twoDigits(vData, 11, hh) && twoDigits(vData, 13, nn) && twoDigits(vData, 15, ss) && hh < 24
                 && nn < 60 && ss < 60;
        seconds = hh * 3600 + nn * 60 + ss;
    }
    if (!dateOk || !timeOk)
        setError(true);
    if (TestFlag)
        return true;
    LogHeaderValues &h = header();
    // The readable half is still applied: with a bad date the header keeps its own, and a good
    // time is added to that.
    if (dateOk)
        h.Dates = date;
    if (timeOk)
        h.Dates = h.Dates.addSeconds(seconds);
    // Must follow the date change above: the 5th at 14:03:09 gives the prefix and then 05140309.
    h.Names = m_textNamePrefix + h.Dates.toDateTime().toString(QStringLiteral("ddHHmmss"));
    h.FolderID = h.Dates.toDateTime().toString(QStringLiteral("MM/yy"));
    // The line form gives events no date of their own: they happened at the record's date.
    for (qint32 i = 0; i < m_filled; ++i)
        m_items[size_t(i)].Dates = h.Dates;
    return true;
}

bool GasEventRecord::readEventLine(const QString &vData, bool TestFlag)
{
    const QString digit = LineChars(vData, 4, 1);
    if (digit.isEmpty() || !digit.at(0).isDigit() || digit.at(0) == QLatin1Char('0'))
        return false;
    if (!TestFlag) {
        // Slot 0 is overwritten, so a later event line replaces an earlier one. Digit 3 means
        // channel 2.
        Item &item = m_items[0];
        item.GasNo = qint16(digit.toInt() - 1);
        item.Events = StatusIndexToCode(LineChars(vData, 5, 2));
        item.Dates = header().Dates;
        m_count = m_filled = 1;
    }
    return true;
}

bool GasEventRecord::readSerialLine(const QString &vData, bool TestFlag)
{
    // The serial number is taken before the count is checked, so it stays even when the line is
    // refused.
    if (!TestFlag)
        header().SerialNo = BlankIdText(LineChars(vData, 5, 12), 2);
    double n = 0;
    if (!LineNumber(LineChars(vData, 18, 4), &n))
        return false;
    // the count as the line gives it: only the events read are stored
    if (!TestFlag)
        m_count = qint16(RoundHalfEven(n));
    return true;
}

bool GasEventRecord::readChannelsLine(const QString &vData, bool TestFlag)
{
    return ReadChannelSettingsLine(*this, vData, TestFlag);
}
