// Each subsystem that works on the main window's pages sets its hooks here, one call per subsystem.
#include "browser/LogBrowser.h"
#include "download/DownloadWorkflow.h"
#include "instrument/ui/OptionPage.h"
#include "mainwindow/frmMain.h"
#include "viewer/DataTables.h"

void AttachSubsystems(frmMain *window)
{
    AttachDownloadWorkflow(window);
    AttachOptionPage(window);
    LogBrowser *browser = AttachLogBrowser(window);
    AttachDataTables(window, browser);
}
