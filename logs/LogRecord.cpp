/*
 * Holds one log in memory as header values plus a fixed table of channel records, and lets callers
 * read and write them by numeric index. A record starts with zeroed channels; ClearDatas then puts
 * the unset defaults into the channels its kind clears, and Load fills the record through the
 * kind's own ReLoad. The traits given at construction decide which indexes exist and which values
 * a clear resets. Values pass in and out as LogValue: the getters answer Null for an index without
 * a value, and the numeric setters go through the conversion helpers at the top, which write their
 * target only on success.
 */
#include "logs/LogRecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/Globals.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/Rounding.h"
#include "core/ShownText.h"

namespace {
// Rounds first and tests the range on the rounded value: for a 16-bit target 32767.4 gives 32767,
// while 32767.6 becomes 32768 and is refused. The finite test is needed because a NaN would pass
// both comparisons, and casting a double the integer cannot hold is undefined.
bool wholeNumber(double v, double lo, double hi, qint64 &out)
{
    const double r = RoundHalfEven(v);
    if (!std::isfinite(r) || r < lo || r > hi)
        return false;
    out = qint64(r);
    return true;
}

// A fraction is rounded, not refused. The setters pass the stored field itself as out and rely on
// it staying as it was when the conversion fails.
bool toInt32(const LogValue &v, qint32 &out)
{
    double d = 0;
    qint64 w = 0;
    if (!v.toNumber(d) || !wholeNumber(d, INT32_MIN, INT32_MAX, w))
        return false;
    out = qint32(w);
    return true;
}

bool toInt16(const LogValue &v, qint16 &out)
{
    double d = 0;
    qint64 w = 0;
    if (!v.toNumber(d) || !wholeNumber(d, INT16_MIN, INT16_MAX, w))
        return false;
    out = qint16(w);
    return true;
}

// Keeps the fraction and tests the range before narrowing: 1e39 is finite as a double but beyond
// FLT_MAX (about 3.4e38), so it is refused.
bool toSingle(const LogValue &v, float &out)
{
    double d = 0;
    if (!v.toNumber(d) || !std::isfinite(d) || std::fabs(d) > FLT_MAX)
        return false;
    out = float(d);
    return true;
}

bool isNumeric(const LogValue &v)
{
    double d = 0;
    return v.toNumber(d);
}

// Tries three readings in turn: a bool as it is, the words True and False in any case and with
// blanks around them, then a number, where 0 is false and anything else, -1 included, is true. A
// value that fits none of them returns false and leaves out alone.
bool toBool(const LogValue &v, bool &out)
{
    if (v.is<bool>()) {
        out = v.variant().toBool();
        return true;
    }
    if (v.is<QString>()) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            out = t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            return true;
        }
    }
    double d = 0;
    if (!v.toNumber(d))
        return false;
    out = d != 0;
    return true;
}
}  // namespace

// Overwrites the member defaults, which are mostly -101. Name, Unit, Enable and LoFlag have no
// line because their defaults are already empty, false or 0; a new LogChannel field with another
// default has to be set here too.
LogChannel LogChannel::zero()
{
    LogChannel c;
    c.Full = c.Desit = c.Avr = c.Max = c.Min = 0;
    c.Point = c.Point_l = 0;
    c.MaxDate = c.MinDate = VbDate();
    c.Warning = c.Alarm = c.Stel = c.Twa = c.Ratio = c.Third = 0;
    c.Change = c.Factor = c.Full_l = c.Desit_l = 0;
    c.Unit_l.clear();
    c.UpperLimit = 0;
    return c;
}

LogRecord::LogRecord(const LogRecordTraits &traits) : m_traits(traits)
{
    // A new record starts with every channel field zero, false or empty: what ClearDatas leaves
    // (UpperLimit, a kept Third, the channels beyond those it clears) keeps that start.
    m_channels.fill(LogChannel::zero());
}

LogRecord::~LogRecord() = default;

// ReLoad gets a local text, so the reason is kept even when the caller passes no error pointer. A
// success empties the kept reason and leaves *error untouched.
bool LogRecord::Load(QString *error)
{
    QString why;
    const bool loaded = ReLoad(&why);
    m_loadFailure = loaded ? QString() : why;
    if (error && !loaded)
        *error = why;
    return loaded;
}

// Checks all kChannelRecords channels, also those beyond the kind's reach. Texts a kind keeps
// outside the header and the channel table are not seen here, so such a kind has to add them in an
// override.
bool LogRecord::HoldsCutTexts() const
{
    const LogHeaderValues &h = m_header;
    for (const QString *text : {&h.Names, &h.UserID, &h.StationID, &h.SerialNo, &h.FolderID})
        if (MayBeShownStart(*text))
            return true;
    return std::any_of(m_channels.begin(), m_channels.end(), [](const LogChannel &c) {
        return MayBeShownStart(c.Name) || MayBeShownStart(c.Unit) || MayBeShownStart(c.Unit_l);
    });
}

// LogNo, the model name, the key, the instrument and the kept load failure survive a clear; the
// traits decide about the error flags, Last, AH1 and the range values.
void LogRecord::ClearDatas()
{
    m_seqNo = 0;
    if (m_traits.clearsErrorAndDuplicate) {
        m_error = false;
        m_duplicate = false;
    }
    LogHeaderValues &h = m_header;
    h.Names.clear();
    h.Dates = VbDate::emptyDate();
    if (m_traits.hasLast)
        h.Last = VbDate::emptyDate();
    // The second argument tells the IDs apart: 0 user, 1 station, 2 serial number. GasBaseInfo and
    // setGasBaseInfo pass the same numbers.
    h.UserID = BlankIdText(QStringLiteral(" "), 0);
    h.StationID = BlankIdText(QStringLiteral(" "), 1);
    h.SerialNo = BlankIdText(QStringLiteral(" "), 2);
    h.FolderID.clear();
    h.Interval = 0;
    h.Sampling = 0;
    h.Dcount = 0;
    h.LunchBreak = 0;
    if (m_traits.clearsAH1)
        h.AH1 = 0;
    if (m_traits.clearsRanges)
        h.LEL_lo = h.LEL_hi = h.ppm_lo = h.ppm_hi = h.vol_lo = h.vol_hi = 0;
    const LogChannel defaults;
    // With the default traits, Full in channels 0 to 5 of a new record goes from 0 to -101, while
    // Third and UpperLimit come back as the 0 they started with. The seventh record is not reached
    // and stays zero.
    for (int n = 0; n < std::min(m_traits.channels, m_traits.clearedChannels); ++n) {
        LogChannel &c = m_channels[size_t(n)];
        // Saved first because the assignment below replaces the whole channel.
        const float upperLimit = c.UpperLimit;
        const float third = c.Third;
        const qint16 loFlag = c.LoFlag;
        c = defaults;
        c.UpperLimit = upperLimit;
        if (!m_traits.clearsThirdLoFlag) {
            c.Third = third;
            c.LoFlag = loFlag;
        }
    }
    // Replaces a path given through setDatabasePath, so a record meant for another database must
    // get its path after the clear.
    m_databasePath = gDatabasePath;
}

LogValue LogRecord::GasBaseInfo(int Types) const
{
    const LogHeaderValues &h = m_header;
    switch (Types) {
    case BaseInfo::Names: return h.Names;
    case BaseInfo::LogNo: return h.LogNo;
    case BaseInfo::Dates: return h.Dates;
    case BaseInfo::Last: return m_traits.hasLast ? LogValue(h.Last) : LogValue::null();
    // The IDs pass through BlankIdText on reading as well as on setting, since parsers and stores
    // can write the header directly through header().
    case BaseInfo::UserID: return BlankIdText(h.UserID, 0);
    case BaseInfo::StationID: return BlankIdText(h.StationID, 1);
    case BaseInfo::SerialNo: return BlankIdText(h.SerialNo, 2);
    case BaseInfo::FolderID: return h.FolderID;
    case BaseInfo::Interval: return h.Interval;
    case BaseInfo::Sampling: return h.Sampling;
    case BaseInfo::Dcount: return h.Dcount;
    case BaseInfo::LunchBreak: return h.LunchBreak;
    case BaseInfo::AH1: return m_traits.hasAH1 ? LogValue(h.AH1) : LogValue::null();
    case BaseInfo::LEL_lo: return h.LEL_lo;
    case BaseInfo::LEL_hi: return h.LEL_hi;
    case BaseInfo::ppm_lo: return h.ppm_lo;
    case BaseInfo::ppm_hi: return h.ppm_hi;
    case BaseInfo::vol_lo: return h.vol_lo;
    case BaseInfo::vol_hi: return h.vol_hi;
    default: return LogValue::null();
    }
}

// Last has no case here, so setting it returns false even for a kind that has it; it is written
// through header().
bool LogRecord::setGasBaseInfo(int Types, const LogValue &value)
{
    LogHeaderValues &h = m_header;
    qint32 i32 = 0;
    qint16 i16 = 0;
    switch (Types) {
    case BaseInfo::Names: h.Names = value.toString(); return true;
    case BaseInfo::LogNo:
        // LogNo is held in 32 bits, but this setter takes only the 16-bit range: 40000 returns
        // false and the old number stays.
        if (!toInt16(value, i16))
            return false;
        h.LogNo = i16;
        return true;
    case BaseInfo::Dates: return value.toDateValue(h.Dates);
    case BaseInfo::UserID: h.UserID = BlankIdText(value.toString(), 0); return true;
    case BaseInfo::StationID: h.StationID = BlankIdText(value.toString(), 1); return true;
    case BaseInfo::SerialNo: h.SerialNo = BlankIdText(value.toString(), 2); return true;
    case BaseInfo::FolderID: h.FolderID = value.toString(); return true;
    case BaseInfo::Interval: return isNumeric(value) && toInt32(value, h.Interval);
    case BaseInfo::Dcount: return isNumeric(value) && toInt32(value, h.Dcount);
    case BaseInfo::Sampling:
    case BaseInfo::LunchBreak:
    case BaseInfo::AH1: {
        // Converted to 32 bits first and then held to the 16-bit range, so 70000 is refused
        // instead of wrapping to 4464. AH1 is also refused for a kind without it.
        if ((Types == BaseInfo::AH1 && !m_traits.hasAH1) || !isNumeric(value) || !toInt32(value, i32) || i32 < INT16_MIN || i32 > INT16_MAX)
            return false;
        qint16 &target = Types == BaseInfo::Sampling ? h.Sampling : Types == BaseInfo::LunchBreak ? h.LunchBreak : h.AH1;
        target = qint16(i32);
        return true;
    }
    case BaseInfo::LEL_lo: return toInt32(value, h.LEL_lo);
    case BaseInfo::LEL_hi: return toInt32(value, h.LEL_hi);
    case BaseInfo::ppm_lo: return toInt32(value, h.ppm_lo);
    case BaseInfo::ppm_hi: return toInt32(value, h.ppm_hi);
    case BaseInfo::vol_lo: return toInt32(value, h.vol_lo);
    case BaseInfo::vol_hi: return toInt32(value, h.vol_hi);
    default: return false;
    }
}

LogValue LogRecord::GasListInfo(int GasNo, int Types) const
{
    // This is the only bound on the array index below, so a kind's channels must not exceed
    // kChannelRecords. A channel out of reach gives Empty, an index without a value gives Null,
    // and callers can tell the two apart.
    if (GasNo < 0 || GasNo >= m_traits.channels)
        return LogValue();
    // Cuts off the kind's upper indexes before the switch. UpperLimit therefore needs both a
    // lastListIndex of at least 24 and hasUpperLimit.
    if (Types > m_traits.lastListIndex)
        return LogValue::null();
    const LogChannel &c = m_channels[size_t(GasNo)];
    switch (Types) {
    case ListInfo::Name: return c.Name;
    case ListInfo::Full: return c.Full;
    case ListInfo::Desit: return c.Desit;
    case ListInfo::Point: return c.Point;
    case ListInfo::Unit: return c.Unit;
    case ListInfo::Max: return c.Max;
    case ListInfo::Min: return c.Min;
    case ListInfo::Avr: return c.Avr;
    case ListInfo::MaxDate: return c.MaxDate;
    case ListInfo::MinDate: return c.MinDate;
    case ListInfo::Enable: return c.Enable;
    case ListInfo::Warning: return c.Warning;
    case ListInfo::Alarm: return c.Alarm;
    case ListInfo::Stel: return c.Stel;
    case ListInfo::Twa: return c.Twa;
    case ListInfo::Ratio: return c.Ratio;
    case ListInfo::Third: return m_traits.hasThird ? LogValue(c.Third) : LogValue::null();
    case ListInfo::LoFlag: return c.LoFlag;
    case ListInfo::Change: return c.Change;
    case ListInfo::Factor: return c.Factor;
    case ListInfo::Full_l: return c.Full_l;
    case ListInfo::Desit_l: return c.Desit_l;
    case ListInfo::Point_l: return c.Point_l;
    case ListInfo::Unit_l: return c.Unit_l;
    case ListInfo::UpperLimit: return m_traits.hasUpperLimit ? LogValue(c.UpperLimit) : LogValue::null();
    default: return LogValue::null();
    }
}

bool LogRecord::setGasListInfo(int GasNo, int Types, const LogValue &value)
{
    // Both limits apply, so the lower one wins: with the defaults 23 and 24, index 24 can be read
    // but not set.
    if (GasNo < 0 || GasNo >= m_traits.channels || Types > m_traits.lastSettableListIndex
        || Types > m_traits.lastListIndex)
        return false;
    LogChannel &c = m_channels[size_t(GasNo)];
    qint32 i32 = 0;
    switch (Types) {
    case ListInfo::Name: c.Name = value.toString(); return true;
    case ListInfo::Unit: c.Unit = value.toString(); return true;
    case ListInfo::Unit_l: c.Unit_l = value.toString(); return true;
    case ListInfo::Full: return isNumeric(value) && toSingle(value, c.Full);
    case ListInfo::Desit: return isNumeric(value) && toSingle(value, c.Desit);
    case ListInfo::Max: return isNumeric(value) && toSingle(value, c.Max);
    case ListInfo::Min: return isNumeric(value) && toSingle(value, c.Min);
    case ListInfo::Avr: return isNumeric(value) && toSingle(value, c.Avr);
    case ListInfo::Warning: return isNumeric(value) && toSingle(value, c.Warning);
    case ListInfo::Alarm: return isNumeric(value) && toSingle(value, c.Alarm);
    case ListInfo::Stel: return isNumeric(value) && toSingle(value, c.Stel);
    case ListInfo::Twa: return isNumeric(value) && toSingle(value, c.Twa);
    case ListInfo::Point:
    case ListInfo::Point_l:
        // The range test comes before the cast, so a refused value leaves both Point and Point_l
        // unchanged.
        if (!toInt32(value, i32) || i32 < INT16_MIN || i32 > INT16_MAX)
            return false;
        (Types == ListInfo::Point ? c.Point : c.Point_l) = qint16(i32);
        return true;
    case ListInfo::MaxDate: return value.toDateValue(c.MaxDate);
    case ListInfo::MinDate: return value.toDateValue(c.MinDate);
    case ListInfo::Enable: return toBool(value, c.Enable);
    case ListInfo::Ratio: return toSingle(value, c.Ratio);
    case ListInfo::Third: return m_traits.hasThird && toSingle(value, c.Third);
    case ListInfo::LoFlag: return toInt16(value, c.LoFlag);
    case ListInfo::Change: return toSingle(value, c.Change);
    case ListInfo::Factor: return toSingle(value, c.Factor);
    case ListInfo::Full_l: return toSingle(value, c.Full_l);
    case ListInfo::Desit_l: return toSingle(value, c.Desit_l);
    default: return false;  // UpperLimit and unknown indexes take no value
    }
}
