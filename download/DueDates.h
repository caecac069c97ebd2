#pragma once
#include <QString>

#include "core/VbDate.h"

class GeneralDateFormat;

// When a channel's next calibration or bump test is due: the last date plus a limit in calendar days.
namespace DueDates {
// The date as "General Date" when it is later than day 0 and in 2000 or later; else "".
QString DueDateText(const VbDate &date);
// The same in a format made once for many dates.
QString DueDateText(const VbDate &date, const GeneralDateFormat &format);
// Whole days (halves to even) from now to the due moment, held to the 16-bit range.
int RemainingDays(const VbDate &date, int limitDays, const VbDate &now = VbDate::now());
// 2 overdue, 1 fewer than gLimitDays left, 0 otherwise.
int DueState(const VbDate &date, int limitDays, const VbDate &now = VbDate::now());

// Cell colours of the history page's lists, as VB colour values (0: the cell keeps its own).
constexpr int kOverdueColor = 255;                      // RGB(255,0,0)
constexpr int kDueSoonColor = 255 + 256 * 128;          // RGB(255,128,0)
constexpr int kOldDownloadColor = 255 + 256 * 64 + 65536 * 224;  // RGB(255,64,224)
// The cell colour of a channel's date: none before 2000 or for a channel not in use; overdue (or
// dated in the future) red; fewer than gLimitDays left orange.
int DueColor(const VbDate &date, int limitDays, bool inUse, const VbDate &now = VbDate::now());
// "" before 2000; "Now" when overdue or dated in the future; else "Remaining n Day".
QString RemainingDaysText(const VbDate &date, int limitDays, const VbDate &now = VbDate::now());
}  // namespace DueDates
