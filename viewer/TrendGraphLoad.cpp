#include "viewer/TrendGraphLoad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <array>
#include <stdexcept>

#include "browser/BrowseDatasType.h"
#include "core/GasFormat.h"
#include "core/GasTitle.h"
#include "core/Globals.h"
#include "core/GeneralDate.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "viewer/DataViewer.h"

namespace {

constexpr int kChannels = 6;
constexpr int kMarkedChannels = 5;  // the temperature channel gets no event marks
constexpr float kGap = -0.01f;      // the graph draws no value there
constexpr int kMaxMarks = 2049;     // marks the graph holds per series
constexpr int kAlarmSample = 360;

// A reading as drawn: at most the full scale, rounded to the decimals it is shown with; a value code
// is a gap.
float plotted(float v, const LogChannel &c)
{
    if (v >= c.Full)
        return c.Full;
    if (v > -101)
        return ParseSingle(ReadingToText(v, c.Point));
    return kGap;
}

// "Medium Date" and the time, as the bottom title gives the first and the last sample.
QString titleTime(const VbDate &d)
{
    const QDateTime t = d.toDateTime();
    return FormatMediumDate(t.date()) + t.toString(QStringLiteral(" hh:mm:ss"));
}

class GraphLoad {
public:
    GraphLoad(DataViewer &viewer, bool keep) : v(viewer), w(*viewer.window()), g(*w.tsmGraph), m_keep(keep) {}

    void run()
    {
        if (!m_keep)
            v.IrRangeCode = DataViewer::IrLel;
        w.fraIr->hide();
        w.fraIr->setProperty("Tag", QStringLiteral("False"));
        g.Clear();
        g.setCursorVisible(w.chkBrowse[7]->isChecked());
        QFont bold = g.font();
        bold.setBold(true);
        g.setFont(bold);
        BrowseDatasType &sel = v.BrowseSelection();
        if (sel.Types == clsInterval::IntervalTypes)
            interval(sel.Interval());
        else if (sel.Types == clsAlarm::AlarmTypes)
            alarm(sel.Alarm());
        zoomAndRange();
    }

private:
    void series(const LogRecord &record, int kindCaption)
    {
        for (int c = 0; c < kChannels; ++c) {
            const LogChannel &ch = record.channel(c);
            QCheckBox *box = w.chkBrowse[size_t(c)];
            QPalette palette = box->palette();
            palette.setColor(QPalette::WindowText, QmGrid::vbColor(gGraphColors[size_t(c)]));
            box->setPalette(palette);
            box->setText(GasTitleOf(record, c, true));
            g.AddSample(ch.Name, QmGrid::vbColor(gGraphColors[size_t(c)]), ch.Unit, DecimalsFormat(ch.Point), 0,
                        QString(), 0);
            g.setEventVisible(c, w.chkBrowse[6]->isChecked());
        }
        g.setTitleTop(GetResText(5602, {record.header().Names}) + QStringLiteral(" - ") + GetResText(kindCaption));
        g.setFormatX(QStringLiteral("hh:nn:ss"));
    }

    void bottomTitle(const VbDate &first, const VbDate &last)
    {
        g.setTitleBottom(GetResText(5603, {titleTime(first), titleTime(last)}));
    }

    // An interval trend by its change points: a run of equal readings is drawn by its ends.
    void interval(clsInterval &r)
    {
        series(r, 5624);
        bottomTitle(r.DateTimes(0), r.DateTimes(r.DataCount() - 1));
        const auto reading = [&r](int c, qint32 k) { return float(r.GasValue(c, k).toDouble()); };
        std::array<float, kChannels> previous;
        previous.fill(-99.0f);
        const auto changed = [&](qint32 k) {
            for (int c = 0; c < kChannels; ++c)
                if (reading(c, k) != previous[size_t(c)])
                    return true;
            return false;
        };
        int n = 0;
        r.setGetOrder(0);
        for (qint32 o = r.getOrder(); o != 0 && n <= uclTsmGraph::MaxSamples(); o = r.getOrder()) {
            if (o < 0)
                continue;
            const qint32 k = o - 1;
            if (k != 0 && k != r.DataCount() - 1 && !changed(k) && !changed(k + 1))
                continue;
            g.setValueX(n, r.DateTimes(k));
            for (int c = 0; c < kChannels; ++c) {
                const LogChannel &ch = r.channel(c);
                g.setValueY(c, n, ch.Enable ? plotted(reading(c, k), ch) : kGap);
                previous[size_t(c)] = reading(c, k);
            }
            ++n;
        }
        for (int c = 0; c < kMarkedChannels; ++c) {
            int m = 0;
            for (qint32 k = 0; k < r.EventCount() && m < kMaxMarks; ++k) {
                const double e = r.GasEvent(c, k).toDouble();
                if (e >= -101 || e == DataViewer::IrLel || e == DataViewer::IrVol)
                    continue;  // no event, or the IR channel's display unit
                g.setEventX(c, m, r.EventDateTimes(k));
                g.setEventFlag(c, m, ReadingToText(float(e), r.channel(c).Point));
                ++m;
            }
            g.setEventCount(c, qint16(m));
        }
        g.setSampleCount(qint16(n));
        channelBoxes(r);
    }

    // An alarm trend: every sample of every channel, and the alarm moment marked.
    void alarm(clsAlarm &r)
    {
        series(r, 5625);
        bottomTitle(r.DateTimes(0), r.DateTimes(r.DataCount() - 1));
        for (int s = 0; s < r.DataCount(); ++s) {
            g.setValueX(s, r.DateTimes(s));
            for (int c = 0; c < kChannels; ++c)
                g.setValueY(c, s, plotted(r.Value(c, s), r.channel(c)));
        }
        g.setSampleCount(qint16(r.DataCount()));
        channelBoxes(r);
        if (r.DataCount() > kAlarmSample + 1) {
            g.setEventFlag(DataViewer::CommonEvents, kAlarmSample, QStringLiteral("Alarm"));
            g.setEventVisible(DataViewer::CommonEvents, w.chkBrowse[6]->isChecked());
        }
    }

    // A fresh load shows the channels in use; a rebuild keeps what the user chose.
    void channelBoxes(const LogRecord &r)
    {
        for (int c = 0; c < kChannels; ++c) {
            QCheckBox *box = w.chkBrowse[size_t(c)];
            if (!m_keep) {
                box->setChecked(r.channel(c).Enable);
                box->setVisible(r.channel(c).Enable);
            }
            g.setSampleVisible(c, box->isChecked());
        }
        if (w.optBrowse[1]->isChecked()) {
            w.chkBrowse[6]->show();
            w.chkBrowse[7]->show();
        }
    }

    void zoomAndRange()
    {
        w.cmbBrowse->clear();
        w.cmbBrowse->addItem(QStringLiteral("1"));
        for (int factor : {3, 5, 10, 20, 30, 50})
            if (g.SampleCount() > factor * 10)
                w.cmbBrowse->addItem(QString::number(factor));
        w.cmbBrowse->setCurrentIndex(0);
        v.cmbBrowse_Click();
        g.setZoom(1);
        g.setMinX(0);
        g.setMaxX(0);
        g.setMinY(0);
        g.setMaxY(0);
        g.Refresh();
        v.IrRangeUpdating = true;
        w.optIr[v.IrRangeCode == DataViewer::IrLel ? 0 : 1]->setChecked(true);
        v.IrRangeUpdating = false;
    }

    DataViewer &v;
    frmMain &w;
    uclTsmGraph &g;
    bool m_keep;
};

}  // namespace

void AttachTrendGraph(DataViewer *viewer)
{
    viewer->LoadTrendGraph = [viewer](bool keep, QString *error) {
        try {
            GraphLoad(*viewer, keep).run();
            return true;
        } catch (const std::exception &e) {
            if (error)
                *error = QString::fromLocal8Bit(e.what());
            return false;
        }
    };
}
