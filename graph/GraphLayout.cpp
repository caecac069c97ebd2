// The layout of a drawing pass and what it draws first: the frame, the titles, the time grid and
// the value grid, and one Y scale per shown series.
#include <QLatin1String>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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
constexpr double kClear = 120;  // between two texts of a row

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
    const SeriesRecord &r = g.SeriesList[size_t(slot)];
    double widest = std::max(s.TextWidth(nameRunsOn(g, slot) ? QStringLiteral("H2S") : r.Name), s.TextWidth(r.Unit));
    const QString format = labelFormat(r);
    for (int n = 0; n <= tickCount(r); ++n)
        widest = std::max(widest, s.TextWidth(FormatNumberPattern(labelValue(r, n), format)));
    return std::max(static_cast<double>(kLabelColumn), widest + kClear);
}

// Where a text stands along its row, twips.
struct Span {
    double left;
    double right;
};

// The left edge of a title of width w nearest to x that keeps clear of the texts of its row and
// within the surface; none where no place does.
std::optional<double> placeBeside(double x, double w, double surface, const std::vector<Span> &row)
{
    std::vector<double> tried{x};
    for (const Span &t : row) {
        tried.push_back(t.right + kClear);
        tried.push_back(t.left - kClear - w);
    }
    std::optional<double> best;
    for (double at : tried) {
        const bool clear = std::none_of(row.begin(), row.end(), [&](const Span &t) {
            return at < t.right + kClear - 0.5 && at + w > t.left - kClear + 0.5;
        });
        if (clear && at >= 0 && at + w <= surface && (!best || std::fabs(at - x) < std::fabs(*best - x)))
            best = at;
    }
    return best;
}

// The scale columns' edges, the names' row and the titles' places. Each title stands centred on
// the surface in the row of the names (the top one) or of the units (the bottom one), or as near
// to the centre as keeps it clear of them; where no place does, it takes a row of its own outside
// them, which the plot gives up.
void placeTexts(GraphStore &g, const GraphSurface &s, bool onPicture, const std::vector<double> &columns,
                float titleHeight)
{
    double leftEdge = kFirstLabelEdge;
    double rightEdge = g.PlotLeft + g.PlotWidth;
    std::vector<Span> names;
    std::vector<Span> units;
    for (int i = 0; i < g.N(); ++i) {
        SeriesRecord &r = g.SeriesList[size_t(i)];
        if (!r.Visible)
            continue;
        double &edge = i < leftSlots(g) ? leftEdge : rightEdge;
        edge += columns[size_t(i)];
        r.ScaleRight = static_cast<float>(edge);
        if (!r.Name.isEmpty()) {
            const double from = edge - s.TextWidth(nameRunsOn(g, i) ? QStringLiteral("H2S") : r.Name);
            names.push_back({from, from + s.TextWidth(r.Name)});
        }
        if (!r.Unit.isEmpty())
            units.push_back({edge - s.TextWidth(r.Unit), edge});
    }
    // whether the title needs a row of its own
    const auto place = [&s](const QString &title, const std::vector<Span> &row, float &x) {
        if (title.isEmpty())
            return false;
        const double w = s.TextWidth(title);
        const double centred = (s.ScaleWidth() - w) / 2;
        const std::optional<double> beside = placeBeside(centred, w, s.ScaleWidth(), row);
        x = static_cast<float>(beside.value_or(std::max(0.0, centred)));
        return !beside;
    };
    const float topRow = place(g.TitleTop, names, g.TitleTopX) ? titleHeight : 0;
    const float bottomRow = place(g.TitleBottom, units, g.TitleBottomX) ? titleHeight : 0;
    const float L = static_cast<float>(s.TextHeight(QString()));
    g.NameTop = (onPicture ? 0 : g.SetDrawTop) + static_cast<float>(2 * Twips::perPixelY()) + topRow;
    g.TitleTopY = g.PlotTop - 1.5f * L;
    g.PlotTop += topRow;
    g.PlotHeight -= topRow + bottomRow;
    if (g.PlotHeight <= 0)
        g.PlotHeight = 1;
    g.TitleBottomY = g.PlotTop + g.PlotHeight + 1.5f * L + bottomRow;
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

    // The scales' label columns, which the plot's width leaves room for, follow from the Y ranges.
    AutoRangeY(g);

    // The scales' label columns (drawn side by side, each as wide as its texts need) end before the
    // plot's value ticks, however narrow the series' formats are.
    const float ticks = 2 * kTickPixels * static_cast<float>(Twips::perPixelX());
    const int leftAxes = leftSlots(g);
    const int rightAxes = g.N() - leftAxes;
    double leftColumns = kFirstLabelEdge + ticks - originX;
    double rightColumns = ticks;
    std::vector<double> columns(size_t(std::max(g.N(), 0)));
    for (int i = 0; i < g.N(); ++i) {
        columns[size_t(i)] = scaleColumnWidth(g, s, i);
        (i < leftAxes ? leftColumns : rightColumns) += columns[size_t(i)];
    }
    const float plotLeft = leftAxes > 0 ? std::max(left, static_cast<float>(leftColumns)) : left;
    const float plotRight = rightAxes > 0 ? std::max(total - left, static_cast<float>(rightColumns)) : total - left;
    g.PlotLeft = originX + plotLeft;
    g.PlotWidth = width - plotLeft - plotRight;
    if (g.PlotWidth <= 0)
        g.PlotWidth = 1;
    g.XScale = g.MaxX != g.MinX ? g.PlotWidth / (g.MaxX - g.MinX) : 0;

    placeTexts(g, s, onPicture, columns, titleHeight);
    for (SeriesRecord &r : g.SeriesList)
        r.YScale = r.MaxY != r.MinY ? g.PlotHeight / (r.MaxY - r.MinY) : 0;
}

void DrawAxesAndGrid(GraphStore &g, GraphSurface &s)
{
    s.DrawWidth = g.ScaleLineWidth;
    const float right = g.PlotLeft + g.PlotWidth;
    const float bottom = g.PlotTop + g.PlotHeight;
    s.Box(g.PlotLeft, g.PlotTop, right, bottom, g.ScaleColor);
    s.ForeColor = g.ScaleColor;
    const QColor grid = BlendColor(s.BackColor(), s.ForeColor, 0.8f);
    const double L = s.TextHeight(QString());

    if (!g.TitleTop.isEmpty())
        printAt(s, g.TitleTopX, g.TitleTopY, g.TitleTop);
    if (!g.TitleBottom.isEmpty())
        printAt(s, g.TitleBottomX, g.TitleBottomY, g.TitleBottom);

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
    for (int i = 0; i < g.N(); ++i) {
        const SeriesRecord &r = g.SeriesList[size_t(i)];
        if (!r.Visible)
            continue;
        const int ticks = tickCount(r);
        const double R = r.ScaleRight;
        s.ForeColor = r.Color;
        printAt(s, R - s.TextWidth(nameRunsOn(g, i) ? QStringLiteral("H2S") : r.Name), g.NameTop, r.Name);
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
