#pragma once
#include <QColor>

#include <optional>

#include "logs/trend/TrendPlotValue.h"

struct LogChannel;
class uclTsmGraph;

// How a trend channel becomes a graph series, on screen and on paper alike: the unit, number format
// and full scale the series gets and the value each reading is drawn at. irUnit is the unit of a
// dual-unit channel; none: every channel in its own unit, as the data viewer's graph draws them.
namespace TrendSeries {
// The full scale of a series given none: the graph's own.
constexpr float DefaultFullScale = 10;

void AddChannel(uclTsmGraph &graph, const LogChannel &channel, const QColor &colour,
                std::optional<TrendPlot::Unit> irUnit);
// The drawn value of a reading; none when it cannot be put into the main unit.
std::optional<float> Drawn(float reading, const LogChannel &channel, std::optional<TrendPlot::Unit> irUnit);
}  // namespace TrendSeries
