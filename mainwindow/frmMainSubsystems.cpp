// Each subsystem that works on the main window's pages sets its hooks here, one call per subsystem.
#include "instrument/ui/OptionPage.h"
#include "mainwindow/frmMain.h"

void AttachSubsystems(frmMain *window)
{
    AttachOptionPage(window);
}
