// Each subsystem that works on the main window's pages sets its hooks here, one call per subsystem.
#include "browser/LogBrowser.h"
#include "browser/LogDeletion.h"
#include "browser/LogPreview.h"
#include "browser/LogSummaries.h"
#include "download/DownloadWorkflow.h"
#include "instrument/ui/OptionPage.h"
#include "mainwindow/frmMain.h"
#include "print/CertificateIssue.h"
#include "print/LatestListPrinting.h"
#include "print/LogPrinting.h"
#include "viewer/DataTables.h"
#include "viewer/DataViewer.h"
#include "viewer/TrendGraphLoad.h"
#include "viewer/TrendSearch.h"
#include "viewer/export/LogTextExport.h"
#include "viewer/latestlists/HistoryPage.h"
#include "viewer/timesummary/TimeSummaryPage.h"

// The order follows what the calls hand on: the browser must be attached before the preview,
// deletion, viewer and data tables that take it, and the viewer before the graph, export, search,
// log printing and certificate calls.
void AttachSubsystems(frmMain *window)
{
    AttachDownloadWorkflow(window);
    AttachOptionPage(window);
    LogBrowser *browser = AttachLogBrowser(window);
    // The preview is attached first, since the summaries take what that call returns, together
    // with the window's vfgLog.
    AttachLogSummaries(AttachLogPreview(browser), window->vfgLog);
    AttachLogDeletion(browser);
    DataViewer *viewer = AttachDataViewer(window, browser);
    AttachTrendGraph(viewer);
    AttachLogTextExport(viewer);
    AttachTrendSearch(viewer);
    AttachLogPrinting(viewer);
    AttachCertificateIssue(viewer);
    AttachDataTables(window, browser);
    // The inner call runs first here too: the list printing needs the history page's result.
    AttachLatestListPrinting(AttachHistoryPage(window), window);
    AttachTimeSummary(window);
}
