#include "core/GeneralDate.h"

#include <QRegularExpression>

namespace {
// The first character of a pattern that is not a field letter.
QString separatorOf(const QString &pattern, const QString &fallback)
{
    for (QChar c : pattern)
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('\''))
            return QString(c);
    return fallback;
}
}  // namespace

QLocale UserLocale()
{
    const QLocale l;
    return l.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : l;
}

QString FormatShortDate(const QDate &d, const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(d, pattern);
}

QString FormatLongTime(const QTime &t, const QLocale &locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    pattern.remove(zone);
    return locale.toString(t, pattern.trimmed());
}

QString FormatGeneralDate(const QDateTime &dt, const QLocale &locale)
{
    const bool dayZero = dt.date() == QDate(1899, 12, 30);
    const bool midnight = dt.time() == QTime(0, 0, 0);
    if (dayZero)
        return FormatLongTime(dt.time(), locale);
    if (midnight)
        return FormatShortDate(dt.date(), locale);
    return FormatShortDate(dt.date(), locale) + QLatin1Char(' ') + FormatLongTime(dt.time(), locale);
}

QString FormatGeneralDate(const VbDate &d, const QLocale &locale)
{
    return FormatGeneralDate(d.toDateTime(), locale);
}

QString LocaleDateSeparator(const QLocale &locale)
{
    return separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString LocaleTimeSeparator(const QLocale &locale)
{
    return separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}
