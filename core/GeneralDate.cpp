#include "core/GeneralDate.h"

#include <QHash>
#include <QRegularExpression>

#include "core/FormatPattern.h"
#include "core/LocaleNumbers.h"
#include "core/TextDirection.h"

#include <algorithm>

namespace {
// The first character of a pattern that is not a field letter and that a reader sees: the
// right-to-left marks before the slashes of the Arabic short date are no separators.
QString separatorOf(const QString &pattern, const QString &fallback)
{
    for (QChar c : pattern)
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('\'') && c.category() != QChar::Other_Format)
            return QString(c);
    return fallback;
}
}  // namespace

QLocale UserLocale()
{
    const QLocale l;
    return l.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : l;
}

QString GeneralDateFormat::timePatternOf(const QLocale &locale)
{
    // The zone goes with the brackets or the comma some locales put round it ("H:mm:ss (t)",
    // "HH:mm:ss, t"); the day period "B" ("Bh:mm:ss"), which QLocale writes as a letter, becomes the
    // locale's before or after noon.
    static const QRegularExpression zone(
        QStringLiteral("\\s*,?\\s*(\\(\\s*t+\\s*\\)|\\[\\s*t+\\s*\\]|\\bt+\\b)"));
    static const QRegularExpression dayPeriod(QStringLiteral("B+"));
    // Quoted parts are the locale's own words: kept as they stand.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString pattern;
    const auto fields = [&pattern](QString part) {
        pattern += part.remove(zone).replace(dayPeriod, QStringLiteral("AP"));
    };
    qsizetype at = 0;
    for (const QRegularExpressionMatch &m : quoted.globalMatch(format)) {
        fields(format.mid(at, m.capturedStart() - at));
        pattern += m.captured();
        at = m.capturedEnd();
    }
    fields(format.mid(at));
    return pattern.trimmed();
}

GeneralDateFormat::GeneralDateFormat(const QLocale &locale)
    : m_locale(locale), m_datePattern(locale.dateFormat(QLocale::ShortFormat)),
      m_timePattern(timePatternOf(locale)), m_time(TimePatternFormat::shared(locale, m_timePattern))
{
    if (!m_datePattern.contains(QLatin1String("yyyy")))
        m_datePattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
}

QString GeneralDateFormat::date(const QDate &d) const
{
    return IsolateDirection(dayText(d));
}

QString GeneralDateFormat::time(const QTime &t) const
{
    return IsolateDirection(m_time->text(t));
}

const QString &GeneralDateFormat::dayText(const QDate &d) const
{
    if (d != m_lastDay || m_lastDayText.isNull()) {
        m_lastDay = d;
        m_lastDayText = m_locale.toString(d, m_datePattern);
    }
    return m_lastDayText;
}

QString GeneralDateFormat::general(const QDateTime &dt) const
{
    const bool dayZero = dt.date() == QDate(1899, 12, 30);
    const bool midnight = dt.time() == QTime(0, 0, 0);
    if (dayZero)
        return time(dt.time());
    if (midnight)
        return date(dt.date());
    const QString &day = dayText(dt.date());
    QString text;
    text.reserve(day.size() + 1 + m_time->longest());
    text += day;
    text += QLatin1Char(' ');
    m_time->append(text, dt.time());
    return IsolateDirection(text);
}

VbDate GeneralDateFormat::parse(const QString &text, bool *ok) const
{
    // read as a reader sees it: the marks of the text and of the patterns left out alike
    const QString t = WithoutDirectionMarks(text).trimmed();
    const QString datePattern = WithoutDirectionMarks(m_datePattern);
    const QString timePattern = WithoutDirectionMarks(m_timePattern);
    QDateTime dt = m_locale.toDateTime(t, datePattern + QLatin1Char(' ') + timePattern);
    if (!dt.isValid()) {
        const QDate d = m_locale.toDate(t, datePattern);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid()) {
        const QTime time = m_locale.toTime(t, timePattern);
        if (time.isValid())
            dt = QDateTime(QDate(1899, 12, 30), time);
    }
    if (ok)
        *ok = dt.isValid();
    return dt.isValid() ? VbDate::fromDateTime(dt) : VbDate();
}

QString GeneralDateFormat::datePart(const QString &text) const
{
    bool ok = false;
    const VbDate d = parse(text, &ok);
    if (ok)
        return date(d.toDateTime().date());
    const QString seen = WithoutDirectionMarks(text);
    const qsizetype blank = seen.indexOf(QLatin1Char(' '));
    return IsolateDirection(blank >= 1 ? seen.left(blank) : seen);
}

QString FormatShortDate(const QDate &d, const QLocale &locale)
{
    return GeneralDateFormat(locale).date(d);
}

QString FormatLongTime(const QTime &t, const QLocale &locale)
{
    return GeneralDateFormat(locale).time(t);
}

QString FormatGeneralDate(const QDateTime &dt, const QLocale &locale)
{
    return GeneralDateFormat(locale).general(dt);
}

QString FormatGeneralDate(const VbDate &d, const QLocale &locale)
{
    return FormatGeneralDate(d.toDateTime(), locale);
}

QString FormatStoredDate(const VbDate &d, const QLocale &locale)
{
    return d.isEmptyDate() ? QString() : FormatGeneralDate(d, locale);
}

namespace {
// The locale whose general form the files take for dates of this locale: its own where that form
// holds ASCII digits and marks alone, once its digits are made plain, else US English.
QLocale fileDateLocale(const QLocale &locale)
{
    static QHash<QString, bool> ownForm;
    const QString key = locale.bcp47Name() + u'|' + locale.name();
    auto known = ownForm.constFind(key);
    if (known == ownForm.constEnd()) {
        // A morning and an afternoon, every field of two digits: the words a date of the locale can hold.
        bool ascii = true;
        for (const QTime &t : {QTime(1, 2, 3), QTime(13, 14, 15)}) {
            const QDateTime probe(QDate(2023, 12, 28), t);
            const QString text = WithoutDirectionMarks(PlainDigits(FormatGeneralDate(probe, locale), locale));
            ascii = ascii && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        }
        known = ownForm.insert(key, ascii);
    }
    return *known ? locale : QLocale(QLocale::English, QLocale::UnitedStates);
}
}  // namespace

QString FormatFileDate(const QDateTime &dt, const QLocale &locale)
{
    const QLocale form = fileDateLocale(locale);
    return WithoutDirectionMarks(PlainDigits(FormatGeneralDate(dt, form), form));
}

QString LocaleDateSeparator(const QLocale &locale)
{
    return separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString LocaleTimeSeparator(const QLocale &locale)
{
    return separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString FormatMediumDate(const QDate &d, const QLocale &locale)
{
    // A locale that numbers its months ("2月") has no month word to abbreviate: "01-2月-24" reads
    // as no date of its own; its short date form is the one its users read.
    const QString month = locale.monthName(d.month(), QLocale::ShortFormat);
    if (std::any_of(month.begin(), month.end(), [](QChar c) { return c.isDigit(); }))
        return FormatShortDate(d, locale);
    return KeepLeftToRight(locale.toString(d, QStringLiteral("dd-MMM-yy")));
}

QString FormatMediumDateTime(const VbDate &d, const QLocale &locale)
{
    return FormatMediumDate(d.toDateTime().date(), locale) + FormatDatePattern(d, QStringLiteral(" hh:nn:ss"), locale);
}
