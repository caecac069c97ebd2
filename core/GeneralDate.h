#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>

#include "core/TimePatternFormat.h"
#include "core/VbDate.h"

// The user's locale for dates and numbers; the C locale (no choice made) reads as US English.
QLocale UserLocale();

// The "General Date" form: the locale's short date (with a four-digit year) and long time (without
// a time zone); the time is left out at midnight, the date on day 0 (1899-12-30).
QString FormatGeneralDate(const QDateTime &dt, const QLocale &locale = UserLocale());
QString FormatGeneralDate(const VbDate &d, const QLocale &locale = UserLocale());
// ... of a stored date that may be none: the empty date (one not stored) is an empty text.
QString FormatStoredDate(const VbDate &d, const QLocale &locale = UserLocale());
// The "General Date" form for many dates of one locale: the locale's patterns are looked up and
// made ready once, and the date text of the last day is kept for the dates that follow on that day.
class GeneralDateFormat {
public:
    explicit GeneralDateFormat(const QLocale &locale = UserLocale());
    // Each text in the locale's own direction, isolated from the text around it (TextDirection.h).
    QString date(const QDate &d) const;
    QString time(const QTime &t) const;
    QString general(const QDateTime &dt) const;
    QString general(const VbDate &d) const { return general(d.toDateTime()); }
    // A text of the general form read back (date and time, the date alone or the time alone on
    // day 0); ok false and day 0 when it is none of them.
    VbDate parse(const QString &text, bool *ok = nullptr) const;
    // The date of a text of the general form, as date() writes it: the day read back, or, where
    // the text does not read back (digits or day halves QLocale does not read), its part before
    // the first blank.
    QString datePart(const QString &text) const;

    // The locale's long time without its time zone and what stands round it, its day period as
    // the locale's before or after noon.
    static QString timePatternOf(const QLocale &locale);

private:
    const QString &dayText(const QDate &d) const;

    QLocale m_locale;
    QString m_datePattern;
    QString m_timePattern;
    std::shared_ptr<const TimePatternFormat> m_time;
    mutable QDate m_lastDay;
    mutable QString m_lastDayText;
};

// The "General Date" in the program's own files of a single-byte code page (the serial log, the
// dump list, the settings file, the exports): the locale's form in ASCII digits, without direction
// marks; the US English form where the locale writes words of another script (a day half "ص",
// "오후"). The form is the locale's choice, never the date's: a midnight, which has no time words,
// is written in the same form as the other dates of its file.
QString FormatFileDate(const QDateTime &dt, const QLocale &locale = UserLocale());

// The "Medium Date" form of the locale: day, abbreviated month name and two-digit year
// ("15-Mar-24"), or the short date form where the locale's month names are numbers
// ("2024/03/15" in Japanese).
QString FormatMediumDate(const QDate &d, const QLocale &locale = UserLocale());
// The "Medium Date" form followed by the time as " hh:nn:ss", in the locale's digits, its parts left
// to right in that order.
QString FormatMediumDateTime(const VbDate &d, const QLocale &locale = UserLocale());
// The two halves on their own.
QString FormatShortDate(const QDate &d, const QLocale &locale = UserLocale());
QString FormatLongTime(const QTime &t, const QLocale &locale = UserLocale());
// The separators of the locale's short date and time ("/" and ":" in the US).
QString LocaleDateSeparator(const QLocale &locale = UserLocale());
QString LocaleTimeSeparator(const QLocale &locale = UserLocale());
