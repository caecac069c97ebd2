// The cursor line and its value read-out: child controls over the picture, placed without a
// drawing pass, so that moving the cursor never redraws the chart.
#include <QFontMetrics>
#include <QLabel>
#include <QLatin1String>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/FormatPattern.h"
#include "core/Rounding.h"
#include "core/ShownText.h"
#include "graph/GraphCursorLine.h"
#include "graph/uclTsmGraph.h"
#include "platform/Twips.h"

using namespace GraphLimits;

namespace {
// Pixels between the cursor line or the graph's edge and the read-out, and the label's own margins.
constexpr int kReadoutGap = 8;

int lastSample(const GraphStore &g) { return std::max(g.samplesInUse(), 1) - 1; }

// The last sample at or before x, for a cursor that left the window over that edge.
int sampleAtEdge(const GraphStore &g, float x)
{
    int c = g.SampleIndexAtX(x);
    if (x > static_cast<float>(g.SecondsAt(c)))
        ++c;
    if (x < static_cast<float>(g.SecondsAt(c)))
        --c;
    return std::clamp(c, 0, lastSample(g));
}
}  // namespace

QColor uclTsmGraph::CursorColor() const { return linCursor->BorderColor(); }

void uclTsmGraph::setCursorColor(const QColor &NewColor) { linCursor->setBorderColor(NewColor); }

bool uclTsmGraph::CursorVisible() const { return m_cursorVisible; }

void uclTsmGraph::setCursorVisible(bool visible)
{
    m_cursorVisible = visible;
    linCursor->setVisible(visible);
    lblMsg->setVisible(visible);
}

void uclTsmGraph::DrawCursorReadout()
{
    GraphStore &g = m_g;
    const int i = std::clamp(static_cast<int>(RoundHalfEven(g.CursorPos)), 0, lastSample(g));
    const float at = static_cast<float>(g.SecondsAt(i));
    if (g.MinX > at)
        g.CursorPos = static_cast<float>(sampleAtEdge(g, g.MinX));
    else if (g.MaxX < at)
        g.CursorPos = static_cast<float>(sampleAtEdge(g, g.MaxX));
    const int cur = std::clamp(static_cast<int>(RoundHalfEven(g.CursorPos)), 0, lastSample(g));
    const SampleTime &t = g.timeAt(cur);
    const float x = g.xPos(static_cast<float>(t.Seconds));
    linCursor->place(x, g.PlotTop + Twips::perPixelY(), g.PlotTop + g.PlotHeight - Twips::perPixelY());

    g.FormatX = QStringLiteral("mm/dd hh:nn:ss");
    const QString crlf = QStringLiteral("\r\n");
    QString text = QLatin1Char('[') + FormatDatePattern(t.Stamp, g.FormatX) + QLatin1Char(']') + crlf;
    float lowest = -1e8f;
    std::vector<std::pair<QString, QString>> lines;  // name and value of each shown series
    for (int s = 0; s < g.N(); ++s) {
        SeriesRecord &r = g.SeriesList[size_t(s)];
        const float v = r.valueAt(cur);
        lowest = std::max(lowest, g.yPos(v, s));
        if (!r.Visible)
            continue;
        if (r.FormatY.isEmpty())
            r.FormatY = QStringLiteral("##0.0");
        QString value;
        if (v == NoData)
            value = QStringLiteral("-----");
        else
            value = FormatNumberPattern(v, v < r.FullScaleLow ? r.FormatLow : r.FormatY);
        lines.emplace_back(r.Name, value);
    }
    const bool rightOfLine = static_cast<float>(t.Seconds) <= g.MinX + (g.MaxX - g.MinX) / 2;
    // A line as wide as the room beside the cursor at most: a long name is cut, its value stays in view.
    const int cursorPixel = Twips::toPixelsX(x);
    const int room = (rightOfLine ? lblMsg->parentWidget()->width() - cursorPixel : cursorPixel) - kReadoutGap;
    const QFontMetrics metrics(lblMsg->font());
    for (const auto &[name, value] : lines) {
        const QString tail = QLatin1String(" : ") + value;
        text += metrics.elidedText(ShownStart(name), Qt::ElideRight, room - metrics.horizontalAdvance(tail)) + tail
                + crlf;
    }
    lowest = std::clamp(lowest, g.PlotTop, g.PlotTop + g.PlotHeight);
    // The label takes its direction from the text's first letter: a value that reads right to left
    // would turn every "Name : value" line round.
    if (text.isRightToLeft())
        text.prepend(QChar(u'\u200E'));

    lblMsg->setText(text);
    lblMsg->adjustSize();
    const double height = Twips::height(lblMsg);
    const double width = Twips::width(lblMsg);
    const double top = lowest - height + g.ReadoutOffset * Twips::perPixelY();
    const double left = rightOfLine ? x + 2 * Twips::perPixelX() : x - width - 2 * Twips::perPixelX();
    Twips::move(lblMsg, left, top);
    linCursor->setVisible(m_cursorVisible);
    lblMsg->setVisible(m_cursorVisible);
}
