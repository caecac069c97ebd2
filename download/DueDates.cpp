#include "download/DueDates.h"

#include <algorithm>

#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/Rounding.h"

namespace DueDates {

QString DueDateText(const VbDate &date)
{
    if (date.toDays() > 0 && date.year() >= 2000)
        return FormatGeneralDate(date);
    return QString();
}

int RemainingDays(const VbDate &date, int limitDays, const VbDate &now)
{
    const double days = now.secondsTo(date.addDays(limitDays)) / 86400.0;
    // a due moment beyond the 16-bit day count shows the largest count rather than wrapping
    return int(std::clamp<int64_t>(ToWhole(days), -32768, 32767));
}

int DueState(const VbDate &date, int limitDays, const VbDate &now)
{
    if (date.addDays(limitDays) < now)
        return 2;
    return RemainingDays(date, limitDays, now) < gLimitDays ? 1 : 0;
}

}  // namespace DueDates
