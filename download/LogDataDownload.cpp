// The log-data step: the instrument's memory image into the dump file (once more after a block
// time-out), then the import of every kind; and the EF memory dump list.
#include <QDateTime>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "download/SerialLogFiles.h"
#include "download/StepClock.h"
#include "download/frmUpload.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"

using StepClock::ElapsedText;
using StepClock::NowText;

bool DownloadWorkflow::DownloadLogData()
{
    setWaitCursor(true);
    m_allKindsImported = false;
    if (!link().InstrumentThere()) {
        notThere(5422, GetResText(5528, {NowText()}));
        setWaitCursor(false);
        return false;
    }
    AppendLogLine(GetResText(5465), LogColors::Step);
    link().AddLog(GetResText(5523, {NowText()}));
    gBusyState = BusyLogDownload;
    m_upload->setCaption(GetResText(6056));
    m_upload->showModeless();
    bool ok = false;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ok = gCompletelyRead ? link().GetBinDump(m_w.DumpFilePath, 0, 2559) : link().GetFastBinDump(m_w.DumpFilePath);
        // A Cancel is never taken for a time-out, whatever time-outs the walk met before it.
        if (ok || stopped()) {
            link().GetInstPart("IN,R,", &current());
            break;
        }
        // A walk cut short by a time-out is made again, on the instrument it was begun on only.
        if (attempt == 2 || !link().BinaryRetry() || !link().InstrumentThere()) {
            AppendLogLine(GetResText(5466), LogColors::Failure);
            // what the link named (a file it could not write) is said where the user looks
            if (const QString why = link().FailureReason(); !why.isEmpty())
                AppendLogLine(why, LogColors::Failure);
            break;
        }
        m_upload->setMessage(QStringLiteral("One more time !"));
        m_upload->refresh();
    }
    // A Cancel given until the logs are stored (while the serial number was read again too) ends the
    // download: nothing of it is stored.
    if (stopped()) {
        ok = false;
        logCancelled();
    }
    // the transfer window stays while the logs are stored: it says what is being stored
    if (ok)
        m_allKindsImported = runImports() && link().InstrumentThere();
    m_upload->Unload();
    gBusyState = BusyIdle;
    setWaitCursor(false);
    return ok;
}

bool DownloadWorkflow::DownloadDumpList(QString *why)
{
    // Another instrument than the run's: nothing is begun, and only that is said.
    if (link().AnotherInstrument()) {
        notThere(5405);
        if (why)
            *why = GetResText(30385);
        return false;
    }
    setWaitCursor(true);
    gBusyState = BusyLogDownload;
    m_upload->showModeless();
    m_upload->setCaption(GetResText(6019));  // "FRAM Dump List"
    m_upload->setMessage(GetResText(5445));  // "Data download now"
    AppendLogLine(GetResText(5463), LogColors::AutoStart);
    const QDateTime start = QDateTime::currentDateTime();
    link().AddLog(GetResText(5569, {NowText()}));
    // With no instrument there nothing is asked, and the list an earlier run wrote stays as it is.
    const bool there = link().InstrumentThere();
    const bool ok = there && link().GetRomDump2(DumpListPath());
    // a list that was not read completely is never reported as finished
    link().AddLog(GetResText(ok ? 5570 : 30361, {NowText(), ElapsedText(start)}));
    m_upload->Unload();
    gBusyState = BusyIdle;
    AppendLogLine(GetResText(ok ? 5464 : 30360), ok ? LogColors::AutoStart : LogColors::Failure);
    QString reason;
    if (!ok && stopped()) {
        logCancelled();
    } else if (!ok) {
        // The link wrote why a file could not be written to the serial log itself.
        const QString fileError = there ? link().FailureReason() : QString();
        reason = !fileError.isEmpty()                   ? fileError
                 : there && !link().InstrumentThere() ? GetResText(30901)
                                                        : GetResText(5405);
        AppendLogLine(reason, LogColors::Failure);
        if (fileError.isEmpty())
            link().AddLog(reason);
    }
    if (why)
        *why = reason;
    setWaitCursor(false);
    return ok;
}

QString DownloadWorkflow::DumpListPath()
{
    return SerialLogFiles::pathIn(gStartFolder, QStringLiteral("DumpEF.dat"));
}

bool DownloadWorkflow::DumpListCommand(QString *why)
{
    const Running running(*this);
    return DownloadDumpList(why);
}
