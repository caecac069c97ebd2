/*
 * Chooses a graph series' unit, number format and full scale, and the value its readings are drawn
 * at, both from the same irUnit so that curve and scale match.
 */
#include "viewer/TrendSeries.h"

#include "core/GasFormat.h"
#include "graph/uclTsmGraph.h"
#include "logs/LogRecord.h"

namespace TrendSeries {

// The dual-unit tests must come before the factor test, which would otherwise catch those channels
// too. Without irUnit every series gets the default full scale.
void AddChannel(uclTsmGraph &g, const LogChannel &c, const QColor &colour, std::optional<TrendPlot::Unit> irUnit)
{
    const QString format = DecimalsFormat(c.Point);
    if (irUnit && TrendPlot::DualUnit(c) && *irUnit == TrendPlot::Unit::Low)
        g.AddSample(c.Name, colour, c.Unit_l, DecimalsFormat(c.Point_l), c.Full_l, QString(), 0);
    else if (irUnit && TrendPlot::DualUnit(c))
        g.AddSample(c.Name, colour, c.Unit, format, c.Full, QString(), 0);
    else if (irUnit && c.Factor != -101.0f)
        g.AddSample(c.Name, colour, c.Unit, format, c.Full, DecimalsFormat(c.Point_l), c.Full_l);
    else
        g.AddSample(c.Name, colour, c.Unit, format, DefaultFullScale, QString(), 0);
}

std::optional<float> Drawn(float reading, const LogChannel &c, std::optional<TrendPlot::Unit> irUnit)
{
    if (!irUnit)
        return TrendPlot::Reading(reading, c.Full, c.Point);
    return TrendPlot::ChannelReading(reading, c, *irUnit);
}

}  // namespace TrendSeries
