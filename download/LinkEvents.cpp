// What the link reports, turned into log lines, status lamps, enabled buttons, the progress text of
// the transfer window and the start of the automatic download.
#include <QCheckBox>
#include <QPushButton>

#include <utility>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "download/StepClock.h"
#include "download/frmUpload.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmShape.h"

namespace {
void paintLamp(QmShape *lamp, const std::array<QColor, 2> &colors)
{
    lamp->setFillColor(colors[0]);
    lamp->setBorderColor(colors[1]);
}
}  // namespace

void DownloadWorkflow::OnConnect()
{
    if (!link().Connected())
        return;
    AppendLogLine(GetResText(5432), LogColors::Connected);
    paintLamp(m_w.shpStatus[0], m_w.StatusOnColor);
    paintLamp(m_w.shpStatus[1], m_w.StatusOnColor);
    followConnection();
}

void DownloadWorkflow::followConnection()
{
    if (!link().Connected() || m_w.Closed())
        return;
    // A run never starts inside another, nor inside the user's work with the link, nor commands are
    // offered while one runs.
    if (m_running > 0 || m_runsHeld > 0) {
        m_connectWaiting = true;
        return;
    }
    // Nor under a question: the run follows the answer, which may have turned the mode off or
    // ended the program.
    if (Dialogs::openCount() > 0) {
        m_connectWaiting = true;
        Dialogs::afterAnswers(this, [this] { resumeConnection(); });
        return;
    }
    if (gAutoLoad) {
        RunAutoDownload();
    } else {
        for (int i : {0, 1, 4})
            m_w.cmdDown[size_t(i)]->setEnabled(true);
    }
    // Settings are written back only to an instrument whose information was read since it connected.
    m_w.cmdOption[0]->setEnabled(current().CommFlags() && link().Connected());
    m_w.cmdOption[1]->setEnabled(true);
}

void DownloadWorkflow::resumeConnection()
{
    if (std::exchange(m_connectWaiting, false))
        followConnection();
}

void DownloadWorkflow::OnConnectRetry(int count)
{
    AppendLogLine(GetResText(5412, {FormatFixed(count, 0)}), LogColors::Step);
}

void DownloadWorkflow::OnRelayedMessage(const QString &text)
{
    AppendLogLine(text, LogColors::Relayed);
}

void DownloadWorkflow::OnDumpMessage(const QString &text)
{
    m_upload->showWalkMessage(text);
}

void DownloadWorkflow::OnLinkLost()
{
    paintLamp(m_w.shpStatus[0], m_w.StatusOnColor);
    paintLamp(m_w.shpStatus[1], m_w.StatusOffColor);
    // also those a running command restores at its end: they were for the instrument that is gone
    for (QPushButton *b : m_w.cmdDown) {
        b->setEnabled(false);
        b->setProperty("Tag", QStringLiteral("False"));
    }
    // What was stored came from the instrument that is gone: the next one is not to be cleared unread.
    m_allKindsImported = false;
    m_w.cmdOption[0]->setEnabled(false);
    m_w.AutoBoxesReady = false;
    for (QCheckBox *box : m_w.chkAutoLoad)
        box->setEnabled(false);
    // Whatever the record holds belongs to an instrument that is gone: nothing of it is written to
    // the next one. The option page names the edits so dropped, as it still shows them.
    if (m_w.NoteUnwrittenEdits)
        m_w.NoteUnwrittenEdits();
    current().setCommFlags(false);
    current().ClearChangeFlags();
    link().setStatus(uclQmif::StFailed);
}

// The adapter went away: the link waits for it to come back (the lamp turns green again then).
void DownloadWorkflow::OnSerialPortLost()
{
    AppendLogLine(GetResText(5539, {StepClock::NowText()}), LogColors::Failure);
    paintLamp(m_w.shpStatus[0], m_w.StatusErrorColor);
}

void DownloadWorkflow::OnSerialPortBack()
{
    paintLamp(m_w.shpStatus[0], m_w.StatusOnColor);
}

void DownloadWorkflow::OnIrDAError(int code)
{
    if (code != 10060 && code != 10048)
        return;
    portError();
    paintLamp(m_w.shpStatus[1], m_w.StatusOffColor);
    Dialogs::message(GetResText(5371), int(Dialogs::OkOnly), GetResText(5372), &m_w);
}

// The port cannot be used: the line says so and the "Serial Port" lamp agrees.
void DownloadWorkflow::portError()
{
    AppendLogLine(GetResText(5371), LogColors::Failure);
    paintLamp(m_w.shpStatus[0], m_w.StatusErrorColor);
}
