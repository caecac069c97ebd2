#pragma once
#include <QString>

#include "core/GeneralDate.h"
#include "core/VbDate.h"

// Numbers and dates written through the display patterns the windows keep as text ("##0.0",
// "mm/dd hh:nn:ss"), in the user's locale.

// As many decimals as the pattern has digit signs after its point ("#" there drops a trailing
// zero), at least as many whole digits as it has "0"s before the point; text around the digit
// signs stays as it is. An empty pattern gives the number's general form.
QString FormatNumberPattern(double value, const QString &pattern);
// Pattern letters: "yyyy" and "yy" the year, "mm"/"m" the month (the minute right after an hour),
// "dd"/"d" the day, "hh"/"h" the hour 0 to 23, "nn"/"n" the minute, "ss"/"s" the second; "/" and
// ":" are the locale's date and time separators (the ones a reader sees); any other character
// stays. The numbers are in the locale's digits, the parts left to right in the pattern's order
// also where the locale writes right to left.
QString FormatDatePattern(const VbDate &date, const QString &pattern, const QLocale &locale = UserLocale());
