/*
 * Loads a stored trend into the print window's graph control. Both loaders go through the same
 * steps: prepare clears the graph, adds one series per channel and sets the titles, then the
 * points and event marks are filled in, and finish sets the point count and shows the whole range.
 * Readings pass through PrintChannel, so series and points use the same unit. A reading without a
 * value in that unit ends the load with an exception.
 */
#include "print/TrendPrintGraph.h"

#include <optional>
#include <stdexcept>

#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/TrendChangePoints.h"
#include "logs/trend/TrendPlotValue.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmGrid.h"
#include "print/frmPrint.h"
#include "viewer/TrendSeries.h"

namespace {

constexpr int kChannels = 6;
constexpr int kMarkedChannels = 5;  // the temperature channel gets no event marks
constexpr int kCommonEvents = 1000;
constexpr int kAlarmSample = 360;
constexpr qint16 kLel = -173;
constexpr qint16 kVol = -175;

// How one channel is drawn: a dual-range channel in the unit UnitIR names.
class PrintChannel {
public:
    // Only the code -173 selects the low unit; any other UnitIR value selects the main one.
    PrintChannel(const LogChannel &channel, const frmPrint &print)
        : c(channel), m_unit(print.UnitIR == kLel ? TrendPlot::Unit::Low : TrendPlot::Unit::Main)
    {
    }

    // The value drawn for a reading; a reading that cannot be put into vol% fails the print.
    float point(float v) const
    {
        const std::optional<float> drawn = TrendSeries::Drawn(v, c, m_unit);
        if (!drawn)
            throw std::domain_error("a reading cannot be drawn in vol%");
        return *drawn;
    }

    void addSeries(uclTsmGraph &g, const QColor &colour) const { TrendSeries::AddChannel(g, c, colour, m_unit); }

private:
    const LogChannel &c;
    TrendPlot::Unit m_unit;
};

class PrintGraphLoad {
public:
    PrintGraphLoad(frmPrint &print, const LogRecord &record) : g(*print.tsmPrint), r(record), m_print(print)
    {
    }

    void prepare(int kindCaption, const VbDate &first, const VbDate &last)
    {
        // Clearing comes first so that the series added below take slots 0 to 5, the channel
        // numbers that the later calls use.
        g.Clear();
        g.setCursorVisible(false);
        QFont bold = g.font();
        bold.setBold(true);
        g.setFont(bold);
        g.setDrawLineWidth(gPrintLineWidths[0]);
        g.setScaleLineWidth(gPrintLineWidths[1]);
        // A channel not in use keeps its series slot but is not drawn, as in the viewer.
        for (int c = 0; c < kChannels; ++c) {
            channel(c).addSeries(g, QmGrid::vbColor(gGraphColors[size_t(c)]));
            g.setSampleVisible(c, r.channel(c).Enable);
        }
        g.setTitleTop(GetResText(5602, {r.header().Names}) + QStringLiteral(" - ") + GetResText(kindCaption));
        g.setTitleBottom(GetResText(5603, {FormatMediumDateTime(first), FormatMediumDateTime(last)}));
        g.setFormatX(QStringLiteral("hh:nn:ss"));
    }

    // Made anew for each use, as it holds only a reference to the channel and the unit.
    PrintChannel channel(int c) const { return PrintChannel(r.channel(c), m_print); }

    void finish(qint32 points)
    {
        // The count has to be set before ShowWhole, which is to cover the points just loaded.
        g.setSampleCount(points);
        g.ShowWhole();
    }

    uclTsmGraph &g;

private:
    const LogRecord &r;
    const frmPrint &m_print;
};

void LoadInterval(frmPrint &print, const clsInterval &r)
{
    PrintGraphLoad load(print, r);
    uclTsmGraph &g = load.g;
    load.prepare(5624, r.DateTimes(0), r.DateTimes(r.DataCount() - 1));
    qint32 n = 0;
    // Only the change points are drawn, so i is the index in the log and n the index in the graph.
    // Change points 0, 5 and 9 become graph points 0, 1 and 2.
    ForEachChangePoint(r, [&](qint32 i) {
        g.setValueX(n, r.DateTimes(i));
        for (int c = 0; c < kChannels; ++c)
            g.setValueY(c, n, r.channel(c).Enable ? load.channel(c).point(r.Reading(c, i))
                                                  : TrendPlot::Gap);
        ++n;
    });
    for (int c = 0; c < kMarkedChannels; ++c) {
        int e = 0;
        // Here k runs over the stored events and e over the marks accepted, so skipped events
        // leave no holes. The loop ends early once the graph's limit of marks is reached.
        for (qint32 k = 0; k < r.EventCount() && e < uclTsmGraph::MaxEvents(); ++k) {
            const double code = r.GasEvent(c, k).toDouble();
            // A code of -120 with a stored time gets a mark, while -101, -50, -173 and -175 are
            // passed over.
            if (code >= -101 || code == kLel || code == kVol || !r.EventTimeStored(k))
                continue;  // no event, the display unit of a dual-range channel, or no time to place it at
            g.setEventX(c, e, r.EventDateTimes(k));
            g.setEventFlag(c, e, ReadingToText(float(code), r.channel(c).Point));
            ++e;
        }
        g.setEventCount(c, qint16(e));
    }
    load.finish(n);
}

void LoadAlarm(frmPrint &print, const clsAlarm &r)
{
    PrintGraphLoad load(print, r);
    uclTsmGraph &g = load.g;
    load.prepare(5625, r.DateTimes(0), r.DateTimes(r.DataCount() - 1));
    // Unlike the interval trend, every stored sample becomes a point, so log and graph indexes are
    // the same.
    for (int i = 0; i < r.DataCount(); ++i) {
        g.setValueX(i, r.DateTimes(i));
        for (int c = 0; c < kChannels; ++c)
            g.setValueY(c, i, load.channel(c).point(r.Value(c, i)));
    }
    // The mark needs at least one sample after it: 361 samples, numbered 0 to 360, get none, while
    // 362 do.
    if (r.DataCount() > kAlarmSample + 1) {
        g.setEventFlag(kCommonEvents, kAlarmSample, QStringLiteral("Alarm"));
        g.setEventVisible(kCommonEvents, true);
    }
    load.finish(r.DataCount());
}

}  // namespace

void LoadTrendPrintGraph(frmPrint &print)
{
    if (print.DataType == frmPrint::IntervalTrend)
        LoadInterval(print, frmPrint::Required(print.IntervalData));
    else
        LoadAlarm(print, frmPrint::Required(print.AlarmData));
}
