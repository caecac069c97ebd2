/*
 * Turns the log selected in the data viewer into delimited text by picking the exporter for its
 * kind. AttachLogTextExport gives the viewer a callback that gathers the selection, the grids and
 * the global settings into a LogTextSource and calls ExportLogText. This first loads the record's
 * whole texts, then runs the exporter inside MakeExportText, which turns exceptions into a false
 * result with a reason.
 */
#include "viewer/export/LogTextExport.h"

#include <QCheckBox>

#include <new>
#include <stdexcept>

#include "browser/BrowseDatasType.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/WholeLogTexts.h"
#include "logs/history/clsHistory.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "viewer/DataViewer.h"
#include "viewer/export/DataSampleText.h"
#include "viewer/export/EventSampleExport.h"
#include "viewer/export/HistorySampleExport.h"
#include "viewer/export/SnapshotSampleExport.h"
#include "viewer/export/TrendSampleExport.h"

namespace {
// The save dialog's filter that gives each unit a cell of its own, and those after it.
constexpr int kUnitFilter = 3;

// The record the kind's export writes from, nullptr for the kinds whose export reads the database.
LogRecord *exportedRecord(BrowseDatasType &sel)
{
    // Has to list each kind whose exporter in ExportLogText takes a record; one left out here
    // would be written with its texts still cut.
    switch (sel.Types) {
    case clsInterval::IntervalTypes:
    case clsInterval::BarHoleTypes: return &sel.Interval();
    case clsAlarm::AlarmTypes: return &sel.Alarm();
    case clsHistory::CalibrationTypes:
    case clsHistory::BumpTypes: return &sel.History();
    case clsSnapShot::NormalTypes: return &sel.Snap();
    case clsSnapShot::BenzeneTypes: return &sel.Benzene();
    case clsLeak::LeakTypes: return &sel.Leak();
    default: return nullptr;
    }
}
}  // namespace

bool MakeExportText(const std::function<void()> &make, QString *error)
{
    // bad_alloc is itself a std::exception, so it has to be caught first to get its own message.
    // Anything thrown that does not derive from std::exception passes through to the caller.
    try {
        make();
        return true;
    } catch (const std::bad_alloc &) {
        if (error)
            *error = GetResText(30980);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

bool ExportLogText(const LogTextSource &source, DataSampleText &out, QString *error)
{
    BrowseDatasType &sel = source.selection;
    // the file holds the stored texts whole, where the windows show them cut
    const WholeLogTexts whole(exportedRecord(sel), error);
    // A failed load stops here, before anything is written. The object stays in scope until the
    // function returns and so spans the whole making of the text.
    if (!whole.loaded())
        return false;
    // Carries an exporter's own failure out of the callable, which returns nothing. When a
    // database read fails, MakeExportText still gives true and made is false; it stands first in
    // the && so that made is read after the callable has run.
    bool made = true;
    return MakeExportText(
               [&] {
                   switch (sel.Types) {
                   case clsInterval::IntervalTypes:
                   case clsInterval::BarHoleTypes:
                       ExportIntervalTrend(sel.Interval(), sel.Types == clsInterval::BarHoleTypes, source.debug, out);
                       break;
                   case clsAlarm::AlarmTypes: ExportAlarmTrend(sel.Alarm(), out); break;
                   case clsHistory::CalibrationTypes:
                   case clsHistory::BumpTypes:
                       ExportHistory(sel.History(), sel.Types == clsHistory::BumpTypes, out);
                       break;
                   case 5:
                   case 6:
                   case 7:
                   case 8: made = ExportStoredEvents(sel.Types, sel, source.databasePath, out, error); break;
                   case 14:
                       made = ExportSettingChanges(sel, source.databasePath, source.summary, source.table, out, error);
                       break;
                   case clsSnapShot::NormalTypes: ExportNormalSnapShot(sel.Snap(), out); break;
                   case clsSnapShot::BenzeneTypes: ExportBenzeneSelect(sel.Benzene(), out); break;
                   case clsLeak::LeakTypes: ExportLeakCheck(sel.Leak(), out); break;
                   default: break;
                   }
               },
               error)
           && made;
}

void AttachLogTextExport(DataViewer *viewer)
{
    // The viewer is the context object, so the connection ends with it.
    QObject::connect(viewer->window()->chkRawData, &QCheckBox::toggled, viewer, [](bool on) { gExportRawData = on; });
    // Window, selection and filter are fetched at each call, so an export follows the state of
    // that moment. text must point to a string; it is set only when the log was read.
    viewer->ExportLogText = [viewer](const QString &separator, const SampleLineSink &file, QString *text,
                                     QString *error) {
        frmMain *w = viewer->window();
        BrowseDatasType &sel = viewer->BrowseSelection();
        DataSampleText out(separator, viewer->ExportFilterIndex >= kUnitFilter, file);
        const LogTextSource source{sel, *w->vfgSummary, *w->vfgBrowse, gDatabasePath, gShowDebugControls};
        if (!ExportLogText(source, out, error))
            return false;
        *text = out.takeText();
        // Making the text can succeed while handing its lines on does not, so the last word is
        // with out.
        return out.written();
    };
}
