// The refresh of the page's summary sheet and table.
#include <QRadioButton>

#include "browser/BrowseDatasType.h"
#include "logs/events/clsAlarmEvent.h"
#include "logs/events/clsPowerEvent.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/events/clsTroubleEvent.h"
#include "logs/history/clsHistory.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "viewer/AlarmTrendSummary.h"
#include "viewer/DataViewer.h"
#include "viewer/IntervalSummary.h"
#include "viewer/SummaryBlocks.h"
#include "viewer/WaitCursor.h"

namespace {
// The kinds for which ShowDetailView runs the table filler. For other kinds the table keeps what
// it held.
bool hasTable(qint32 types)
{
    switch (types) {
    case 1: case 2: case 3: case 10: case 5: case 6: case 7: case 14: case 11: case 16: case 8: case 13:
        return true;
    default:
        return false;
    }
}
}  // namespace

// True when the page counts as text. A bar-hole log does so even with the other view chosen, and
// exportToFile then writes its text instead of a graph picture.
bool DataViewer::TextView() const
{
    return w->optBrowse[0]->isChecked() || BrowseSelection().Types == clsInterval::BarHoleTypes;
}

// Refreshes the summary sheet first, then the table. It returns false only when the filler fails,
// and by then the sheet already shows the new selection.
bool DataViewer::ShowDetailView(QString *error)
{
    WaitCursor wait;
    BrowseDatasType &sel = BrowseSelection();
    QmGrid *summary = w->vfgSummary;
    switch (sel.Types) {
    case clsInterval::IntervalTypes:
    case clsInterval::BarHoleTypes:
        ShowIntervalTrendSummary(summary, sel.Interval(), sel.Types == clsInterval::BarHoleTypes);
        break;
    case clsAlarm::AlarmTypes: ShowAlarmTrendSummary(summary, sel.Alarm()); break;
    case 3:
    case 10: ShowIdentityBlock(summary, sel.History()); break;
    case 5: ShowIdentityBlock(summary, sel.AlarmEvent()); break;
    case 6: ShowIdentityBlock(summary, sel.Trouble()); break;
    case 7: ShowIdentityBlock(summary, sel.Power()); break;
    case 14: ShowIdentityBlock(summary, sel.Setting()); break;
    case 11: ShowSnapshotBlock(summary, sel.Snap()); break;
    case 16: ShowSnapshotBlock(summary, sel.Benzene()); break;
    case 13: ShowSnapshotBlock(summary, sel.Leak()); break;
    case 8: break;  // the sensor history's table fills the sheet itself
    default: ShowNoSummary(summary); break;
    }

    // The gas event tables hide column 2 and the calibration table 8 and 9. Showing them again
    // must come before the fill, because the filler hides its own columns anew.
    QmGrid *table = w->vfgBrowse;
    // Columns an earlier table hid.
    for (int c : {2, 8, 9})
        table->setColHidden(c, false);
    // The guard lives until the function returns, so it spans the fill, the clear and the early
    // return.
    QmGridRedrawOff redrawOff(table);
    // The tests run left to right, so an unset FillDataTable is not called and counts as success.
    if (w->optBrowse[0]->isChecked() && hasTable(sel.Types) && w->FillDataTable && !w->FillDataTable(error))
        return false;
    // This comes after the fill, so a bar-hole log ends with a cleared table whether or not the
    // filler ran.
    if (sel.Types == clsInterval::BarHoleTypes)
        table->clear();
    return true;
}
