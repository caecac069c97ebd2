#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "core/VbDate.h"

// The user's locale for dates and numbers; the C locale (no choice made) reads as US English.
QLocale UserLocale();

// The "General Date" form: the locale's short date (with a four-digit year) and long time (without
// a time zone); the time is left out at midnight, the date on day 0 (1899-12-30).
QString FormatGeneralDate(const QDateTime &dt, const QLocale &locale = UserLocale());
QString FormatGeneralDate(const VbDate &d, const QLocale &locale = UserLocale());
// The two halves on their own.
QString FormatShortDate(const QDate &d, const QLocale &locale = UserLocale());
QString FormatLongTime(const QTime &t, const QLocale &locale = UserLocale());
// The separators of the locale's short date and time ("/" and ":" in the US).
QString LocaleDateSeparator(const QLocale &locale = UserLocale());
QString LocaleTimeSeparator(const QLocale &locale = UserLocale());
