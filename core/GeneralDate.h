#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "core/VbDate.h"

// The "General Date" form: the locale's short date (with a four-digit year) and long time (without
// a time zone); the time is left out at midnight, the date on day 0 (1899-12-30).
QString FormatGeneralDate(const QDateTime &dt, const QLocale &locale = QLocale());
QString FormatGeneralDate(const VbDate &d, const QLocale &locale = QLocale());
// The two halves on their own.
QString FormatShortDate(const QDate &d, const QLocale &locale = QLocale());
QString FormatLongTime(const QTime &t, const QLocale &locale = QLocale());
