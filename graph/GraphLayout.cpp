// The layout of a drawing pass and what it draws first: the frame, the titles, the time grid and
// the value grid, and one Y scale per shown series.
#include <QLatin1String>

#include <algorithm>
#include <cmath>

#include "core/FormatPattern.h"
#include "core/Rounding.h"
#include "graph/GraphDraw.h"
#include "graph/GraphStore.h"
#include "graph/GraphSurface.h"
#include "platform/Twips.h"

using namespace GraphLimits;

namespace {
constexpr float kLabelColumn = 560;
constexpr float kFirstLabelEdge = 340;
constexpr float kTickPixels = 4;

float roundf(double v) { return static_cast<float>(RoundHalfEven(v)); }

// Series in the slots below this stand on the left.
int leftSlots(const GraphStore &g) { return static_cast<int>(RoundHalfEven(g.N() / 2.0)); }

// Steps of a series' Y scale; none for a range without a step (a range a host set beyond what a
// single holds gives none either).
int tickCount(const SeriesRecord &r)
{
    if (r.YStep == 0)
        return 0;
    const double k = RoundHalfEven((static_cast<double>(r.MaxY) - r.MinY) / r.YStep);
    return std::isfinite(k) && k > 0 && k <= 1000 ? static_cast<int>(k) : 0;
}

// The series' format for its scale labels, with the decimals its step needs (up to three) so that
// neighbouring labels differ: a step of 0.7 under "#0" would print 0, 1, 1, 2, ...
QString labelFormat(const SeriesRecord &r)
{
    const QString &format = r.FormatY;
    const bool digitsOnly = std::all_of(format.begin(), format.end(), [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') || c == QLatin1Char(',');
    });
    if (format.isEmpty() || !digitsOnly || r.YStep == 0)
        return format;
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const int shown = dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
    int needed = 0;
    for (double step = std::fabs(static_cast<double>(r.YStep)); needed < 3 && std::fabs(step - std::round(step)) > 1e-3;
         step *= 10)
        ++needed;
    if (needed <= shown)
        return format;
    return (dot < 0 ? format + QLatin1Char('.') : format) + QString(needed - shown, QLatin1Char('0'));
}

void printAt(GraphSurface &s, double x, double y, const QString &text)
{
    s.CurrentX = x;
    s.CurrentY = y;
    s.Print(text);
}

// The value of a series' nth scale label.
float labelValue(const SeriesRecord &r, int n) { return static_cast<float>(n) * r.YStep + r.MinY; }

// A long third name on the left starts where a short one would and runs on towards the plot.
bool nameRunsOn(const GraphStore &g, int slot)
{
    return slot == 2 && slot < leftSlots(g) && g.SeriesList[size_t(slot)].Name.size() > 3;
}

// The width of a series' scale column: the designed width, or more where the texts that end at its
// edge (its name, unit and labels) would not keep clear of the column before.
double scaleColumnWidth(const GraphStore &g, const GraphSurface &s, int slot)
{
    constexpr double kClear = 120;
    const SeriesRecord &r = g.SeriesList[size_t(slot)];
    double widest = std::max(s.TextWidth(nameRunsOn(g, slot) ? QStringLiteral("H2S") : r.Name), s.TextWidth(r.Unit));
    const QString format = labelFormat(r);
    for (int n = 0; n <= tickCount(r); ++n)
        widest = std::max(widest, s.TextWidth(FormatNumberPattern(labelValue(r, n), format)));
    return std::max(static_cast<double>(kLabelColumn), widest + kClear);
}
}  // namespace

namespace GraphDraw {

void ComputeLayout(GraphStore &g, GraphSurface &s, bool onPicture)
{
    g.FormatX = QStringLiteral("mm/dd hh:nn:ss");
    const int titles = (g.TitleTop.isEmpty() ? 0 : 1) + (g.TitleBottom.isEmpty() ? 0 : 1);

    float total = 0;
    float left = 0;
    for (int i = 0; i < g.N(); ++i) {
        const SeriesRecord &r = g.SeriesList[size_t(i)];
        const QString &widest = r.FormatLow.size() > r.FormatY.size() ? r.FormatLow : r.FormatY;
        const float w = static_cast<float>(s.TextWidth(widest)) + 370;
        total += w;
        if (i < leftSlots(g))
            left += w;
    }

    const float L = static_cast<float>(s.TextHeight(QString()));
    const float titleHeight = static_cast<float>(s.TextHeight(g.TitleBottom));
    const float originX = onPicture ? 0 : g.SetDrawLeft;
    const float originY = onPicture ? 0 : g.SetDrawTop;
    const float width = onPicture ? static_cast<float>(s.ScaleWidth()) : g.SetDrawWidth;
    const float height = onPicture ? static_cast<float>(s.ScaleHeight()) : g.SetDrawHeight;
    g.PlotTop = originY + 120 + (titles > 0 ? titleHeight : 0);
    g.PlotHeight = height - L - (titles + 1) * titleHeight - 120;
    if (g.PlotHeight <= 0)
        g.PlotHeight = 1;

    if (g.MaxX == 0)
        g.MinX = 0;
    if (g.MaxX <= 0 || g.MinX >= g.MaxX) {
        const auto first = g.SampleTimes.begin();
        const auto latest = std::max_element(first, first + g.samplesInUse(), [](const SampleTime &a, const SampleTime &b) {
            return a.Seconds < b.Seconds;
        });
        g.MaxX = latest != first + g.samplesInUse() ? static_cast<float>(latest->Seconds) : -1e11f;
    }
    g.XStep = (g.MaxX - g.MinX) / 10;

    // The Y ranges need only the plot's height; the scales' label columns, which the plot's width
    // leaves room for, follow from them.
    AutoRangeY(g);

    // The scales' label columns (drawn side by side, each as wide as its texts need) end before the
    // plot's value ticks, however narrow the series' formats are.
    const float ticks = 2 * kTickPixels * static_cast<float>(Twips::perPixelX());
    const int leftAxes = leftSlots(g);
    const int rightAxes = g.N() - leftAxes;
    double leftColumns = kFirstLabelEdge + ticks - originX;
    double rightColumns = ticks;
    for (int i = 0; i < g.N(); ++i)
        (i < leftAxes ? leftColumns : rightColumns) += scaleColumnWidth(g, s, i);
    const float plotLeft = leftAxes > 0 ? std::max(left, static_cast<float>(leftColumns)) : left;
    const float plotRight = rightAxes > 0 ? std::max(total - left, static_cast<float>(rightColumns)) : total - left;
    g.PlotLeft = originX + plotLeft;
    g.PlotWidth = width - plotLeft - plotRight;
    if (g.PlotWidth <= 0)
        g.PlotWidth = 1;
    g.XScale = g.MaxX != g.MinX ? g.PlotWidth / (g.MaxX - g.MinX) : 0;
}

void DrawAxesAndGrid(GraphStore &g, GraphSurface &s, bool onPicture)
{
    s.DrawWidth = g.ScaleLineWidth;
    const float right = g.PlotLeft + g.PlotWidth;
    const float bottom = g.PlotTop + g.PlotHeight;
    s.Box(g.PlotLeft, g.PlotTop, right, bottom, g.ScaleColor);
    s.ForeColor = g.ScaleColor;
    const QColor grid = BlendColor(s.BackColor(), s.ForeColor, 0.8f);
    const double L = s.TextHeight(QString());

    // titles centred on the whole surface
    if (!g.TitleTop.isEmpty())
        printAt(s, (s.ScaleWidth() - s.TextWidth(g.TitleTop)) / 2, g.PlotTop - 1.5 * L, g.TitleTop);
    if (!g.TitleBottom.isEmpty())
        printAt(s, (s.ScaleWidth() - s.TextWidth(g.TitleBottom)) / 2, bottom + 1.5 * L, g.TitleBottom);

    // time grid: a candidate about every tenth of the visible samples, a label only where it
    // clears the one before
    const double d = RoundHalfEven((g.MaxX - g.MinX) / (g.XStep / g.Zoom));
    double step = d != 0 ? RoundHalfEven(g.SampleCount / d) : 0;
    if (!(step >= 1))
        step = 1;
    double labelEnd = 0;
    for (double i = 0; i < g.samplesInUse(); i += step) {
        const SampleTime &t = g.timeAt(qint64(i));
        const float sec = static_cast<float>(t.Seconds);
        if (sec < g.MinX || sec > g.MaxX)
            continue;
        const double x = g.xPos(sec);
        const QString label = FormatDatePattern(t.Stamp, g.FormatX);
        const double w = s.TextWidth(label);
        if (!(labelEnd < x - w / 2))
            continue;
        s.Line(x, bottom, x, bottom + 40, s.ForeColor);
        printAt(s, x - w / 2, bottom + 80, label);
        labelEnd = x + 1.125 * w / 2;
        if (sec != g.MinX && sec != g.MaxX) {
            s.DashDotDot = true;
            s.Line(x, g.PlotTop, x, bottom, grid);
            s.DashDotDot = false;
        }
    }

    // value grid in tenths of the plot
    const double tickX = kTickPixels * Twips::perPixelX();
    for (int j = 1; j <= 9; ++j) {
        const double y = g.PlotTop + j * g.PlotHeight / 10.0;
        s.Line(g.PlotLeft - tickX, y, g.PlotLeft, y, s.ForeColor);
        s.Line(right + tickX, y, right, y, s.ForeColor);
        s.DashDotDot = true;
        s.Line(g.PlotLeft, y, right, y, grid);
        s.DashDotDot = false;
    }

    // Y axes: the shown series close up in their side's label columns
    double leftEdge = kFirstLabelEdge;
    double rightEdge = right;
    const double nameTop = (onPicture ? 0 : g.SetDrawTop) + 2 * Twips::perPixelY();
    for (int i = 0; i < g.N(); ++i) {
        const SeriesRecord &r = g.SeriesList[size_t(i)];
        if (!r.Visible)
            continue;
        const int ticks = tickCount(r);
        double &edge = i < leftSlots(g) ? leftEdge : rightEdge;
        edge += scaleColumnWidth(g, s, i);
        const double R = edge;
        s.ForeColor = r.Color;
        printAt(s, R - s.TextWidth(nameRunsOn(g, i) ? QStringLiteral("H2S") : r.Name), nameTop, r.Name);
        printAt(s, R - s.TextWidth(r.Unit), bottom + 1.5 * L, r.Unit);
        const QString format = labelFormat(r);
        for (int n = 0; n <= ticks; ++n) {
            const float v = labelValue(r, n);
            const QString label = FormatNumberPattern(v, format);
            printAt(s, R - s.TextWidth(label), g.yPos(v, i) - L / 2, label);
        }
    }
}

QColor BlendColor(const QColor &first, const QColor &second, float ratio)
{
    const auto mix = [ratio](int a, int b) {
        return std::clamp(static_cast<int>(roundf((a - b) * static_cast<double>(ratio) + b)), 0, 255);
    };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()));
}

}  // namespace GraphDraw
