// The download page's commands: complete download, information, log data, data clear, power off;
// the locking of the buttons around them, the clock check and the restart after a power off.
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

#include <cmath>

#include "core/DiskSync.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/SettingsFile.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "download/StepClock.h"
#include "download/frmUpload.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

namespace {
using StepClock::NowText;

void lockButton(QPushButton *button)
{
    button->setProperty("Tag", button->isEnabled() ? QStringLiteral("True") : QStringLiteral("False"));
    button->setEnabled(false);
}

void unlockButton(QPushButton *button)
{
    button->setEnabled(button->property("Tag").toString() == QLatin1String("True"));
}
}  // namespace

void DownloadWorkflow::LockDownloadButtons()
{
    lockButton(m_w.cmdInst[4]);
    for (QPushButton *b : m_w.cmdDown)
        lockButton(b);
    for (QCheckBox *c : m_w.chkAutoLoad)
        c->setEnabled(false);
}

// Clearing the instrument is offered exactly while every kind of the image its last download read is
// stored, whatever the button's state before the command: a log download by hand offers it too.
void DownloadWorkflow::offerClear()
{
    m_w.cmdDown[3]->setEnabled(m_allKindsImported && link().InstrumentThere());
}

void DownloadWorkflow::UnlockDownloadButtons()
{
    unlockButton(m_w.cmdInst[4]);
    for (QPushButton *b : m_w.cmdDown)
        unlockButton(b);
    offerClear();
    restoreAutoBoxes();
}

void DownloadWorkflow::ReleaseDownloadButtons()
{
    // A lost instrument's commands were taken back by the loss.
    if (!link().InstrumentThere()) {
        UnlockDownloadButtons();
        return;
    }
    m_w.cmdInst[4]->setEnabled(true);
    for (QPushButton *b : m_w.cmdDown)
        b->setEnabled(true);
    offerClear();
    restoreAutoBoxes();
}

bool DownloadWorkflow::storeRefused()
{
    if (m_w.StoreRefusal.isEmpty())
        return false;
    for (const QString &line : {GetResText(30222), m_w.StoreRefusal}) {
        AppendLogLine(line, LogColors::Failure);
        link().AddLog(line);
    }
    return true;
}

// Box 0 usable again, box 1 only while box 0 is ticked; box 2 stays as locking left it. After the
// link was lost the boxes act no more, so they stay disabled.
void DownloadWorkflow::restoreAutoBoxes()
{
    const bool armed = m_w.AutoBoxesReady;
    m_w.chkAutoLoad[0]->setEnabled(armed);
    m_w.chkAutoLoad[1]->setEnabled(armed && m_w.chkAutoLoad[0]->isChecked());
}

void DownloadWorkflow::cmdDown_Click(int Index)
{
    const Running running(*this);
    // A download begun takes back the offer to clear, however it ends (refused, cancelled, failed):
    // only one that stores every kind of the image it reads offers it again.
    if (Index >= 0 && Index <= 2) {
        m_allKindsImported = false;
        offerClear();
    }
    if ((Index == 0 || Index == 2) && storeRefused())
        return;
    switch (Index) {
    case 0:
        completeDownload();
        break;
    case 1:
        LockDownloadButtons();
        m_upload->setCaption(GetResText(6056));  // "Download"
        m_upload->showModeless();
        if (ReadInstrumentInfo())
            ReleaseDownloadButtons();
        else
            UnlockDownloadButtons();
        m_upload->Unload();
        clockCheck();
        break;
    case 2:
        LockDownloadButtons();
        gBusyState = BusyLogDownload;
        m_upload->setCaption(GetResText(6056));
        m_upload->showModeless();
        DownloadLogData();
        UnlockDownloadButtons();
        m_upload->Unload();
        gBusyState = BusyIdle;
        clockCheck();
        break;
    case 3:
        clearLoggerData();
        break;
    case 4:
        powerOff();
        break;
    default:
        break;
    }
}

void DownloadWorkflow::completeDownload()
{
    LockDownloadButtons();
    gBusyState = BusyCompleteDownload;
    m_upload->setCaption(GetResText(6056));
    m_upload->showModeless();
    link().AddLog(GetResText(5554, {NowText()}));
    bool ok = ReadInstrumentInfo();
    bool cancelled = false;
    if (m_upload->Canceled()) {
        EndCancelledDownload();
        ok = false;
        cancelled = true;
    }
    if (ok) {
        ok = DownloadLogData();
        if (m_upload->Canceled()) {
            EndCancelledDownload();
            ok = false;
            cancelled = true;
        }
    }
    if (ok) {
        ReleaseDownloadButtons();
        link().AddLog(GetResText(5555, {NowText()}));
        m_w.NewDataFlag = true;
    } else if (!cancelled) {
        UnlockDownloadButtons();
    }
    m_upload->Unload();
    gBusyState = BusyIdle;
    clockCheck();
}

void DownloadWorkflow::EndCancelledDownload()
{
    link().AddLog(GetResText(5555, {NowText()}));
    m_w.NewDataFlag = true;
    m_upload->Unload();
    gBusyState = BusyIdle;
    UnlockDownloadButtons();
}

void DownloadWorkflow::clearLoggerData()
{
    LockDownloadButtons();
    if (Dialogs::message(GetResText(5343), int(Dialogs::YesNo) + int(Dialogs::Question), GetResText(5344), &m_w)
        != Dialogs::Yes) {
        UnlockDownloadButtons();
        return;
    }
    if (!link().InstrumentThere()) {
        notThere(5436, GetResText(5559));
    } else {
        AppendLogLine(GetResText(5433), LogColors::Step);
        setWaitCursor(true);
        const bool sent = downloadsOnDisk() && storedWhole();
        if (sent && sendClear())
            AppendLogLine(GetResText(5434), LogColors::Step);
        else
            clearFailed(sent);
    }
    setWaitCursor(false);
    UnlockDownloadButtons();
    clockCheck();
}

// A clear that failed, or, once sent, whose end no check confirmed after the instrument had taken it:
// its memory may be erased then, and the pane says so. A clear sent has its end line from the link;
// one refused before anything was sent closes as failed here.
void DownloadWorkflow::clearFailed(bool sent)
{
    AppendLogLine(GetResText(sent && link().Unconfirmed() ? 30386 : 5435), LogColors::Failure);
    if (!sent)
        link().AddLog(GetResText(5558));
}

bool DownloadWorkflow::sendClear()
{
    // Once the clear goes out the memory no longer holds the image the downloads stored: what the
    // instrument logs from then on no download has read, so no clear is offered before one has.
    m_allKindsImported = false;
    m_storedTrends.clear();
    return link().BodyDataClear();
}

bool DownloadWorkflow::downloadsOnDisk()
{
    // The trend files and the memory image are written without a sync of their own; the database
    // syncs its commits.
    QString error;
    if (SyncFolders({gDataFolder, QFileInfo(m_w.DumpFilePath).absolutePath(), QFileInfo(gDatabasePath).absolutePath()},
                    &error))
        return true;
    AppendLogLine(error, LogColors::Failure);
    link().AddLog(error + QStringLiteral("\r\n"));
    return false;
}

void DownloadWorkflow::powerOff()
{
    LockDownloadButtons();
    if (Dialogs::message(GetResText(5347), int(Dialogs::YesNo) + int(Dialogs::Question), GetResText(5348), &m_w)
        != Dialogs::Yes) {
        UnlockDownloadButtons();
        return;
    }
    if (!link().InstrumentThere()) {
        notThere(5409);
        UnlockDownloadButtons();
    } else {
        m_w.cmdInst[5]->setEnabled(false);
        AppendLogLine(GetResText(5406), LogColors::Step);
        if (link().BodyPowerOff()) {
            RestartAfterPowerOff();
        } else {
            AppendLogLine(GetResText(5408), LogColors::Failure);
            UnlockDownloadButtons();
        }
        unlockButton(m_w.cmdInst[4]);
        m_w.cmdInst[5]->setEnabled(true);
    }
    clockCheck();
}

// The instrument's clock, as the last information read found it, more than a day off the PC's.
void DownloadWorkflow::clockCheck()
{
    if (std::fabs(current().SysDateOffset().toDays()) > 1.0)
        AppendLogLine(GetResText(5591), LogColors::Failure);
}

void DownloadWorkflow::RestartAfterPowerOff()
{
    AppendLogLine(GetResText(5407), LogColors::Step);
    // Switched on again, the instrument logs what no download has read: no clear before the next one.
    m_allKindsImported = false;
    m_storedTrends.clear();
    current().setCommFlags(false);
    m_w.SaveSettings();
    m_w.SetDefaults();
    // The file now counts this start; the closing must write that count again, not one more.
    const qint32 startCount = gExecuteCount;
    ReadSettingsFile();
    gExecuteCount = startCount;
    m_w.ShowFontButtonCaption();
    m_w.ShowColourButtons();
    m_w.ApplyFonts();
    ShowInstrumentIdentity();
    m_w.FirstActivation = true;
    restoreAutoBoxes();
    m_w.Form_Activate();
    OpenInstrumentPort();
}
