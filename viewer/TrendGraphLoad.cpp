#include "viewer/TrendGraphLoad.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <stdexcept>

#include "browser/BrowseDatasType.h"
#include "core/GasTitle.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ShownText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/TrendChangePoints.h"
#include "logs/trend/TrendPlotValue.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "viewer/DataViewer.h"
#include "viewer/TrendSeries.h"

namespace {

constexpr int kChannels = 6;
constexpr int kMarkedChannels = 5;  // the temperature channel gets no event marks
constexpr float kGap = TrendPlot::Gap;
constexpr int kMaxMarks = 2049;     // marks the graph holds per series
constexpr int kAlarmSample = 360;
constexpr qint16 kIrLel = DataViewer::IrLel;
constexpr qint16 kIrVol = DataViewer::IrVol;

enum class ChannelKind { Plain, DualRange, Ir };

ChannelKind kindOf(const LogChannel &c)
{
    if (TrendPlot::DualUnit(c))
        return ChannelKind::Ir;
    return c.Factor == -101.0f ? ChannelKind::Plain : ChannelKind::DualRange;
}

void setTextColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(role, colour);
    w->setPalette(palette);
}

// A channel's colour chosen anew: its series and its box take it, and a graph that holds the series
// is drawn again, shown or not.
void setChannelColour(uclTsmGraph &graph, QCheckBox *box, int channel, const QColor &colour)
{
    graph.setValueColor(channel, colour);
    setTextColour(box, QPalette::WindowText, colour);
    graph.Refresh();
}

class GraphLoad {
public:
    GraphLoad(const TrendGraphView &view, BrowseDatasType &selection, bool keep)
        : v(view), sel(selection), g(view.graph), m_keep(keep)
    {
    }

    void run()
    {
        if (!m_keep)
            v.irRangeCode = kIrLel;
        v.fraIr->hide();
        v.fraIr->setProperty("Tag", QStringLiteral("False"));
        g.Clear();
        g.setCursorVisible(v.chkBrowse[7]->isChecked());
        QFont bold = g.font();
        bold.setBold(true);
        g.setFont(bold);
        if (sel.Types == clsInterval::IntervalTypes)
            interval(sel.Interval());
        else if (sel.Types == clsAlarm::AlarmTypes)
            alarm(sel.Alarm());
        zoomAndRange();
    }

private:
    bool eventsShown() const { return v.chkBrowse[6]->isChecked(); }

    void series(const LogRecord &record, int kindCaption)
    {
        for (int c = 0; c < kChannels; ++c) {
            const LogChannel &ch = record.channel(c);
            const QColor colour = QmGrid::vbColor(gGraphColors[size_t(c)]);
            QCheckBox *box = v.chkBrowse[size_t(c)];
            setTextColour(box, QPalette::WindowText, colour);
            const QString title = caption(record, c);
            box->setText(ShownText(title));
            box->setToolTip(ShownToolTip(title));
            addSeries(ch, c, colour);
            g.setEventVisible(c, eventsShown());
        }
        g.setTitleTop(GetResText(5602, {record.header().Names}) + QStringLiteral(" - ") + GetResText(kindCaption));
        g.setFormatX(QStringLiteral("hh:nn:ss"));
    }

    // A channel's box names the range it is drawn in: a dual-unit channel drawn in its low range
    // is not titled by its main range's full scale and unit.
    QString caption(const LogRecord &record, int c) const
    {
        const LogChannel &ch = record.channel(c);
        if (TrendPlot::DualUnit(ch) && irUnit(ch) == TrendPlot::Unit::Low)
            return GasTitleOf(ch.Name, ch.Full_l, ch.Point_l, ch.Unit_l);
        return GasTitleOf(record, c, true);
    }

    // The unit a channel is drawn in by the range code; none: its own unit. A dual-unit channel
    // always follows the code, so that no reading is drawn under the other range's unit and scale.
    std::optional<TrendPlot::Unit> irUnit(const LogChannel &ch) const
    {
        if (!v.irRanges && !TrendPlot::DualUnit(ch))
            return std::nullopt;
        return v.irRangeCode == kIrLel ? TrendPlot::Unit::Low : TrendPlot::Unit::Main;
    }

    void addSeries(const LogChannel &ch, int c, const QColor &colour)
    {
        switch (v.irRanges ? kindOf(ch) : ChannelKind::Plain) {
        case ChannelKind::Ir:
            setTextColour(v.lblIrCh[size_t(c)], QPalette::Window, colour);
            v.lblIrCh[size_t(c)]->setAutoFillBackground(true);
            v.fraIr->show();
            v.fraIr->setProperty("Tag", QStringLiteral("True"));
            break;
        case ChannelKind::DualRange:
            setTextColour(v.lblIrCh[size_t(c)], QPalette::Window, QApplication::palette().color(QPalette::Button));
            break;
        case ChannelKind::Plain: break;
        }
        TrendSeries::AddChannel(g, ch, colour, irUnit(ch));
    }

    // The plotted value of a reading of one channel.
    float plot(float value, const LogChannel &ch) const
    {
        return TrendSeries::Drawn(value, ch, irUnit(ch)).value_or(kGap);
    }

    // The main range when a dual-unit channel in use read above its main full scale right after the
    // alarm. A full scale, factor or reading not stored decides nothing.
    void chooseIrRange(const clsAlarm &r)
    {
        for (int c = 0; c < kChannels; ++c) {
            const LogChannel &ch = r.channel(c);
            const float after = r.Value(c, kAlarmSample + 1);
            if (ch.Enable && TrendPlot::DualUnit(ch) && ch.Full != float(ValueCode::NoValue) && after > -101
                && after > ch.Full) {
                v.irRangeCode = kIrVol;
                return;
            }
        }
    }

    void bottomTitle(const VbDate &first, const VbDate &last)
    {
        g.setTitleBottom(GetResText(5603, {FormatMediumDateTime(first), FormatMediumDateTime(last)}));
    }

    // An interval trend by its change points: a run of equal readings is drawn by its ends.
    void interval(clsInterval &r)
    {
        series(r, 5624);
        bottomTitle(r.DateTimes(0), r.DateTimes(r.DataCount() - 1));
        int n = 0;
        ForEachChangePoint(r, [&](qint32 k) {
            g.setValueX(n, r.DateTimes(k));
            for (int c = 0; c < kChannels; ++c) {
                const LogChannel &ch = r.channel(c);
                g.setValueY(c, n, ch.Enable ? plot(r.Reading(c, k), ch) : kGap);
            }
            ++n;
        });
        for (int c = 0; c < kMarkedChannels; ++c) {
            int m = 0;
            for (qint32 k = 0; k < r.EventCount() && m < kMaxMarks; ++k) {
                const double e = r.GasEvent(c, k).toDouble();
                if (e >= -101 || e == kIrLel || e == kIrVol || !r.EventTimeStored(k))
                    continue;  // no event, the IR channel's display unit, or no time to place it at
                g.setEventX(c, m, r.EventDateTimes(k));
                g.setEventFlag(c, m, ReadingToText(float(e), r.channel(c).Point));
                ++m;
            }
            g.setEventCount(c, qint16(m));
        }
        g.setSampleCount(n);
        channelBoxes(r);
    }

    // An alarm trend: every sample of every channel, and the alarm moment marked.
    void alarm(clsAlarm &r)
    {
        if (v.irRanges && !m_keep)
            chooseIrRange(r);
        series(r, 5625);
        bottomTitle(r.DateTimes(0), r.DateTimes(r.DataCount() - 1));
        for (int s = 0; s < r.DataCount(); ++s) {
            g.setValueX(s, r.DateTimes(s));
            for (int c = 0; c < kChannels; ++c)
                g.setValueY(c, s, plot(r.Value(c, s), r.channel(c)));
        }
        g.setSampleCount(r.DataCount());
        channelBoxes(r);
        if (r.DataCount() > kAlarmSample + 1) {
            g.setEventFlag(DataViewer::CommonEvents, kAlarmSample, QStringLiteral("Alarm"));
            g.setEventVisible(DataViewer::CommonEvents, eventsShown());
        }
    }

    // A fresh load shows the channels in use; a rebuild keeps what the user chose.
    void channelBoxes(const LogRecord &r)
    {
        for (int c = 0; c < kChannels; ++c) {
            QCheckBox *box = v.chkBrowse[size_t(c)];
            if (!m_keep) {
                box->setChecked(r.channel(c).Enable);
                box->setVisible(r.channel(c).Enable);
            }
            g.setSampleVisible(c, box->isChecked());
        }
        if (v.graphOption->isChecked()) {
            v.chkBrowse[6]->show();
            v.chkBrowse[7]->show();
        }
    }

    void zoomAndRange()
    {
        v.cmbBrowse->clear();
        v.cmbBrowse->addItem(QStringLiteral("1"));
        for (int factor : {3, 5, 10, 20, 30, 50})
            if (g.SampleCount() > factor * 10)
                v.cmbBrowse->addItem(QString::number(factor));
        v.cmbBrowse->setCurrentIndex(0);
        if (v.zoomChosen)
            v.zoomChosen();
        g.ShowWhole();
        v.irRangeUpdating = true;
        v.optIr[v.irRangeCode == kIrLel ? 0 : 1]->setChecked(true);
        v.irRangeUpdating = false;
    }

    const TrendGraphView &v;
    BrowseDatasType &sel;
    uclTsmGraph &g;
    bool m_keep;
};

}  // namespace

bool LoadTrendGraph(const TrendGraphView &view, BrowseDatasType &selection, bool keep, QString *error)
{
    try {
        GraphLoad(view, selection, keep).run();
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

void ApplyGraphBox(uclTsmGraph &graph, const std::array<QCheckBox *, 8> &chkBrowse, int index)
{
    constexpr int eventBox = 6;
    const bool ticked = chkBrowse[size_t(index)]->isChecked();
    if (index < eventBox) {
        graph.setSampleVisible(index, ticked);
        graph.setEventVisible(index, ticked && chkBrowse[eventBox]->isChecked());
    } else if (index == eventBox) {
        for (int s = 0; s < graph.SampleDataCount(); ++s)
            graph.setEventVisible(s, ticked);
        graph.setEventVisible(DataViewer::CommonEvents, ticked);
    } else {
        graph.setCursorVisible(ticked);
    }
}

bool ApplyGraphZoom(uclTsmGraph &graph, const QString &factor, QString *error)
{
    bool ok = false;
    const int zoom = factor.toInt(&ok);
    if (!ok)
        return true;
    try {
        graph.setZoom(qint16(zoom));
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

void AttachTrendGraph(DataViewer *viewer)
{
    frmMain &window = *viewer->window();
    window.SetGraphColor = [&window](int channel, const QColor &colour) {
        setChannelColour(*window.tsmGraph, window.chkBrowse[size_t(channel)], channel, colour);
    };
    viewer->LoadTrendGraph = [viewer](bool keep, QString *error) {
        frmMain &w = *viewer->window();
        const TrendGraphView view{*w.tsmGraph,  w.chkBrowse,        w.cmbBrowse,
                                  w.fraIr,      w.optIr,            w.lblIrCh,
                                  w.optBrowse[1], viewer->IrRangeCode, viewer->IrRangeUpdating,
                                  [viewer] { viewer->cmbBrowse_Click(); }};
        return LoadTrendGraph(view, viewer->BrowseSelection(), keep, error);
    };
}
