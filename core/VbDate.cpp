#include "core/VbDate.h"

#include <cmath>
#include <cstdio>

namespace {
const QDateTime &origin()
{
    static const QDateTime o(QDate(1899, 12, 30), QTime(0, 0, 0), Qt::UTC);
    return o;
}
}  // namespace

VbDate VbDate::fromParts(int year, int month, int day, int hour, int minute, int second, bool *ok)
{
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
    const QDateTime naive(dt.date(), dt.time(), Qt::UTC);
    r.m_secs = origin().secsTo(naive);
    return r;
}

VbDate VbDate::fromDays(double days)
{
    // Negative day numbers count the day backwards but the time forwards, as the original does.
    const double whole = std::trunc(days);
    const double frac = std::fabs(days - whole);
    VbDate r;
    r.m_secs = static_cast<qint64>(whole) * 86400 + static_cast<qint64>(std::nearbyint(frac * 86400.0));
    return r;
}

VbDate VbDate::fromIso(const QString &text, bool *ok)
{
    QDateTime dt = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (ok)
        *ok = dt.isValid();
    return dt.isValid() ? fromDateTime(dt) : VbDate();
}

VbDate VbDate::emptyDate()
{
    VbDate r;
    r.m_secs = 2 * 86400;
    return r;
}

VbDate VbDate::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

double VbDate::toDays() const
{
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
    // Written by hand for the years of four digits: every stored date goes through here.
    const QDateTime t = toDateTime();
    const QDate d = t.date();
    const QTime c = t.time();
    if (d.year() < 1 || d.year() > 9999 || !c.isValid())
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), c.hour(),
                  c.minute(), c.second());
    return QString::fromLatin1(text, n);
}
