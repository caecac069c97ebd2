#include "support/InstrumentWait.h"

#include <QPushButton>

#include "core/Globals.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "support/WorkProgress.h"

namespace TestSupport {

bool waitForConnect(const uclQmif &link)
{
    // the serial log in the program folder grows with every poll
    waitWhileWorking([&link] { return link.LinkMode() != uclQmif::ModeConnecting; }, {gStartFolder});
    return link.Connected();
}

bool waitForInstrument(const frmMain &w)
{
    return waitForConnect(*w.uclQM5530) && waitWhileWorking([&w] { return w.cmdDown[0]->isEnabled(); }, {gStartFolder});
}
}  // namespace TestSupport
