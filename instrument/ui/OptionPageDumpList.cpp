// The option page's "FRAM DUMP": the instrument's EF memory written as the dump list, on the
// user's word, by the download workflow's dump-list step.
#include <QDir>

#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "instrument/ui/OptionPage.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

void OptionPage::FramDump()
{
    if (refusedWhileLinkHeld())
        return;
    // An instrument that connects while the question is open has its automatic run after the list.
    w->HoldRunsWhile([this] {
        const QString path = QDir::toNativeSeparators(DownloadWorkflow::DumpListPath());
        if (Dialogs::message(GetResText(30900, {path}), int(Dialogs::YesNo) + Dialogs::Question, GetResText(6019), w)
                != Dialogs::Yes
            || refusedForAnotherInstrument(6019))
            return;
        QString why;
        bool ok = false;
        {
            const OperationLock lock(w);
            ok = w->DumpListCommand(&why);
        }
        // A Cancel is the user's own; a failure is said where the user is, on this page.
        if (!ok && !why.isEmpty())
            Dialogs::message(GetResText(30360) + QLatin1Char('\n') + why.trimmed(),
                             int(Dialogs::OkOnly) + Dialogs::Critical, GetResText(6019), w);
    });
}
