// The layout of a drawing pass and what it draws first: the frame, the titles, the time grid and
// the value grid, and one Y scale per shown series.
#include <QLatin1String>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "core/FormatPattern.h"
#include "core/WholeCharacters.h"
#include "core/Rounding.h"
#include "graph/GraphDraw.h"
#include "graph/GraphStore.h"
#include "graph/GraphSurface.h"
#include "platform/TextFit.h"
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

// What a series' scale column needs: at least the designed width and its labels, which are never
// cut; its name and unit whole beside them.
struct ColumnNeed {
    double least;
    double whole;
};

ColumnNeed scaleColumnNeed(const GraphStore &g, const GraphSurface &s, int slot)
{
    const SeriesRecord &r = g.SeriesList[size_t(slot)];
    double labels = 0;
    const QString format = labelFormat(r);
    for (int n = 0; n <= tickCount(r); ++n)
        labels = std::max(labels, s.TextWidth(FormatNumberPattern(labelValue(r, n), format)));
    const double least = std::max(static_cast<double>(kLabelColumn), labels + kClear);
    const double texts = std::max(s.TextWidth(nameRunsOn(g, slot) ? QStringLiteral("H2S") : r.Name), s.TextWidth(r.Unit));
    return {least, std::max(least, texts + kClear)};
}

// The columns' widths within room: each its whole need where all fit, else the widest cut down to
// one width, none below what it least needs.
std::vector<double> shareColumns(const std::vector<ColumnNeed> &needs, double room)
{
    const auto widths = [&needs](double cap) {
        std::vector<double> w;
        for (const ColumnNeed &n : needs)
            w.push_back(std::max(n.least, std::min(n.whole, cap)));
        return w;
    };
    const auto sum = [](const std::vector<double> &w) { return std::accumulate(w.begin(), w.end(), 0.0); };
    double low = 0;
    double high = 0;
    for (const ColumnNeed &n : needs)
        high = std::max(high, n.whole);
    if (sum(widths(high)) <= room)
        return widths(high);
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (sum(widths(mid)) <= room ? low : high) = mid;
    }
    return widths(low);
}

// The text in its room: whole in the surface's face, else in a smaller one down to the smallest a
// page fits its texts to, else cut with an ellipsis in that smallest face.
FittedText fitText(GraphSurface &s, const QString &text, double room)
{
    if (s.TextWidth(text) <= room)
        return {text, 0};
    const QFont face = s.font();
    QFont smaller = face;
    FittedText fitted{text, 0};
    for (double points = face.pointSizeF() - 0.5; points >= TextFit::SmallestPoints && face.pointSizeF() > 0;
         points -= 0.5) {
        fitted.points = points;
        smaller.setPointSizeF(points);
        s.setFont(smaller);
        if (s.TextWidth(text) <= room)
            break;
    }
    if (s.TextWidth(text) > room) {
        // the longest start that fits with its ellipsis, found by halving
        const QString ellipsis(QChar(0x2026));
        qsizetype fits = 0, over = text.size();
        while (over - fits > 1) {
            const qsizetype mid = (fits + over) / 2;
            (s.TextWidth(LeftWhole(text, mid) + ellipsis) <= room ? fits : over) = mid;
        }
        fitted.text = LeftWhole(text, fits) + ellipsis;
    }
    s.setFont(face);
    return fitted;
}

// The surface in a fitted text's face for as long as it lives.
class FittedFace {
public:
    FittedFace(GraphSurface &s, const FittedText &t) : m_s(s), m_face(s.font()), m_changed(t.points != 0)
    {
        if (!m_changed)
            return;
        QFont smaller = m_face;
        smaller.setPointSizeF(t.points);
        s.setFont(smaller);
    }
    ~FittedFace()
    {
        if (m_changed)
            m_s.setFont(m_face);
    }
    FittedFace(const FittedFace &) = delete;
    FittedFace &operator=(const FittedFace &) = delete;

private:
    GraphSurface &m_s;
    QFont m_face;
    bool m_changed;
};

double fittedWidth(GraphSurface &s, const FittedText &t)
{
    const FittedFace face(s, t);
    return s.TextWidth(t.text);
}

void printFitted(GraphSurface &s, const FittedText &t, double x, double y)
{
    const FittedFace face(s, t);
    printAt(s, x, y, t.text);
}

// Where a series' name starts: ending at its column's edge, or a long third name on the left where
// a short one would start.
double nameLeft(const GraphStore &g, GraphSurface &s, int slot)
{
    const SeriesRecord &r = g.SeriesList[size_t(slot)];
    return r.ScaleRight - (nameRunsOn(g, slot) ? s.TextWidth(QStringLiteral("H2S")) : fittedWidth(s, r.ScaleName));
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
void placeTexts(GraphStore &g, GraphSurface &s, bool onPicture, const std::vector<double> &columns,
                float titleHeight)
{
    double leftEdge = kFirstLabelEdge;
    const double plotRight = g.PlotLeft + g.PlotWidth;
    double rightEdge = plotRight;
    std::vector<Span> names;
    std::vector<Span> units;
    for (int i = 0; i < g.N(); ++i) {
        SeriesRecord &r = g.SeriesList[size_t(i)];
        if (!r.Visible)
            continue;
        double &edge = i < leftSlots(g) ? leftEdge : rightEdge;
        edge += columns[size_t(i)];
        r.ScaleRight = static_cast<float>(edge);
        const double room = columns[size_t(i)] - kClear;
        // a long third name on the left runs on towards the right-hand scales
        const double nameRoom = nameRunsOn(g, i) ? plotRight - kClear - (edge - s.TextWidth(QStringLiteral("H2S"))) : room;
        r.ScaleName = fitText(s, r.Name, nameRoom);
        r.ScaleUnit = fitText(s, r.Unit, room);
        if (!r.Name.isEmpty()) {
            const double from = nameLeft(g, s, i);
            names.push_back({from, from + fittedWidth(s, r.ScaleName)});
        }
        if (!r.Unit.isEmpty())
            units.push_back({edge - fittedWidth(s, r.ScaleUnit), edge});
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

    // The designed room of the shown series' labels; a hidden series keeps none.
    float total = 0;
    float left = 0;
    for (int i = 0; i < g.N(); ++i) {
        const SeriesRecord &r = g.SeriesList[size_t(i)];
        if (!r.Visible)
            continue;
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

    // The scales' label columns stand side by side and end before the plot's value ticks, however
    // narrow the series' formats are. The plot keeps a third of the graph's width: columns that
    // do not fit beside it give up what their names and units need beyond their labels.
    const float ticks = 2 * kTickPixels * static_cast<float>(Twips::perPixelX());
    std::vector<int> shown;
    std::vector<ColumnNeed> needs;
    bool leftShown = false;
    bool rightShown = false;
    for (int i = 0; i < g.N(); ++i)
        if (g.SeriesList[size_t(i)].Visible) {
            shown.push_back(i);
            needs.push_back(scaleColumnNeed(g, s, i));
            (i < leftSlots(g) ? leftShown : rightShown) = true;
        }
    const double fixedLeft = leftShown ? kFirstLabelEdge + ticks - originX : 0;
    const double fixedRight = rightShown ? ticks : 0;
    const double plotFloor = width / 3.0;
    const std::vector<double> shared = shareColumns(needs, width - plotFloor - fixedLeft - fixedRight);
    std::vector<double> columns(size_t(std::max(g.N(), 0)), 0.0);
    double leftColumns = fixedLeft;
    double rightColumns = fixedRight;
    for (size_t k = 0; k < shown.size(); ++k) {
        columns[size_t(shown[k])] = shared[k];
        (shown[k] < leftSlots(g) ? leftColumns : rightColumns) += shared[k];
    }
    // With no scale on the right, the last time label, centred on the plot's right edge, keeps its
    // right half inside the graph.
    if (!rightShown && g.samplesInUse() > 0)
        rightColumns = s.TextWidth(FormatDatePattern(g.timeAt(g.samplesInUse() - 1).Stamp, g.FormatX)) / 2;
    float plotLeft = std::max(left, static_cast<float>(leftColumns));
    float plotRight = std::max(total - left, static_cast<float>(rightColumns));
    // the designed room gives way where it would take the plot's third
    if (width - plotLeft - plotRight < plotFloor) {
        plotLeft = static_cast<float>(leftColumns);
        plotRight = static_cast<float>(rightColumns);
    }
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
        printFitted(s, r.ScaleName, nameLeft(g, s, i), g.NameTop);
        printFitted(s, r.ScaleUnit, R - fittedWidth(s, r.ScaleUnit), bottom + 1.5 * L);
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
