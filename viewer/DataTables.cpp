/*
 * Chooses the function that builds a data table from the selection's Types, runs it and turns its
 * failure into an empty table with a reason. The window's hook wraps this: it gathers the context
 * from the window and the browser at each call, holds back drawing during the fill and shows the
 * notes afterwards.
 */
#include "viewer/DataTables.h"

#include <QCheckBox>

#include <exception>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "viewer/DataTableContext.h"
#include "viewer/EventTables.h"
#include "viewer/HistoryTables.h"
#include "viewer/SensorHistoryTable.h"
#include "viewer/SnapshotTables.h"
#include "viewer/TrendTables.h"

namespace {
using TableFiller = bool (*)(const DataTableContext &, QString *);

TableFiller fillerOf(qint32 types)
{
    switch (types) {
    case 1: return FillIntervalTable;
    case 2: return FillAlarmTable;
    case 3: return FillCalibrationTable;
    case 10: return FillBumpTable;
    case 5: return FillAlarmEventTable;
    case 6: return FillTroubleEventTable;
    case 7: return FillPowerEventTable;
    case 14: return FillSettingChangeTable;
    case 11: return FillSnapShotTable;
    case 16: return FillBenzeneTable;
    case 8: return FillSensorHistoryTable;
    case 13: return FillLeakTable;
    default: return nullptr;
    }
}
}  // namespace

bool FillDataTableOf(const DataTableContext &ctx, QString *error)
{
    // A kind without a table counts as success, so the caller goes on and the grid keeps what it
    // had.
    const TableFiller fill = fillerOf(ctx.selection.Types);
    if (!fill)
        return true;
    bool ok = false;
    QString reason;
    try {
        ok = fill(ctx, &reason);
    } catch (const std::exception &e) {
        // A record member asked for an index its log does not have.
        reason = GetResText(30004, {QString::fromUtf8(e.what())});
        ok = false;
    }
    if (!ok) {
        // Rows written before the failure go too; the summary sheet is not touched here.
        ctx.table.clear();
        ctx.table.setRows(0);
        if (error)
            *error = reason;
    }
    return ok;
}

void AttachDataTables(frmMain *window, LogBrowser *browser)
{
    // The hook keeps both pointers, so window and browser must exist whenever it is called.
    window->FillDataTable = [window, browser](QString *error) {
        QmGrid &table = *window->vfgBrowse;
        // The former state is put back rather than plain true, so a caller that had switched
        // drawing off keeps it off.
        const bool redraw = table.redraw();
        table.setRedraw(false);
        QStringList notes;
        const DataTableContext ctx{table, *window->vfgSummary, browser->BrowseSelection(),
                                   window->chkEvent->isChecked(), gDatabasePath, &notes};
        const bool ok = FillDataTableOf(ctx, error);
        table.setRedraw(redraw);
        // The message waits until drawing is restored, so the finished table stands behind it;
        // after a failure the notes are dropped and only the reason goes back.
        if (ok && !notes.isEmpty())
            Dialogs::message(notes.join(u'\n'), int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), window);
        return ok;
    };
}
