// The page's view controls: table or graph, the graph's channels, event marks, cursor, zoom and IR
// range, and the interval table's Event Only and Condensed boxes.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "browser/BrowseDatasType.h"
#include "core/Globals.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "viewer/DataViewer.h"
#include "viewer/TrendGraphLoad.h"
#include "viewer/WaitCursor.h"

namespace {
constexpr int EventBox = 6;
constexpr int CursorBox = 7;
}  // namespace

void DataViewer::optBrowse_Click()
{
    // Qt reports a click on the option already chosen too: that is no switch.
    if (w->optBrowse[0]->isChecked() == TableShown)
        return;
    WaitCursor wait;
    QString error;
    bool ok = true;
    bool drawn = false;
    if (w->optBrowse[0]->isChecked()) {
        if (!ViewSwitched) {
            ok = ShowDetailView(&error);
            ViewSwitched = true;
        }
    } else {
        BrowseDatasType &sel = BrowseSelection();
        const LogRecord *record = nullptr;
        if (sel.Types == clsInterval::IntervalTypes)
            record = &sel.Interval();
        else if (sel.Types == clsAlarm::AlarmTypes)
            record = &sel.Alarm();
        if (record && !ViewSwitched) {
            // The page is laid out first: the load draws the graph once, at the size it is shown.
            w->Form_Resize();
            ok = loadGraph(false, &error);
            drawn = ok;
            ViewSwitched = true;
        } else if (record) {
            // Every enabled channel is shown again, whatever the user hid.
            for (int c = 0; c < 6; ++c) {
                const bool enabled = record->channel(c).Enable;
                QCheckBox *box = w->chkBrowse[size_t(c)];
                box->setChecked(enabled);
                box->setVisible(enabled);
                w->tsmGraph->setSampleVisible(c, enabled);
                chkBrowse_Click(c);
            }
            w->chkBrowse[EventBox]->show();
            w->chkBrowse[CursorBox]->show();
        }
    }
    if (!ok) {
        emptyPage();
        reportFailure(error);
    }
    TableShown = w->optBrowse[0]->isChecked();
    w->Form_Resize();
    if (drawn)
        w->tsmGraph->setFocus();
    else if (ok)
        redrawGraph();
}

void DataViewer::chkBrowse_Click(int Index)
{
    ApplyGraphBox(*w->tsmGraph, w->chkBrowse, Index);
    redrawGraph();
}

void DataViewer::chkEvent_Click()
{
    QString error;
    if (!ShowDetailView(&error)) {
        emptyPage();
        reportFailure(error);
        return;
    }
    w->chkOutline->setEnabled(!w->chkEvent->isChecked());
}

void DataViewer::chkOutline_Click()
{
    gCondensedView = w->chkOutline->isChecked();
    QString error;
    if (!OpenDataView(&error) && !error.isEmpty())
        reportFailure(error);
    w->Form_Resize();
}

void DataViewer::cmbBrowse_Click()
{
    QString error;
    if (!ApplyGraphZoom(*w->tsmGraph, w->cmbBrowse->currentText(), &error)) {
        reportFailure(error);
        return;
    }
    redrawGraph();
}

void DataViewer::optIr_Click(int Index)
{
    if (IrRangeUpdating)
        return;
    IrRangeCode = Index == 0 ? IrLel : IrVol;
    QString error;
    if (!loadGraph(true, &error)) {
        reportFailure(error);
        return;
    }
    w->tsmGraph->setFocus();  // the load drew the graph
}
