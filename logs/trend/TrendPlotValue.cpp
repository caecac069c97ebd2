#include "logs/trend/TrendPlotValue.h"

#include <cmath>
#include <limits>

#include "core/Rounding.h"
#include "core/ValueCodes.h"
#include "logs/LogRecord.h"

namespace TrendPlot {

bool DualUnit(const LogChannel &c) { return c.Factor != -101.0f && c.Unit != c.Unit_l; }

float Reading(float v, float ceiling, int decimals)
{
    // a range whose full scale or decimals are not stored has no reading to draw, as its table
    // shows none
    if (!(v > -101) || ceiling == float(ValueCode::NoValue) || decimals == ValueCode::NoValue)
        return Gap;
    if (v >= ceiling)
        return ceiling;
    // the value of the reading's text, without the text (a long trend has hundreds of thousands)
    return static_cast<float>(FixedTextValue(static_cast<double>(v), decimals));
}

std::optional<float> ChannelReading(float v, const LogChannel &c, Unit unit)
{
    if (!(v > -101))
        return Gap;
    if (!DualUnit(c))
        return Reading(v, c.Full, v < c.Full_l ? c.Point_l : c.Point);
    if (unit == Unit::Low)
        return Reading(v, c.Full_l, c.Point_l);
    if (c.Factor == 0.0f || c.Desit == 0.0f)
        return std::nullopt;
    const double steps = RoundHalfEven(double(float(v / c.Factor)) / c.Desit);
    if (!(steps >= std::numeric_limits<qint16>::min() && steps <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return Reading(float(qint16(steps)) * c.Desit, c.Full, c.Point);
}

}  // namespace TrendPlot
