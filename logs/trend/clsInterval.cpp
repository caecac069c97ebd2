/*
 * Decodes an interval trend or bar-hole measurement with its events, stores it and loads it back.
 * The parse order is SetHeader, SetData for record after record, then SetTrailer: the running
 * sample count of a channel, with the header's Dates and Interval, gives both readings and events
 * their times. Parsed readings go straight to the trend file, while events gather in m_events
 * until Update has storeEvents write them. ReLoad fills m_events first and then m_values, because
 * the number of events is needed to work out the number of readings. Counts and vector sizes are
 * kept apart, so accessors check both.
 */
#include "logs/trend/clsInterval.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "core/DbErrorText.h"
#include "core/CsvCell.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "core/ValueCodes.h"
#include "link/modBinaryDump.h"
#include "logs/LogHeadRow.h"
#include "logs/LogHeader.h"
#include "logs/LogRowReader.h"
#include "logs/trend/modTrendFile.h"

namespace {
LogRecordTraits intervalTraits()
{
    LogRecordTraits t;
    t.channels = 6;
    t.hasLast = true;
    t.clearsAH1 = true;
    t.clearsThirdLoFlag = true;
    return t;
}

bool isSpecial(quint8 high, quint8 low)
{
    return SpecialCode(high, low) != 0;
}

// Thrown during SetData or SetTrailer, this ends as a false return; thrown from a setter, it
// reaches the caller.
[[noreturn]] void outOfSingleRange()
{
    throw std::overflow_error("reading out of the single-precision range");
}

inline float checkedSingle(double v)
{
    // The comparison is negated because NaN fails every ordered comparison. Converting a double
    // beyond FLT_MAX to float would be undefined, so the test has to precede the cast.
    if (!(std::fabs(v) <= FLT_MAX))  // also not a number
        outOfSingleRange();
    return float(v);
}

// Both bounds are exclusive: SerchValue answers 0 for a date on or outside them.
const VbDate kSearchFrom = VbDate::fromParts(1998, 1, 1);
const VbDate kSearchTo = VbDate::fromParts(2199, 1, 1);
}  // namespace

clsInterval::clsInterval() : TrendLogRecord(intervalTraits(), 30700)
{
    clsInterval::ClearDatas();
}

void clsInterval::ClearDatas()
{
    // The two vectors keep their size and contents here and just the counts go to 0. Code that
    // takes a slot again has to fill it, as AddValue and AddEvents do by first setting the six
    // channels to -101.
    TrendLogRecord::ClearDatas();
    m_dataCount = 0;
    m_eventCount = 0;
    m_hasReading = false;
}

void clsInterval::checkChannel(int GasNo)
{
    // A bad channel throws, whereas a bad sample or event index is quietly ignored or answered
    // with an empty value. The indexed accessors test the index first, so a bad index does not
    // throw whatever the channel.
    if (GasNo < 0 || GasNo >= kChannelRecords)
        throw std::out_of_range("channel out of range");
}

void clsInterval::ensureValues(qint32 n)
{
    // n is a count, so callers pass index + 1. The vector grows but does not shrink, and growth
    // can move it: take references to its elements after this call, not before. The signed
    // comparison makes a negative n a plain no-op.
    if (qint64(m_values.size()) < n)
        m_values.resize(size_t(n));
}

void clsInterval::ensureEvents(qint32 n)
{
    if (qint64(m_events.size()) < n)
        m_events.resize(size_t(n));
}

void clsInterval::setDataCount(qint32 n)
{
    // A count at or above CondenseAbove is ignored and the old count stays.
    if (n < 0 || n >= CondenseAbove)
        return;
    ensureValues(n);
    m_dataCount = n;
}

void clsInterval::setEventCount(qint32 n)
{
    // Taken unchecked and without making slots, so the count can be negative or run ahead of
    // m_events. AddEvents and storeEvents allow for that.
    m_eventCount = n;
}

// --- values ---

VbDate clsInterval::DateTimes(qint32 i) const
{
    // An index can be valid and still have no slot yet; it then reads as the default date.
    return valueIndex(i) && size_t(i) < m_values.size() ? m_values[size_t(i)].time : VbDate();
}

void clsInterval::setDateTimes(qint32 i, const VbDate &date)
{
    if (!valueIndex(i))
        return;
    ensureValues(i + 1);
    m_values[size_t(i)].time = date;
}

VbDate clsInterval::StartTime(qint32 i) const
{
    return valueIndex(i) && size_t(i) < m_values.size() ? m_values[size_t(i)].startTime : VbDate();
}

void clsInterval::setStartTime(qint32 i, const VbDate &date)
{
    if (!valueIndex(i))
        return;
    ensureValues(i + 1);
    m_values[size_t(i)].startTime = date;
}

LogValue clsInterval::GasValue(int GasNo, qint32 i) const
{
    // Unlike Reading, which gives 0 for a bad index, this gives an empty value, so the caller can
    // tell the two apart.
    return valueIndex(i) ? LogValue(Reading(GasNo, i)) : LogValue();
}

float clsInterval::Reading(int GasNo, qint32 i) const
{
    if (!valueIndex(i))
        return 0.0f;
    checkChannel(GasNo);
    return size_t(i) < m_values.size() ? m_values[size_t(i)].gas[size_t(GasNo)] : 0.0f;
}

bool clsInterval::setGasValue(int GasNo, qint32 i, const LogValue &value)
{
    if (!valueIndex(i))
        return false;
    checkChannel(GasNo);
    double d = 0;
    // Text that is no number returns false before the vector grows; a number too large for a float
    // throws from checkedSingle.
    if (!value.toNumber(d))
        return false;
    ensureValues(i + 1);
    m_values[size_t(i)].gas[size_t(GasNo)] = checkedSingle(d);
    return true;
}

qint16 clsInterval::LoFlag(qint32 i) const
{
    return valueIndex(i) && size_t(i) < m_values.size() ? m_values[size_t(i)].loFlag : qint16(0);
}

// --- events ---

VbDate clsInterval::EventDateTimes(qint32 k) const
{
    return eventIndex(k) && size_t(k) < m_events.size() ? m_events[size_t(k)].time : VbDate();
}

bool clsInterval::EventTimeStored(qint32 k) const
{
    return eventIndex(k) && size_t(k) < m_events.size() && m_events[size_t(k)].timeStored;
}

void clsInterval::setEventDateTimes(qint32 k, const VbDate &date)
{
    if (!eventIndex(k))
        return;
    ensureEvents(k + 1);
    m_events[size_t(k)].time = date;
    // Setting a time also lifts the mark of an event whose stored row had none, so the raw-data
    // export writes it.
    m_events[size_t(k)].timeStored = true;
}

LogValue clsInterval::GasEvent(int GasNo, qint32 k) const
{
    // Four answers are possible: an empty value for a bad index, 0 for an event without a slot,
    // null for a code whose database cell was empty, and otherwise the code. Bit GasNo of
    // gasUnstored marks the empty cell, so 0x04 means channel 2.
    if (!eventIndex(k))
        return LogValue();
    checkChannel(GasNo);
    if (size_t(k) >= m_events.size())
        return 0.0f;
    const Event &e = m_events[size_t(k)];
    return e.gasUnstored & (1u << GasNo) ? LogValue::null() : LogValue(e.gas[size_t(GasNo)]);
}

bool clsInterval::setGasEvent(int GasNo, qint32 k, const LogValue &value)
{
    if (!eventIndex(k))
        return false;
    checkChannel(GasNo);
    double d = 0;
    if (!value.toNumber(d))
        return false;
    ensureEvents(k + 1);
    m_events[size_t(k)].gas[size_t(GasNo)] = checkedSingle(d);
    // Clears this channel's bit alone: for channel 2 the mask is 0xFB, which keeps the marks of
    // the others.
    m_events[size_t(k)].gasUnstored &= quint8(~(1u << GasNo));
    return true;
}

LogValue clsInterval::ComEvent(qint32 k) const
{
    if (!eventIndex(k))
        return LogValue();
    return size_t(k) < m_events.size() ? m_events[size_t(k)].text : QString();
}

void clsInterval::setComEvent(qint32 k, const LogValue &value)
{
    if (!eventIndex(k))
        return;
    ensureEvents(k + 1);
    m_events[size_t(k)].text = value.toString();
}

VbDate clsInterval::EventBaseDate(qint32 k) const
{
    return eventIndex(k) && size_t(k) < m_events.size() ? m_events[size_t(k)].baseDate : VbDate();
}

// --- walks and searches ---

qint32 clsInterval::getOrder()
{
    // Merges readings and events by time, one step a call, through two cursors. A reading returns
    // its index + 1, an event minus its index + 1, and 0 ends the walk. With readings at 10:00 and
    // 10:10 and an event at 10:05, a walk from the start gives 1, -1, 2, 0. Both lists have to be
    // in time order.
    const bool values = m_orderValue >= 0 && m_orderValue < m_dataCount;
    const bool events = m_orderEvent >= 0 && m_orderEvent < m_eventCount;
    if (values && events) {
        // At equal times the reading comes before the event.
        if (DateTimes(m_orderValue).secondsTo(EventDateTimes(m_orderEvent)) >= 0)
            return ++m_orderValue;
        return -(++m_orderEvent);
    }
    if (values)
        return ++m_orderValue;
    if (events)
        return -(++m_orderEvent);
    return 0;
}

qint32 clsInterval::SerchDatas(const VbDate &Dates, qint32 StrDim) const
{
    // Finds the earliest time strictly after Dates, from StrDim on, or -1. The whole list is
    // scanned, so it need not be sorted. Equal times go to the later index: for 10:00, 10:05,
    // 10:05 and a search from 10:01 the answer is 2.
    qint32 best = -1;
    for (qint32 i = qMax(StrDim, 0); i < m_dataCount; ++i) {
        const VbDate t = DateTimes(i);
        if (t > Dates && (best < 0 || t <= DateTimes(best)))
            best = i;
    }
    return best;
}

qint32 clsInterval::SerchEvent(const VbDate &Dates, qint32 StrDim) const
{
    // Same rule as SerchDatas, applied to the events.
    qint32 best = -1;
    for (qint32 k = qMax(StrDim, 0); k < m_eventCount; ++k) {
        const VbDate t = EventDateTimes(k);
        if (t > Dates && (best < 0 || t <= EventDateTimes(best)))
            best = k;
    }
    return best;
}

qint32 clsInterval::SerchValue(const VbDate &Dates) const
{
    // The answer is numbered as in getOrder: positive for a reading, negative for an event, both
    // counted from 1, and 0 for nothing found.
    if (!(Dates > kSearchFrom && Dates < kSearchTo))
        return 0;
    const qint32 v = SerchDatas(Dates, 0);
    const qint32 e = SerchEvent(Dates, 0);
    const bool valueCounts = v >= 0 && DateTimes(v) > kSearchFrom;
    const bool eventCounts = e >= 0 && EventDateTimes(e) > kSearchFrom;
    // At equal times the event wins here, the reverse of getOrder: reading index 4 and event index
    // 2 at one time give -3.
    if (valueCounts && eventCounts)
        return DateTimes(v) >= EventDateTimes(e) ? -(e + 1) : v + 1;
    if (valueCounts)
        return v + 1;
    if (eventCounts)
        return -(e + 1);
    return 0;
}

qint32 clsInterval::AddValue(int GasNo, const VbDate &Dates, float Values)
{
    checkChannel(GasNo);
    // Channels of one sample arrive one at a time and share a slot by their time. The search runs
    // from the end, where the latest samples were appended; a new time costs a scan of the whole
    // list.
    qint32 a = -1;
    for (qint32 i = m_dataCount - 1; i >= 0 && a < 0; --i)
        if (DateTimes(i) == Dates)
            a = i;
    if (a < 0) {
        a = m_dataCount;
        ensureValues(a + 1);
        Value &v = m_values[size_t(a)];
        // Channels not yet delivered for this time have to read as no data, not as 0.
        for (int c = 0; c < 6; ++c)
            v.gas[size_t(c)] = -101;
        ++m_dataCount;
    }
    Value &v = m_values[size_t(a)];
    v.time = Dates;
    v.gas[size_t(GasNo)] = Values;
    return a;
}

qint32 clsInterval::AddEvents(int GasNo, const VbDate &Dates, qint32 EventNo, const VbDate &BaseDate,
                              const QString &CommonDat)
{
    checkChannel(GasNo);
    qint32 a = -1;
    // The count may exceed the slots made, so the search stays within both.
    const qint32 held = qMin<qint64>(m_eventCount, qint64(m_events.size()));
    for (qint32 k = held - 1; k >= 0 && a < 0; --k) {
        const Event &e = m_events[size_t(k)];
        // An event joins a row of the same time if its own channel is still free there. A second
        // event of one channel at that time therefore gets a row of its own instead of overwriting
        // the first.
        if (e.time == Dates && e.gas[size_t(GasNo)] == -101.0f)
            a = k;
    }
    if (a < 0) {
        // A negative count from setEventCount is treated as an empty list.
        a = qMax(m_eventCount, 0);
        ensureEvents(a + 1);
        Event &e = m_events[size_t(a)];
        for (int c = 0; c < 6; ++c)
            e.gas[size_t(c)] = -101;
        m_eventCount = a + 1;
    }
    Event &e = m_events[size_t(a)];
    e.time = Dates;
    e.gas[size_t(GasNo)] = float(EventNo);
    e.baseDate = BaseDate;
    e.text = CommonDat;
    return a;
}

bool clsInterval::priorityEvent(qint32 newEvent, float curEvent)
{
    // Tells whether newEvent may replace curEvent. A cell holding -101 or 0 gives way to any code,
    // and a new code outside the range Over to Normal replaces whatever is there. Within that
    // range the switch decides: Stel gives way to nothing, Twa to Stel, Over to Stel or Twa, and
    // Warning to Normal alone.
    if (curEvent == -101.0f || curEvent == 0.0f || newEvent > ValueCode::Normal || newEvent < ValueCode::Over)
        return true;
    switch (qint32(curEvent)) {
    case ValueCode::Warning: return newEvent == ValueCode::Normal;
    case ValueCode::Alarm: return newEvent <= ValueCode::Alarm;
    case ValueCode::Stel: return false;
    case ValueCode::Twa: return newEvent == ValueCode::Stel;
    case ValueCode::Over: return newEvent == ValueCode::Stel || newEvent == ValueCode::Twa;
    default: return true;
    }
}

// --- parse ---

bool clsInterval::SetHeader(const QByteArray &vData, int &st)
{
    LogHeaderOptions options;
    options.namePrefix = QStringLiteral("iv");
    options.checkInterval = true;
    options.upperLimitsStopAtMarker = true;
    options.forceTemperature = true;
    options.failureSkip = 96;
    const bool accepted = ParseLogHeader(*this, vData, st, options);
    setHeaderAccepted(accepted);
    return accepted;
}

inline float clsInterval::reading(quint8 high, quint8 low, int ch, bool overRange) const
{
    // Status codes leave unscaled. Otherwise the decoded count is divided by the power of ten of
    // the channel's decimals: 209 with one decimal gives 20.9. The sign is left to the callers,
    // which find it in different places.
    if (const qint32 special = SpecialCode(high, low))
        return float(special);
    const LogChannel &c = channel(ch);
    double v = DecodeRawCount(high * 256 + low);
    // One count at full scale 100000 stands for the full scale plus one step. The trailer's
    // minimum is read without this rule, through overRange false.
    if (overRange && c.Full == 100000.0f && v == 34564.0)
        v = double(c.Full) + double(c.Desit);
    return checkedSingle(v / PowerOfTen(c.Point));
}

bool clsInterval::SetData(const QByteArray &vData, int &st, TrendFile &Tfno)
{
    // Records have four bytes. The third gives the kind and, in its low four bits, the channel:
    // 0x80 and up is a reading, 0x70 to 0x7F an event, and lower values are passed over with true.
    // It is read outside the try, so a position beyond the data throws to the caller.
    const quint8 b2 = DumpByte(vData, st + 2);
    const int ch = b2 & 0x0F;
    const LogHeaderValues &h = header();
    try {
        const quint8 b0 = DumpByte(vData, st), b1 = DumpByte(vData, st + 1), b3 = DumpByte(vData, st + 3);
        if (b2 >= 0x80) {
            // The trend file has a slot for channels 0 to 5 only.
            if (ch > 5)
                throw std::out_of_range("value record of a channel without a slot");
            // 0x95 is channel 5 with a minus sign. A status code has to keep its own sign, so it
            // is excluded.
            const bool negative = b2 == 0x95 && !isSpecial(b0, b1);
            // A record stands for b3 equal readings: worked out once, after the first is counted.
            float v = 0;
            // A repeat count of 0 neither counts nor writes anything.
            for (int k = 0; k < b3; ++k) {
                const qint32 n = ++sampleCount(ch);
                if (k == 0)
                    v = negative ? -reading(b0, b1, ch, true) : reading(b0, b1, ch, true);
                // n starts at 1, so the first reading lies one interval after Dates: at 10 seconds
                // the third lies 30 seconds after it.
                Tfno.PutTrendValue(n, ch + 1, v, h.Dates.addSeconds(qint64(n) * h.Interval));
            }
        } else if (b2 >= 0x70) {
            if (ch >= 7 && ch <= 14)
                throw std::out_of_range("event record of an unknown channel");
            const qint32 code = StatusIndexToCode(int(b3));
            // Channel 15 addresses channels 0 to 4 together; each one that has a name gets the
            // event.
            const int first = ch == 15 ? 0 : ch;
            const int last = ch == 15 ? 4 : ch;
            for (int g = first; g <= last; ++g) {
                if (channel(g).Name.isEmpty())
                    continue;
                const QString text = code == -182 ? DumpText(vData, st + 4, 16) : QString();
                // The event is placed by the samples counted so far for its channel plus the
                // seconds in b0 and b1: 12 samples at 10 seconds with bytes 0 and 7 give 127
                // seconds after Dates.
                const qint64 offset = qint64(sampleCount(g)) * h.Interval + b0 * 256 + b1;
                AddEvents(g, h.Dates.addSeconds(offset), code, h.Dates, text);
            }
            // The 16 text bytes are skipped even if no named channel took the event; otherwise the
            // next record would be read from the middle of the text.
            if (code == -182)
                st += 16;
        }
    } catch (const std::exception &) {
        // A bad record still moves st on by its four bytes, so a caller's loop does not stay on
        // it.
        st += 4;
        return false;
    }
    st += 4;
    return true;
}

void clsInterval::readTrailerBlock(const QByteArray &vData, int st, int ch)
{
    // The 20-byte block holds the marker in byte 0, the average in 1 and 2, the maximum in 3 and 4
    // with its date from 5, the minimum in 11 and 12 with its date from 13, and the signs in 19.
    // Sign bit 0 belongs to the maximum and bit 1 to the minimum.
    LogChannel &c = channel(ch);
    const LogHeaderValues &h = header();
    const quint8 signs = DumpByte(vData, st + 19);
    const double scale = PowerOfTen(c.Point);
    const auto countOf = [&](int at) { return DumpByte(vData, at) * 256 + DumpByte(vData, at + 1); };
    const auto dateAt = [&](int at) {
        // DD DD in the first two bytes means that no date was recorded.
        return DumpWord(vData, at) == 0xDDDD ? VbDate::emptyDate() : DumpDate(vData, at);
    };

    const quint8 a0 = DumpByte(vData, st + 1), a1 = DumpByte(vData, st + 2);
    if (const qint32 special = SpecialCode(a0, a1)) {
        c.Avr = float(special);
    } else {
        // One real value among average, maximum and minimum is enough for Update to keep a log
        // with Sampling 1; status codes do not count.
        if (h.Sampling == 1)
            m_hasReading = true;
        double v = DecodeRawCount(countOf(st + 1));
        if (c.Full == 100000.0f && v == 34564.0)
            v = double(c.Full) + double(c.Desit);
        // The resolution is the divisor below. The exception ends in SetTrailer as a failed
        // trailer.
        if (c.Desit == 0.0f)
            throw std::domain_error("resolution 0");
        // The average is rounded to a whole number of resolution steps before the decimals are
        // applied: a count of 1234 with step 5 becomes 1235, and with one decimal 123.5.
        c.Avr = checkedSingle(RoundHalfEven(v / double(c.Desit)) * double(c.Desit) / scale);
    }

    const quint8 x0 = DumpByte(vData, st + 3), x1 = DumpByte(vData, st + 4);
    if (const qint32 special = SpecialCode(x0, x1)) {
        c.Max = float(special);
    } else {
        if (h.Sampling == 1)
            m_hasReading = true;
        const float v = reading(x0, x1, ch, true);
        c.Max = (signs & 0x01) ? -v : v;
    }
    c.MaxDate = dateAt(st + 5);

    const quint8 n0 = DumpByte(vData, st + 11), n1 = DumpByte(vData, st + 12);
    if (const qint32 special = SpecialCode(n0, n1)) {
        c.Min = float(special);
    } else {
        if (h.Sampling == 1)
            m_hasReading = true;
        const float v = reading(n0, n1, ch, false);
        c.Min = (signs & 0x02) ? -v : v;
    }
    c.MinDate = dateAt(st + 13);
}

bool clsInterval::SetTrailer(const QByteArray &vData, int &st)
{
    LogHeaderValues &h = header();
    try {
        st += 4;
        // A block whose marker names no channel belongs to the channel of the block before it, or
        // to channel 0 at the start.
        int previous = 0;
        for (;;) {
            const quint8 k = DumpByte(vData, st);
            // Either marker ends the trailer, followed by the six bytes of the last date. Without
            // one, the loop runs until a read fails.
            if (k == 0x26 || k == 0x66) {
                st += 1;
                if (DumpWord(vData, st) == 0xDDDD) {
                    h.Last = VbDate::emptyDate();
                } else {
                    h.Last = DumpDate(vData, st);
                    // With Sampling 1 the start is derived from the end: one interval before Last.
                    // Dates is therefore not final until the trailer has been read.
                    if (h.Sampling == 1)
                        h.Dates = h.Last.addSeconds(-qint64(h.Interval));
                }
                st += 6;
                return true;
            }
            int ch = previous;
            if (k >= 0x20 && k <= 0x25)
                ch = k - 0x20;
            else if (k >= 0x60 && k <= 0x65)
                ch = k - 0x60;
            previous = ch;
            readTrailerBlock(vData, st, ch);
            st += 20;
        }
    } catch (const std::exception &) {
        // The skip counts from where the loop stood when it failed, not from the start of the
        // trailer.
        st += 27;
        return false;
    }
}

// --- storage ---

bool clsInterval::Update(QString *error)
{
    if (header().Sampling == 1 && !m_hasReading) {
        discardParsedTrendFile();
        return true;  // a bar hole without a reading is not kept
    }
    // Any Sampling other than 0 is stored as a bar hole, whereas the test above applies to the
    // value 1 alone.
    const qint32 types = header().Sampling != 0 ? BarHoleTypes : IntervalTypes;
    // The function passed in receives the log's number, which storeEvents writes as RelNo to tie
    // the events to their log.
    return saveTrendLog(types, true, m_eventCount,
                        [this](QSqlDatabase db, qint32 seqNo, QString *e) { return storeEvents(db, seqNo, e); }, error);
}

bool clsInterval::storeEvents(QSqlDatabase db, qint32 relNo, QString *error) const
{
    qint32 next = 0;
    if (!NextSeqNo(db, QStringLiteral("Interval_Event"), next, error, m_eventCount))
        return false;
    // The statement is built once and shared by later calls. Its eleven placeholders match the
    // values bound at 0 to 10 below, so a new column needs a change in both places.
    static const QString insert = QStringLiteral("Insert Into Interval_Event(SeqNo,RelNo,Datetimes,BaseDate,Gas1Event,"
                                                 "Gas2Event,Gas3Event,Gas4Event,Gas5Event,Gas6Event,CommonData) Values (%1)")
                                      .arg(DbParameters(11));
    QSqlQuery *q = Database::prepared(db, insert, error);
    if (!q)
        return false;
    for (qint32 k = 0; k < m_eventCount; ++k) {
        // Where the count runs ahead of the slots, a default event is stored instead of reading
        // past the vector.
        const Event e = size_t(k) < m_events.size() ? m_events[size_t(k)] : Event();
        q->bindValue(DbParameter(0), next++);
        q->bindValue(DbParameter(1), relNo);
        q->bindValue(DbParameter(2), DbDate(e.time));
        q->bindValue(DbParameter(3), DbDate(e.baseDate));
        for (int c = 0; c < 6; ++c)
            q->bindValue(DbParameter(4 + c), SingleToDb(e.gas[size_t(c)]));
        q->bindValue(DbParameter(10), DbText(e.text));
        if (!q->exec()) {
            if (error)
                *error = DbErrorText(q->lastError(), db);
            return false;
        }
    }
    return true;
}

bool clsInterval::compareStoredDetails(QSqlDatabase db, qint32 seqNo, StoredDetails &details, QString *error) const
{
    QSqlQuery q(db);
    if (!DbSelect(q,
                  QStringLiteral("Select Datetimes, BaseDate, Gas1Event, Gas2Event, Gas3Event, Gas4Event, Gas5Event,"
                                 " Gas6Event, CommonData From Interval_Event Where RelNo = ? Order By SeqNo"),
                  {seqNo}, error))
        return false;
    bool taken = false;
    // Compares dates and texts in the form they are stored in, so the conversion itself causes no
    // difference. A stored code of -101 may face any parsed code: the row still matches, and taken
    // records that the parsed log knows more.
    const auto held = [&](const Event &e) {
        if (q.value(0).toString() != DbDate(e.time).toString() || q.value(1).toString() != DbDate(e.baseDate).toString()
            || q.value(8).toString() != DbText(e.text).toString())
            return false;
        for (int c = 0; c < 6; ++c) {
            const double stored = q.value(2 + c).toDouble();
            const double parsed = SingleToDb(e.gas[size_t(c)]).toDouble();
            if (stored != parsed && stored != -101)
                return false;
            taken = taken || stored != parsed;
        }
        return true;
    };
    qint32 k = 0;
    // Preset for the early return below. The return value tells whether the query worked; the
    // verdict is in details.
    details = StoredDetails::Differ;
    while (q.next()) {
        // More stored rows than parsed events, or one row that does not match, leaves the verdict
        // at Differ.
        if (k >= m_eventCount || size_t(k) >= m_events.size() || !held(m_events[size_t(k)]))
            return true;
        ++k;
    }
    // Held means that the stored rows fit but the parsed log has more: three matching rows against
    // five parsed events, or a gap now filled. Same needs equal numbers and equal codes.
    details = k < m_eventCount || taken ? StoredDetails::Held : StoredDetails::Same;
    return true;
}

// --- reload ---

bool clsInterval::ReLoad(QString *error)
{
    if (QFileInfo(DatabasePath()).isFile()) {
        QSqlDatabase db = Database::connection(DatabasePath(), error);
        if (!db.isOpen())
            return false;
        LogHeadLoad load;
        load.headerColumns = {BaseInfo::Names,    BaseInfo::Dates,    BaseInfo::Last,       BaseInfo::UserID,
                              BaseInfo::StationID, BaseInfo::SerialNo, BaseInfo::Interval,  BaseInfo::Sampling,
                              BaseInfo::Dcount,   BaseInfo::FolderID, BaseInfo::LunchBreak, BaseInfo::AH1,
                              BaseInfo::LEL_lo,   BaseInfo::LEL_hi,   BaseInfo::ppm_lo,     BaseInfo::ppm_hi,
                              BaseInfo::vol_lo,   BaseInfo::vol_hi};
        load.types = IntervalTypes;  // a bar-hole measurement reads alike
        load.trendRules = true;
        load.fixedTemperatureStats = true;
        bool found = false;
        if (!LoadLogHead(db, *this, load, found, error))
            return false;
        // Has to be set before loadValues, which reads this global to decide whether to thin out
        // the readings.
        if (header().Dcount > CondenseAbove)
            gCondensedView = true;
        qint32 events = 0;
        if (found && !loadEvents(db, events, error))
            return false;
        // Dcount counts the log's readings and its events: fewer than its events is no count.
        if (header().Dcount < events) {
            if (error)
                *error = GetResText(30747, {QStringLiteral("Log_head"), QStringLiteral("Dcount")});
            return false;
        }
        // The trend file holds the readings without the events: a Dcount of 500 with 20 events
        // asks for 480 records.
        if (!loadValues(qint64(header().Dcount) - events, error))
            return false;
    }
    return !gExportRawData || writeRawData(rawDataLines(), error);
}

bool clsInterval::loadValues(qint64 logRecords, QString *error)
{
    std::vector<TrendRecord> records;
    if (!readStoredTrendFile(logRecords, records, error))
        return false;
    const qint64 n = qint64(records.size());
    qint32 appended = 0;
    const auto append = [&](const TrendRecord &r) {
        // The slot is made before the reference to it is taken, since growing the vector could
        // move it.
        ensureValues(appended + 1);
        Value &v = m_values[size_t(appended)];
        v.number = appended;
        v.time = r.time;
        for (int c = 0; c < 6; ++c)
            v.gas[size_t(c)] = r.values[size_t(c)];
        v.loFlag = 0;
        ++appended;
    };
    bool previousSelected = false;
    for (qint64 j = 0; j < n; ++j) {
        const TrendRecord &r = records[size_t(j)];
        // The last record does not count as a change; it is kept in either case as the end of the
        // curve.
        const bool changed = j > 0 && appended > 0 && j != n - 1 && r.values != records[size_t(j - 1)].values;
        const bool selected = j == n - 1 || appended == 0 || changed;
        // Condensed: a run of equal readings keeps its first and, before a change, its last point.
        if (gCondensedView && changed && !previousSelected)
            append(records[size_t(j - 1)]);
        if (selected || !gCondensedView)
            append(r);
        previousSelected = selected;
    }
    // Both counts give the points kept, which in the condensed view can be fewer than the records
    // read.
    m_dataCount = m_valueCount = appended;
    return true;
}

bool clsInterval::loadEvents(QSqlDatabase db, qint32 &loaded, QString *error)
{
    QSqlQuery q(db);
    // By the log alone: a bar hole's trailer moves its start after the events were stored.
    if (!DbSelect(q, QStringLiteral("Select * From Interval_Event Where RelNo = ? Order By SeqNo"), {SeqNo()}, error))
        return false;
    LogRowReader r(q, QStringLiteral("Interval_Event"), error, LogRowReader::Ruled);
    qint32 k = 0;
    while (q.next()) {
        ensureEvents(k + 1);
        Event &e = m_events[size_t(k)];
        // a time or code not stored is an empty cell of its row, never a time or "no event"
        std::optional<VbDate> time;
        if (!r.required(QStringLiteral("SeqNo"), e.number) || !r.date(QStringLiteral("DateTimes"), time))
            return false;
        e.timeStored = time.has_value();
        e.time = time.value_or(VbDate());
        // The slot may still hold an earlier event, so its marks are cleared before the cells are
        // read.
        e.gasUnstored = 0;
        for (int c = 0; c < 6; ++c) {
            const QString column = QStringLiteral("Gas%1Event").arg(c + 1);
            QVariant code;
            // The cell is read twice because the float cannot show that it was null. An empty
            // Gas3Event sets bit 2.
            if (!r.value(column, code) || !r.single(column, e.gas[size_t(c)]))
                return false;
            if (code.isNull())
                e.gasUnstored |= quint8(1u << c);
        }
        if (!r.text(QStringLiteral("CommonData"), QString(), e.text))
            return false;
        ++k;
    }
    if (k > 0)
        m_eventCount = k;
    // Reports the rows read by this call, which ReLoad subtracts from Dcount.
    loaded = k;
    return true;
}

QStringList clsInterval::rawDataLines() const
{
    QStringList lines;
    // Readings come first, then the events, each group in its own order and not merged by time.
    // Both loops stop at the shorter of count and slots.
    for (qint32 i = 0; i < m_dataCount && size_t(i) < m_values.size(); ++i)
        lines << rawValueLine(m_values[size_t(i)].time, m_values[size_t(i)].gas.data());
    for (qint32 k = 0; k < m_eventCount && size_t(k) < m_events.size(); ++k) {
        const Event &e = m_events[size_t(k)];
        // An event line has seven cells, the time and six codes. A time or code that was not
        // stored stays an empty cell, so the columns keep their places.
        QStringList cells{e.timeStored ? FormatFileDate(e.time.toDateTime()) : QString()};
        for (int c = 0; c < 6; ++c)
            cells << (e.gasUnstored & (1u << c) ? QString() : PlainDigits(ReadingToText(e.gas[size_t(c)], 0)));
        lines << CsvLine(cells, QStringLiteral(","));
    }
    return lines;
}
