// The plotting half of a drawing pass: the Y ranges, the data lines with their gaps and the event
// marks with their labels.
#include <QFont>
#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Rounding.h"
#include "core/ShareOut.h"
#include "graph/GraphDraw.h"
#include "graph/GraphStore.h"
#include "graph/GraphSurface.h"

using namespace GraphLimits;

namespace {
constexpr double kSmallestPrintedPoints = 6;
int leftSlots(const GraphStore &g) { return static_cast<int>(RoundHalfEven(g.N() / 2.0)); }

bool inWindow(const GraphStore &g, qint32 seconds)
{
    const float x = static_cast<float>(seconds);
    return g.MinX <= x && x <= g.MaxX;
}

// The samples whose lines start inside the window: [from, to), each to be tested when the times
// fall somewhere (then the range is the whole axis).
struct WindowSamples {
    int from = 0;
    int to = 0;
    bool tested = false;
};

WindowSamples windowSamples(const GraphStore &g)
{
    const int written = static_cast<int>(g.SampleTimes.size());
    const auto first = g.SampleTimes.begin();
    if (!g.TimesRise(written))
        return {0, written, true};
    const auto before = [](const SampleTime &t, float x) { return static_cast<float>(t.Seconds) < x; };
    const auto from = std::lower_bound(first, g.SampleTimes.end(), g.MinX, before);
    const auto to = std::lower_bound(from, g.SampleTimes.end(), g.MaxX, before);
    return {static_cast<int>(from - first), static_cast<int>(to - first), false};
}

// Where times fall somewhere, whether the line from sample j is drawn: only the start of a line is
// tested, so the line out of the window is drawn.
bool startsLine(const GraphStore &g, int j)
{
    const float sec = static_cast<float>(g.SampleTimes[size_t(j)].Seconds);
    return g.MinX <= sec && sec < g.MaxX;
}

// Where a sample stands: its x in twips and its device column; joined: the first later sample
// not in the same column as the one before it, or after a sample that starts no line.
struct SampleX {
    float x;
    int column;
    int joined;
};

// The least and the greatest of the values from first up to the first missing one, which is
// returned (end when none is). Four minima and maxima side by side keep the processor busy.
const float *valueRange(const float *first, const float *end, float &low, float &high)
{
    const float *stop = std::find(first, end, NoData);
    float l0 = low, l1 = low, l2 = low, l3 = low;
    float h0 = high, h1 = high, h2 = high, h3 = high;
    const float *p = first;
    for (; stop - p >= 4; p += 4) {
        l0 = std::min(l0, p[0]);
        l1 = std::min(l1, p[1]);
        l2 = std::min(l2, p[2]);
        l3 = std::min(l3, p[3]);
        h0 = std::max(h0, p[0]);
        h1 = std::max(h1, p[1]);
        h2 = std::max(h2, p[2]);
        h3 = std::max(h3, p[3]);
    }
    for (; p < stop; ++p) {
        l0 = std::min(l0, *p);
        h0 = std::max(h0, *p);
    }
    low = std::min({l0, l1, l2, l3});
    high = std::max({h0, h1, h2, h3});
    return stop;
}

// The lines and single points of one series whose lines start at the window's samples before
// last. Connected lines that stay within one device column cover that column from their lowest
// to their highest point, so they are drawn as that one vertical line: a long record then costs
// about two lines a column, however many samples it holds.
void seriesLines(const GraphStore &g, const SeriesRecord &r, const WindowSamples &window,
                 const std::vector<SampleX> &at, int last, std::vector<QLineF> &lines, std::vector<QPointF> &points)
{
    const float bottom = g.PlotTop + g.PlotHeight;
    const auto y = [&](float v) { return bottom - (v - r.MinY) * r.YScale; };
    const auto starts = [&](int j) { return !window.tested || startsLine(g, j); };
    const auto place = [&](int j) -> const SampleX & { return at[size_t(j - window.from)]; };
    for (int j = window.from; j < last; ++j) {
        if (!starts(j))
            continue;
        const SampleX &a = place(j);
        const float va = r.Values[size_t(j)];
        const float vb = r.Values[size_t(j) + 1];
        if (vb == NoData) {
            if (va != NoData)
                points.emplace_back(a.x, y(va));
            continue;
        }
        const SampleX &b = place(j + 1);
        const float ya = y(va == NoData ? vb : va);
        const float yb = y(vb);
        if (a.column != b.column) {
            lines.emplace_back(a.x, ya, b.x, yb);
            continue;
        }
        // The connected lines after it within its column join it. Their lowest and highest points
        // are those of their least and greatest values, y being monotonic.
        float least = std::min(va == NoData ? vb : va, vb);
        float greatest = std::max(va == NoData ? vb : va, vb);
        const float *values = r.Values.data();
        const int end = std::min(b.joined, last + 1);
        const int k = static_cast<int>(valueRange(values + j + 2, values + end, least, greatest) - values) - 1;
        const float y1 = y(least);
        const float y2 = y(greatest);
        lines.push_back(k == j + 1 ? QLineF(a.x, ya, b.x, yb)
                                   : QLineF(a.x, std::min(y1, y2), a.x, std::max(y1, y2)));
        j = k - 1;
    }
}

// Empties a vector kept from the last drawing, letting its memory go when far larger than the
// items this one needs at most.
template <typename T>
void reuse(std::vector<T> &kept, size_t needed)
{
    if (kept.capacity() > 2 * needed + 65536)
        kept = {};
    kept.clear();
}

struct Mark {
    float x;
    const QString *label;
};

// The triangles of marks in one row, then their labels centred over them: printed one after
// another, the labels are drawn together.
void drawMarks(GraphStore &g, GraphSurface &s, const std::vector<Mark> &marks, float row, int direction,
               float labelTop, const QColor &color)
{
    for (const Mark &m : marks)
        GraphDraw::DrawTriangleMark(g, s, m.x, row, direction, 50, color);
    for (const Mark &m : marks) {
        s.CurrentX = m.x - s.TextWidth(*m.label) / 2;
        s.CurrentY = labelTop;
        s.Print(*m.label);
    }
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
        // The least reading, gaps left out, is cut downwards to a whole number: a reading of -0.1
        // or of -23.4 stands inside the plot, not under it.
        if (r.MaxY == 0) {
            float smallest = unwritten ? 0.0f : 1e11f;
            for (auto v = first; v != end; ++v)
                if (*v != NoData)
                    smallest = std::min(smallest, *v);
            r.MinY = smallest >= 0 ? 0.0f : std::floor(smallest);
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
    }
}

void DrawDataLines(GraphStore &g, GraphSurface &s)
{
    s.DrawWidth = g.DrawLineWidth;
    s.DashDotDot = false;
    const WindowSamples window = windowSamples(g);
    // a line also needs the sample after its start
    const int written = static_cast<int>(g.SampleTimes.size());
    const int placed = std::min(written, window.to + 1);
    // The samples' places are shared by the series: worked out once. Kept from one drawing to the
    // next: fresh memory for a long record's places would cost more in page faults than working
    // them out. Let go of when far larger than needed.
    thread_local std::vector<SampleX> at;
    const size_t needed = static_cast<size_t>(std::max(0, placed - window.from));
    reuse(at, needed);
    at.reserve(needed);
    for (int j = window.from; j < placed; ++j) {
        const float x = g.xPos(static_cast<float>(g.SampleTimes[size_t(j)].Seconds));
        const double d = s.devX(x);
        // the column left of the point; a conversion, not a floor, where it is the same
        const int column = d >= 0 ? (d < 1e9 ? static_cast<int>(d) : 1000000000)
                                  : (d > -1e9 ? static_cast<int>(std::floor(d)) : -1000000000);
        at.push_back({x, column, 0});
    }
    for (int j = placed - 1; j >= window.from; --j) {
        SampleX &here = at[size_t(j - window.from)];
        const bool joins = j + 1 < placed && at[size_t(j + 1 - window.from)].column == here.column
                           && (!window.tested || startsLine(g, j));
        here.joined = joins ? at[size_t(j + 1 - window.from)].joined : j + 1;
    }
    // The series' lines are gathered, each series on a thread of its own, then drawn in their
    // order. Their memory is kept as the places' is.
    thread_local std::vector<GraphSurface::Stroke> strokes;
    std::vector<const SeriesRecord *> visible;
    for (int i = 0; i < g.N(); ++i)
        if (g.SeriesList[size_t(i)].Visible)
            visible.push_back(&g.SeriesList[size_t(i)]);
    strokes.resize(visible.size());
    // this thread's, named here: in the lambda the names would be each thread's own
    std::vector<GraphSurface::Stroke> &gathered = strokes;
    const std::vector<SampleX> &places = at;
    ShareOut(static_cast<int>(visible.size()), [&](int i) {
        const SeriesRecord &r = *visible[size_t(i)];
        GraphSurface::Stroke &stroke = gathered[size_t(i)];
        stroke.color = r.Color;
        reuse(stroke.lines, needed);
        reuse(stroke.points, needed);
        const int last = std::min({r.LastIndex, written - 1, static_cast<int>(r.Values.size()) - 1, window.to});
        seriesLines(g, r, window, places, last, stroke.lines, stroke.points);
    });
    s.Strokes(strokes);
}

void DrawEventMarks(GraphStore &g, GraphSurface &s)
{
    const QFont kept = s.font();
    QFont small = kept;
    small.setBold(false);
    // on paper no smaller than can be read
    if (kept.pointSizeF() > 0)
        small.setPointSizeF(std::max(s.isPrinter() ? kSmallestPrintedPoints : 1.0, kept.pointSizeF() - 3.5));
    s.setFont(small);

    const float bottom = g.PlotTop + g.PlotHeight;
    std::vector<Mark> marks;
    for (int i = 0; i < g.N(); ++i) {
        EventList &list = g.EventLists[size_t(i)];
        if (!list.Visible)
            continue;
        const bool onLeft = i < leftSlots(g);
        const float row = onLeft ? g.PlotTop + (i / 2.0f + 1) * 300 : bottom - (i / 2.0f + 2) * 300;
        marks.clear();
        const int count = std::min<int>(g.EventCounts[size_t(i)], MaxEvent + 1);
        for (int k = 0; k < count; ++k) {
            const EventMark &m = list.Marks[size_t(k)];
            if (inWindow(g, m.Seconds) && !list.Flags[size_t(k)].isEmpty())
                marks.push_back({g.xPos(static_cast<float>(m.Seconds)), &list.Flags[size_t(k)]});
        }
        if (!marks.empty())
            list.MarkY = row;
        drawMarks(g, s, marks, row, 0, onLeft ? row - 240 : row + 120, g.SeriesList[size_t(i)].Color);
    }

    if (g.CommonVisible) {
        marks.clear();
        const int count = std::min(g.samplesInUse(), MaxEvent + 1);
        for (int k = 0; k < count; ++k) {
            const SampleTime &t = g.timeAt(k);
            if (inWindow(g, t.Seconds) && !g.CommonFlags[size_t(k)].isEmpty())
                marks.push_back({g.xPos(static_cast<float>(t.Seconds)), &g.CommonFlags[size_t(k)]});
        }
        if (!marks.empty())
            g.CommonMarkY = bottom - 300;
        drawMarks(g, s, marks, bottom - 300, 1, bottom - 180, QColor(1, 0, 0));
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
