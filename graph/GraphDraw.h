#pragma once
#include <QColor>

class GraphStore;
class GraphSurface;

// The drawing pass's routines over the graph's store. onPicture: the surface is the control's own
// picture box, which is wholly the drawing rectangle.
namespace GraphDraw {
// Plot rectangle, X range and scale, the Y ranges and scales, and the places of the texts around
// the plot.
void ComputeLayout(GraphStore &g, GraphSurface &s, bool onPicture);
// Frame, titles, time grid with its labels, value grid and the Y axes of the shown series.
void DrawAxesAndGrid(GraphStore &g, GraphSurface &s);
// ratio of the first colour, the rest of the second
QColor BlendColor(const QColor &first, const QColor &second, float ratio);

// Y range and step of every series whose range is unset: a range that holds every reading.
void AutoRangeY(GraphStore &g);
void DrawDataLines(GraphStore &g, GraphSurface &s);
void DrawEventMarks(GraphStore &g, GraphSurface &s);
// direction 0 points down, any other up; x, y and size in twips.
void DrawTriangleMark(GraphStore &g, GraphSurface &s, float x, float y, int direction, float size,
                      const QColor &color);
}  // namespace GraphDraw
