#pragma once
#include <QStringList>

class uclTsmGraph;

namespace TestSupport {
// Texts of the graph's picture that stand on one another or are cut: outside the plot (the frame and
// its ticks), the ink of each shown series' colour (its name, unit and labels) and of the scale
// colour (the titles and time labels) makes texts; no text of one colour meets one of another, none
// is taller than a line (two of one colour run together) and none touches the picture's edge. Each
// fault names the texts' owners and where they meet.
QStringList graphTextOverlaps(const uclTsmGraph &graph);
}  // namespace TestSupport
