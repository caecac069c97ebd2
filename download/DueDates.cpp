/*
 * Judges a channel by the last calibration or bump date plus its limit. Overdue is decided on the
 * exact due moment, while the day count is rounded, so the two are tested separately.
 */
#include "download/DueDates.h"

#include <algorithm>

#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "core/ValueCodes.h"

namespace DueDates {

QString DueDateText(const VbDate &date)
{
    return DueDateText(date, GeneralDateFormat());
}

QString DueDateText(const VbDate &date, const GeneralDateFormat &format)
{
    if (date.toDays() > 0 && date.year() >= 2000)
        return format.general(date);
    return QString();
}

int RemainingDays(const VbDate &date, int limitDays, const VbDate &now)
{
    // Fractional days are rounded afterwards: 36 hours left is 1.5 and counts as 2.
    const double days = now.secondsTo(date.addDays(limitDays)) / 86400.0;
    // a due moment beyond the 16-bit day count shows the largest count rather than wrapping
    return int(std::clamp<int64_t>(ToWhole(days), -32768, 32767));
}

int DueState(const VbDate &date, int limitDays, const VbDate &now)
{
    // Compared as moments because rounding hides short delays: 6 hours late is -0.25 days, which
    // rounds to 0.
    if (date.addDays(limitDays) < now)
        return 2;
    return RemainingDays(date, limitDays, now) < gLimitDays ? 1 : 0;
}

int DueColor(const VbDate &date, int limitDays, bool inUse, const VbDate &now)
{
    if (date.year() < 2000 || !inUse)
        return 0;
    // A future date is tested here too, since its count would merely look large.
    if (date.addDays(limitDays) < now || now < date)
        return kOverdueColor;
    return RemainingDays(date, limitDays, now) < gLimitDays ? kDueSoonColor : 0;
}

QString RemainingDaysText(const VbDate &date, int limitDays, const VbDate &now)
{
    if (date.year() < 2000)
        return QString();
    if (date.addDays(limitDays) < now || now < date)
        return GetResText(5637);
    return GetResText(5638, {FormatFixed(RemainingDays(date, limitDays, now), 0)});
}

}  // namespace DueDates
