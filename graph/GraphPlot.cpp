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
int leftSlots(const GraphStore &g) { return static_cast<int>(RoundHalfEven(g.N() / 2.0)); }

bool inWindow(const GraphStore &g, qint32 seconds)
{
    const float x = static_cast<float>(seconds);
    return g.MinX <= x && x <= g.MaxX;
}

// The first sample whose time is not before the window's start; with times that fall somewhere,
// the first sample.
int firstInWindow(const GraphStore &g)
{
    const int n = std::min<int>(static_cast<int>(g.SampleTimes.size()), std::max(g.samplesInUse(), 1));
    const auto first = g.SampleTimes.begin();
    if (!std::is_sorted(first, first + n, [](const SampleTime &a, const SampleTime &b) { return a.Seconds < b.Seconds; }))
        return 0;
    return static_cast<int>(std::lower_bound(first, first + n, g.MinX,
                                             [](const SampleTime &t, float x) { return static_cast<float>(t.Seconds) < x; })
                            - first);
}

// Gathers the lines of one series. Connected lines that stay within one device column cover that
// column from their lowest to their highest point, so they are drawn as that one vertical line:
// a long record then costs about two lines a column, however many samples it holds.
class ColumnLines {
public:
    ColumnLines(const GraphSurface &s, std::vector<QLineF> &out) : m_s(s), m_out(out) {}

    void add(float xa, float ya, float xb, float yb)
    {
        // a line mostly starts where the last one ended: its column is known
        const double ca = xa == m_lastX ? m_lastColumn : std::floor(m_s.devX(xa));
        const double cb = std::floor(m_s.devX(xb));
        m_lastX = xb;
        m_lastColumn = cb;
        if (m_open && ca == cb && ca == m_column && xa == m_end.x() && ya == m_end.y()) {
            m_low = std::min(m_low, yb);
            m_high = std::max(m_high, yb);
            m_end = QPointF(xb, yb);
            m_single = false;
            return;
        }
        flush();
        if (ca != cb) {
            m_out.emplace_back(xa, ya, xb, yb);
            return;
        }
        m_open = true;
        m_single = true;
        m_column = ca;
        m_first = QLineF(xa, ya, xb, yb);
        m_low = std::min(ya, yb);
        m_high = std::max(ya, yb);
        m_end = QPointF(xb, yb);
    }

    void flush()
    {
        if (m_open)
            m_out.push_back(m_single ? m_first : QLineF(m_first.x1(), m_low, m_first.x1(), m_high));
        m_open = false;
    }

private:
    const GraphSurface &m_s;
    std::vector<QLineF> &m_out;
    bool m_open = false;
    bool m_single = false;
    float m_lastX = -1e30f;
    double m_lastColumn = 0;
    double m_column = 0;
    QLineF m_first;
    float m_low = 0;
    float m_high = 0;
    QPointF m_end;
};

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
    const int n = g.samplesInUse();
    for (int i = 0; i < g.N(); ++i) {
        SeriesRecord &r = g.SeriesList[size_t(i)];
        const float unit = r.FullScale < 10 ? 1.0f : 10.0f;
        // samples never written read 0
        const auto first = r.Values.begin();
        const auto end = first + std::min<qint64>(n, static_cast<qint64>(r.Values.size()));
        const bool unwritten = static_cast<size_t>(n) > r.Values.size();
        if (r.MaxY == 0) {
            float smallest = first != end ? *std::min_element(first, end) : unwritten ? 0.0f : 1e11f;
            if (unwritten)
                smallest = std::min(smallest, 0.0f);
            r.MinY = smallest >= NoData ? 0.0f : -static_cast<float>(RoundHalfEven(std::fabs(smallest)));
        }
        if (!(r.MaxY > 0 && r.MaxY > r.MinY)) {
            float largest = first != end ? *std::max_element(first, end) : unwritten ? 0.0f : -1e11f;
            if (unwritten)
                largest = std::max(largest, 0.0f);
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
    // the samples whose lines start inside the window
    const int written = static_cast<int>(g.SampleTimes.size());
    const int from = firstInWindow(g);
    for (int i = 0; i < g.N(); ++i) {
        const SeriesRecord &r = g.SeriesList[size_t(i)];
        if (!r.Visible)
            continue;
        lines.clear();
        points.clear();
        ColumnLines column(s, lines);
        const auto y = [&](float v) { return bottom - (v - r.MinY) * r.YScale; };
        const int last = std::min({r.LastIndex, written - 1, static_cast<int>(r.Values.size()) - 1});
        for (int j = from; j < last; ++j) {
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
            column.add(xa, y(a == NoData ? b : a), xb, y(b));
        }
        column.flush();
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
        const int count = std::min(g.samplesInUse(), MaxEvent + 1);
        for (int k = 0; k < count; ++k) {
            const SampleTime &t = g.timeAt(k);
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
