/*
 * Keeps a date and time as a count of whole seconds from 1899-12-30 00:00 and converts it to and
 * from day numbers, ISO text, formatted text and QDateTime. The functions that read clock fields
 * bring them to fromDateTime(), which counts the seconds, while fromDays() and emptyDate() set the
 * count directly. UTC serves only as a calendar without clock changes: the fields are taken as
 * written and not shifted between zones. Where ok is taken it may be null, and a failed read
 * returns a default VbDate.
 */
#include "core/VbDate.h"

#include <cmath>

namespace {
const QDateTime &origin()
{
    static const QDateTime o(QDate(1899, 12, 30), QTime(0, 0, 0), Qt::UTC);
    return o;
}
}  // namespace

VbDate VbDate::fromParts(int year, int month, int day, int hour, int minute, int second, bool *ok)
{
    // QDate rejects days the calendar lacks, such as 30 February; the time fields are checked
    // here, and a second of 60 is refused.
    const QDate d(year, month, day);
    const bool valid = d.isValid() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0
                       && second < 60;
    if (ok)
        *ok = valid;
    if (!valid)
        return VbDate();
    return fromDateTime(QDateTime(d, QTime(hour, minute, second), Qt::UTC));
}

VbDate VbDate::fromDateTime(const QDateTime &dt)
{
    VbDate r;
    // The clock fields are relabelled as UTC, not converted: 09:00 local time stays 09:00. Taking
    // the difference from a local time would shift the count by the zone's offset.
    const QDateTime naive(dt.date(), dt.time(), Qt::UTC);
    r.m_secs = origin().secsTo(naive);
    return r;
}

VbDate VbDate::fromDays(double days)
{
    // Negative day numbers count the day backwards but the time forwards, as the original does.
    const double whole = std::trunc(days);
    // For -1.25 the whole part is -1 and the fraction 0.25, which gives -86400 + 21600 = -64800
    // seconds, or 1899-12-29 06:00. A fraction that rounds up to 86400 seconds carries into the
    // next day.
    const double frac = std::fabs(days - whole);
    VbDate r;
    r.m_secs = static_cast<qint64>(whole) * 86400 + static_cast<qint64>(std::nearbyint(frac * 86400.0));
    return r;
}

VbDate VbDate::fromIso(const QString &text, bool *ok)
{
    // Read by hand: every stored date comes through here, and no time zone may touch it.
    const QStringView t = QStringView(text).trimmed();
    const auto number = [&t](qsizetype at, qsizetype width, int &value) {
        value = 0;
        for (qsizetype i = at; i < at + width; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, and the && chain stops there, so no index below goes past the
    // end. Ten characters are a date alone, nineteen a date with its time.
    bool valid = (t.size() == 10 || t.size() == 19) && number(0, 4, year) && t[4] == u'-' && number(5, 2, month)
                 && t[7] == u'-' && number(8, 2, day);
    if (valid && t.size() == 19)
        valid = t[10] == u' ' && number(11, 2, hour) && t[13] == u':' && number(14, 2, minute) && t[16] == u':'
                && number(17, 2, second);
    // fromParts sets valid anew, so a text of the right shape with an impossible date, such as
    // 2023-02-30, still fails.
    const VbDate d = valid ? fromParts(year, month, day, hour, minute, second, &valid) : VbDate();
    if (ok)
        *ok = valid;
    return d;
}

VbDate VbDate::fromText(const QString &text, const QString &format, bool *ok)
{
    // date and time are read apart, so that a time a local clock skips still reads as written
    const qsizetype textSpace = text.indexOf(u' ');
    const qsizetype formatSpace = format.indexOf(u' ');
    // Text and format must both have a time part or both lack one.
    bool valid = (textSpace < 0) == (formatSpace < 0);
    QDate date;
    QTime time(0, 0, 0);
    if (valid) {
        // Without a blank the index is -1, and left(-1) returns the whole string; the time then
        // stays midnight.
        date = QDate::fromString(text.left(textSpace), format.left(formatSpace));
        if (formatSpace >= 0)
            time = QTime::fromString(text.mid(textSpace + 1), format.mid(formatSpace + 1));
        valid = date.isValid() && time.isValid();
    }
    if (ok)
        *ok = valid;
    return valid ? fromDateTime(QDateTime(date, time, Qt::UTC)) : VbDate();
}

VbDate VbDate::emptyDate()
{
    VbDate r;
    // Two days after the origin, 1900-01-01 00:00:00.
    r.m_secs = 2 * 86400;
    return r;
}

VbDate VbDate::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

double VbDate::toDays() const
{
    // Rounds down also for negative counts, so that rest lies between 0 and 86399. For -64800
    // seconds days is -1 and rest 21600, and the result is -1 - 0.25 = -1.25, the number
    // fromDays() reads back to the same count.
    const qint64 days = m_secs >= 0 ? m_secs / 86400 : -((-m_secs + 86399) / 86400);
    const qint64 rest = m_secs - days * 86400;
    if (days < 0)
        return static_cast<double>(days) - rest / 86400.0;
    return static_cast<double>(days) + rest / 86400.0;
}

QDateTime VbDate::toDateTime() const
{
    return origin().addSecs(m_secs);
}

QString VbDate::toIso() const
{
    // Worked out by hand (the civil calendar from a day count) for the years of four digits: every
    // stored date goes through here.
    const qint64 days = m_secs >= 0 ? m_secs / 86400 : -((-m_secs + 86399) / 86400);
    const qint64 secs = m_secs - days * 86400;
    // z counts days from 0000-03-01. With years that begin in March the leap day comes last, and
    // the month lengths follow one formula.
    const qint64 z = days - 25569 + 719468;  // 1899-12-30 is 25569 days before 1970-01-01
    // An era is 400 years, or 146097 days. Day 0 gives z = 693899, era 4, doe 109511, yoe 299, doy
    // 304 and mp 9, hence day 30, month 12 and year 1899.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they add one.
    const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // put() below has room for four digits of year and no sign.
    if (year < 1 || year > 9999)
        return toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char16_t text[19];
    // Fills from the right, so a short value gets leading zeros: month 3 is written as "03".
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, int(year), 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, int(secs / 3600), 2);
    put(14, int(secs / 60 % 60), 2);
    put(17, int(secs % 60), 2);
    text[4] = text[7] = u'-';
    text[10] = u' ';
    text[13] = text[16] = u':';
    // The buffer has no closing zero, so the length must be given.
    return QString(reinterpret_cast<const QChar *>(text), 19);
}
