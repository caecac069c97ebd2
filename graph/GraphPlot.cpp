// The plotting half of a drawing pass: the Y ranges, the data lines with their gaps and the event
// marks with their labels.
#include <QFont>
#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Rounding.h"
#include "graph/GraphDraw.h"
#include "graph/GraphStore.h"
#include "graph/GraphSurface.h"

using namespace GraphLimits;

namespace {
int samplesInUse(const GraphStore &g) { return std::clamp<int>(g.SampleCount, 0, MaxSample + 1); }

int leftSlots(const GraphStore &g) { return static_cast<int>(RoundHalfEven(g.N() / 2.0)); }

bool inWindow(const GraphStore &g, qint32 seconds)
{
    const float x = static_cast<float>(seconds);
    return g.MinX <= x && x <= g.MaxX;
}

void printCentred(GraphSurface &s, double x, double top, const QString &label)
{
    s.CurrentX = x - s.TextWidth(label) / 2;
    s.CurrentY = top;
    s.Print(label);
}
}  // namespace

namespace GraphDraw {

void AutoRangeY(GraphStore &g)
{
    const int n = samplesInUse(g);
    for (int i = 0; i < g.N(); ++i) {
        SeriesRecord &r = g.SeriesList[size_t(i)];
        const float unit = r.FullScale < 10 ? 1.0f : 10.0f;
        const auto first = r.Values.begin();
        if (r.MaxY == 0) {
            const float smallest = n > 0 ? *std::min_element(first, first + n) : 1e11f;
            r.MinY = smallest >= NoData ? 0.0f : -static_cast<float>(RoundHalfEven(std::fabs(smallest)));
        }
        if (!(r.MaxY > 0 && r.MaxY > r.MinY)) {
            const float largest = n > 0 ? *std::max_element(first, first + n) : -1e11f;
            if (largest <= NoData) {
                r.MaxY = 0;
            } else {
                const double top = RoundHalfEven(1.2 * largest);
                r.MaxY = static_cast<float>((std::trunc(top / unit) + 1) * unit);
            }
        }
        r.YStep = (r.MaxY - r.MinY) / 10;
        r.YScale = r.MaxY != r.MinY ? g.PlotHeight / (r.MaxY - r.MinY) : 0;
    }
}

void DrawDataLines(GraphStore &g, GraphSurface &s)
{
    s.DrawWidth = g.DrawLineWidth;
    s.DashDotDot = false;
    std::vector<QLineF> lines;
    std::vector<QPointF> points;
    const float bottom = g.PlotTop + g.PlotHeight;
    for (int i = 0; i < g.N(); ++i) {
        const SeriesRecord &r = g.SeriesList[size_t(i)];
        if (!r.Visible)
            continue;
        lines.clear();
        points.clear();
        const auto y = [&](float v) { return bottom - (v - r.MinY) * r.YScale; };
        const int last = std::min<int>(r.LastIndex, MaxSample);
        for (int j = 0; j < last; ++j) {
            const float sec = static_cast<float>(g.SampleTimes[size_t(j)].Seconds);
            // only the start of a line is tested, so the line out of the window is drawn
            if (!(g.MinX <= sec && sec < g.MaxX))
                continue;
            const float a = r.Values[size_t(j)];
            const float b = r.Values[size_t(j) + 1];
            const float xa = g.xPos(sec);
            if (b == NoData) {
                if (a != NoData)
                    points.emplace_back(xa, y(a));
                continue;
            }
            const float xb = g.xPos(static_cast<float>(g.SampleTimes[size_t(j) + 1].Seconds));
            lines.emplace_back(xa, y(a == NoData ? b : a), xb, y(b));
        }
        s.Lines(lines, points, r.Color);
    }
}

void DrawEventMarks(GraphStore &g, GraphSurface &s)
{
    const QFont kept = s.font();
    QFont small = kept;
    small.setBold(false);
    if (kept.pointSizeF() > 0)
        small.setPointSizeF(std::max(1.0, kept.pointSizeF() - 3.5));
    s.setFont(small);

    const float bottom = g.PlotTop + g.PlotHeight;
    for (int i = 0; i < g.N(); ++i) {
        EventList &list = g.EventLists[size_t(i)];
        if (!list.Visible)
            continue;
        const bool onLeft = i < leftSlots(g);
        const float row = onLeft ? g.PlotTop + (i / 2.0f + 1) * 300 : bottom - (i / 2.0f + 2) * 300;
        const float labelTop = onLeft ? row - 240 : row + 120;
        const int count = std::min<int>(g.EventCounts[size_t(i)], MaxEvent + 1);
        for (int k = 0; k < count; ++k) {
            const EventMark &m = list.Marks[size_t(k)];
            if (!inWindow(g, m.Seconds) || list.Flags[size_t(k)].isEmpty())
                continue;
            const float x = g.xPos(static_cast<float>(m.Seconds));
            DrawTriangleMark(g, s, x, row, 0, 50, g.SeriesList[size_t(i)].Color);
            list.MarkY = row;
            printCentred(s, x, labelTop, list.Flags[size_t(k)]);
        }
    }

    if (g.CommonVisible) {
        const int count = std::min(samplesInUse(g), MaxEvent + 1);
        for (int k = 0; k < count; ++k) {
            const SampleTime &t = g.SampleTimes[size_t(k)];
            if (!inWindow(g, t.Seconds) || g.CommonFlags[size_t(k)].isEmpty())
                continue;
            const float x = g.xPos(static_cast<float>(t.Seconds));
            DrawTriangleMark(g, s, x, bottom - 300, 1, 50, QColor(1, 0, 0));
            g.CommonMarkY = bottom - 300;
            printCentred(s, x, bottom - 180, g.CommonFlags[size_t(k)]);
        }
    }
    s.setFont(kept);
}

void DrawTriangleMark(GraphStore &g, GraphSurface &s, float x, float y, int direction, float size,
                      const QColor &color)
{
    s.DrawWidth = g.DrawLineWidth;
    // the tip stands one device unit off the row, the base 2.2 sizes away
    const double sign = direction == 0 ? -1.0 : 1.0;
    const auto pt = [&](double tx, double ty) {
        return QPointF(RoundHalfEven(s.devX(tx)), RoundHalfEven(s.devY(ty)));
    };
    const QPointF tip(RoundHalfEven(s.devX(x)), RoundHalfEven(s.devY(y)) + sign);
    const QPointF corners[3] = {tip, pt(x - 0.83 * size, y + sign * 2.2 * size),
                                pt(x + 0.83 * size, y + sign * 2.2 * size)};
    s.Triangle(corners, color);
}

}  // namespace GraphDraw
