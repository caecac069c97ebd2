#include "support/InstrumentWait.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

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

const QTimer *linkTicks(const uclQmif &link)
{
    for (const QTimer *timer : link.findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        if (timer->interval() == 100 && !timer->isSingleShot())
            return timer;
    return nullptr;
}

bool waitForTicks(const uclQmif &link, int count)
{
    const QTimer *ticker = linkTicks(link);
    if (!ticker)
        return false;
    QSignalSpy ticks(ticker, &QTimer::timeout);
    // the wall-clock limit only ends a wait on a link whose timer was stopped
    return QTest::qWaitFor([&] { return ticks.count() >= count; }, 600000);
}
}  // namespace TestSupport
