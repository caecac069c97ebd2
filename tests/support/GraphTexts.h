#pragma once
#include <QStringList>

class uclTsmGraph;

namespace TestSupport {
// Texts of the graph's picture that stand on one another: outside the plot (the frame and its ticks),
// the ink of each shown series' colour (its name, unit and labels) and of the scale colour (the
// titles and time labels) makes texts, and no text of one colour meets one of another. Each fault
// names the two texts' owners and where they meet.
QStringList graphTextOverlaps(const uclTsmGraph &graph);
}  // namespace TestSupport
