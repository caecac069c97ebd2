#pragma once
#include <QString>

#include "core/VbDate.h"

// When a channel's next calibration or bump test is due: the last date plus a limit in calendar days.
namespace DueDates {
// The date as "General Date" when it is later than day 0 and in 2000 or later; else "".
QString DueDateText(const VbDate &date);
// Whole days (halves to even) from now to the due moment, held to the 16-bit range.
int RemainingDays(const VbDate &date, int limitDays, const VbDate &now = VbDate::now());
// 2 overdue, 1 fewer than gLimitDays left, 0 otherwise.
int DueState(const VbDate &date, int limitDays, const VbDate &now = VbDate::now());
}  // namespace DueDates
