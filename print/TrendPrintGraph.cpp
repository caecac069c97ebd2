#include "print/TrendPrintGraph.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/TrendChangePoints.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmGrid.h"
#include "print/frmPrint.h"

namespace {

constexpr int kChannels = 6;
constexpr int kMarkedChannels = 5;  // the temperature channel gets no event marks
constexpr float kGap = -0.01f;
constexpr int kCommonEvents = 1000;
constexpr int kAlarmSample = 360;
constexpr qint16 kLel = -173;
constexpr qint16 kVol = -175;

bool DualRange(const LogChannel &c) { return c.Factor != -101 && c.Unit != c.Unit_l; }

// How one channel is drawn in the unit the print asks for.
class PrintChannel {
public:
    PrintChannel(const LogChannel &channel, qint16 unitIR) : c(channel), m_low(unitIR == kLel) {}

    // The value drawn for a reading: at most the full scale in use, rounded to the decimals it is
    // shown with; no data and every status code are a gap. No data is tested first: a channel not in
    // use has a full scale of -101, which its -101 readings would otherwise reach.
    float point(float v) const
    {
        if (v <= -101)
            return kGap;
        float limit = c.Full;
        if (DualRange(c)) {
            if (m_low) {
                limit = c.Full_l;
            } else {
                v = volStep(v / c.Factor);
            }
        }
        if (v >= limit)
            return limit;
        int decimals = c.Point;
        if (DualRange(c))
            decimals = m_low ? c.Point_l : c.Point;
        else if (v < c.Full_l)
            decimals = c.Point_l;
        return ParseSingle(ReadingToText(v, decimals));
    }

    void addSeries(uclTsmGraph &g, const QColor &colour) const
    {
        if (DualRange(c) && m_low)
            g.AddSample(c.Name, colour, c.Unit_l, DecimalsFormat(c.Point_l), c.Full_l, QString(), 0);
        else if (DualRange(c))
            g.AddSample(c.Name, colour, c.Unit, DecimalsFormat(c.Point), c.Full, QString(), 0);
        else if (c.Factor != -101)
            g.AddSample(c.Name, colour, c.Unit, DecimalsFormat(c.Point), c.Full, DecimalsFormat(c.Point_l), c.Full_l);
        else
            g.AddSample(c.Name, colour, c.Unit, DecimalsFormat(c.Point), 0, QString(), 0);
    }

private:
    // A vol% reading on the channel's step grid (halves to even); the steps must fit 16 bits.
    float volStep(float v) const
    {
        if (c.Desit == 0)
            throw std::domain_error("a channel has no vol% step");
        const double steps = std::nearbyint(double(v) / c.Desit);
        if (!(steps >= std::numeric_limits<qint16>::min() && steps <= std::numeric_limits<qint16>::max()))
            throw std::overflow_error("a vol% reading is out of range");
        return c.Desit * float(steps);
    }

    const LogChannel &c;
    bool m_low;
};

class PrintGraphLoad {
public:
    PrintGraphLoad(frmPrint &print, const LogRecord &record)
        : g(*print.tsmPrint), r(record), m_unitIR(print.UnitIR)
    {
    }

    void prepare(int kindCaption, const VbDate &first, const VbDate &last)
    {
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

    PrintChannel channel(int c) const { return PrintChannel(r.channel(c), m_unitIR); }

    void finish(qint32 points)
    {
        g.setSampleCount(qint16(points));
        g.ShowWhole();
    }

    uclTsmGraph &g;

private:
    const LogRecord &r;
    qint16 m_unitIR;
};

void LoadInterval(frmPrint &print, const clsInterval &r)
{
    PrintGraphLoad load(print, r);
    uclTsmGraph &g = load.g;
    load.prepare(5624, r.DateTimes(0), r.DateTimes(r.DataCount() - 1));
    qint32 n = 0;
    ForEachChangePoint(r, uclTsmGraph::MaxSamples() + 1, [&](qint32 i) {
        g.setValueX(n, r.DateTimes(i));
        for (int c = 0; c < kChannels; ++c)
            if (r.channel(c).Enable)
                g.setValueY(c, n, load.channel(c).point(float(r.GasValue(c, i).toDouble())));
        ++n;
    });
    for (int c = 0; c < kMarkedChannels; ++c) {
        int e = 0;
        for (qint32 k = 0; k < r.EventCount() && e < uclTsmGraph::MaxEvents(); ++k) {
            const double code = r.GasEvent(c, k).toDouble();
            if (code >= -101 || code == kLel || code == kVol)
                continue;  // no event, or the display unit of a dual-range channel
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
    for (int i = 0; i < r.DataCount(); ++i) {
        g.setValueX(i, r.DateTimes(i));
        for (int c = 0; c < kChannels; ++c)
            g.setValueY(c, i, load.channel(c).point(r.Value(c, i)));
    }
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
