// The workflow's construction, its connections to the main window and the link, and the small
// services the steps share: the log pane, the serial-log archive, the pages kept in step.
#include "download/DownloadWorkflow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/IdentityLabels.h"
#include "download/InstrumentsPage.h"
#include "download/LogColors.h"
#include "download/LogPane.h"
#include "download/SerialLogFiles.h"
#include "download/frmUpload.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/TerminationSignals.h"

DownloadWorkflow::DownloadWorkflow(frmMain &window)
    : QObject(&window), m_w(window), m_upload(new frmUpload(&window))
{
    setObjectName(QStringLiteral("DownloadWorkflow"));
    InstrumentsPage::Controls c;
    c.fraMenu1 = m_w.fraMenu[1];
    for (QLabel *l : m_w.lblInst)
        c.lblInst.append(l);
    c.vfgInst = m_w.vfgInst;
    c.vfgBump = m_w.vfgBump;
    c.vfgInstSensor = m_w.vfgInstSensor;
    m_instrumentsPage = std::make_unique<InstrumentsPage>(c);

    for (int i = 0; i < int(m_w.cmdDown.size()); ++i) {
        connect(m_w.cmdDown[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdDown_Click(i); });
        // nothing to command until an instrument reports itself
        m_w.cmdDown[size_t(i)]->setEnabled(false);
    }
    for (int i = 0; i < int(m_w.chkAutoLoad.size()); ++i)
        connect(m_w.chkAutoLoad[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkAutoLoad_Click(i); });
    connect(m_w.cmdInportDat, &QPushButton::clicked, this, &DownloadWorkflow::cmdInportDat_Click);

    connect(m_upload, &frmUpload::cancelRequested, this, [this] {
        link().setCancel(true);
        link().AddLog(QStringLiteral("= User Cancel ="));
    });
    // A close request (a log-off, Ctrl+C) cancels what the link does as Cancel would, and the link
    // then sends nothing more: the program is to end within seconds, whatever the instrument's pace.
    connect(TerminationSignals::instance(), &TerminationSignals::arrived, this, [this] {
        link().Stop();
        if (m_running > 0)
            link().AddLog(QStringLiteral("= Close Request ="));
    });

    uclQmif *l = m_w.uclQM5530;
    // Queued: the automatic download waits for replies, which the link's receive handler that
    // reports the connection could not deliver while the sequence ran inside it.
    connect(l, &uclQmif::OnConnect, this, &DownloadWorkflow::OnConnect, Qt::QueuedConnection);
    connect(l, &uclQmif::ConnectRetry, this, &DownloadWorkflow::OnConnectRetry);
    connect(l, &uclQmif::InstMessage, this, &DownloadWorkflow::OnRelayedMessage);
    connect(l, &uclQmif::InterMessage, this, &DownloadWorkflow::OnRelayedMessage);
    connect(l, &uclQmif::AlarmMessage, this, &DownloadWorkflow::OnRelayedMessage);
    connect(l, &uclQmif::DumpMessage, this, &DownloadWorkflow::OnDumpMessage);
    connect(l, &uclQmif::BlocksRead, m_upload, &frmUpload::setBlocks);
    connect(l, &uclQmif::LinkLost, this, &DownloadWorkflow::OnLinkLost);
    // A clear after a write could take the change event the instrument logged for it unread.
    connect(l, &uclQmif::SettingsWriting, this, [this] {
        m_allKindsImported = false;
        offerClear();
    });
    connect(l, &uclQmif::SerialPortLost, this, &DownloadWorkflow::OnSerialPortLost);
    connect(l, &uclQmif::SerialPortBack, this, &DownloadWorkflow::OnSerialPortBack);
    connect(l, &uclQmif::IrDAError, this, &DownloadWorkflow::OnIrDAError);
    m_w.installEventFilter(this);
}

DownloadWorkflow::~DownloadWorkflow() = default;

// What a command or a run sends goes to the instrument connected as it begins, or to none.
DownloadWorkflow::Running::Running(DownloadWorkflow &w) : m_w(w)
{
    if (m_w.m_running++ == 0)
        m_w.link().BindInstrument();
}

DownloadWorkflow::Running::~Running()
{
    if (--m_w.m_running > 0)
        return;
    m_w.link().ReleaseInstrument();
    if (m_w.m_closePending) {
        m_w.m_closePending = false;
        m_w.m_connectWaiting = false;
        QTimer::singleShot(0, &m_w.m_w, &QWidget::close);
    } else if (m_w.m_runsHeld == 0) {
        QTimer::singleShot(0, &m_w, &DownloadWorkflow::resumeConnection);
    }
}

void DownloadWorkflow::HoldRunsWhile(const std::function<void()> &work)
{
    ++m_runsHeld;
    // What the work sends goes to the instrument connected as it began, or to none; work begun with
    // none connected is for the one that connects.
    const bool bound = link().Connected();
    if (bound)
        link().BindInstrument();
    work();
    if (bound)
        link().ReleaseInstrument();
    if (--m_runsHeld == 0 && m_running == 0)
        QTimer::singleShot(0, this, &DownloadWorkflow::resumeConnection);
}

// Closing while the instrument is read or its logs are stored would free the database and the
// window under the running step: the close waits for the step's end.
bool DownloadWorkflow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_w && event->type() == QEvent::Close && m_running > 0) {
        event->ignore();
        m_closePending = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool DownloadWorkflow::stopped() const
{
    return m_upload->Canceled() || TerminationSignals::pending();
}

uclQmif &DownloadWorkflow::link()
{
    return *m_w.uclQM5530;
}

clsInstrument &DownloadWorkflow::current()
{
    return m_w.CurrentInstrument();
}

void DownloadWorkflow::AppendLogLine(const QString &text, QRgb color)
{
    LogPane::AppendLogLine(m_w.rtbLog, text, color);
}

void DownloadWorkflow::notThere(int paneText, const QString &serialLine)
{
    if (link().AnotherInstrument()) {
        AppendLogLine(GetResText(30385), LogColors::Failure);
        link().AddLog(GetResText(30385));
        return;
    }
    AppendLogLine(GetResText(paneText), LogColors::Failure);
    if (!serialLine.isEmpty())
        link().AddLog(serialLine);
}

// The log moves with the failure it holds; the new one begins by naming where that went.
void DownloadWorkflow::ArchiveSerialLog()
{
    const QString archive = SerialLogFiles::ArchiveSerialLog(gStartFolder);
    if (!archive.isEmpty())
        link().AddLog(GetResText(30752, {QDir::toNativeSeparators(QStringLiteral("ErrorLogs/") + QFileInfo(archive).fileName())}));
}

void DownloadWorkflow::setWaitCursor(bool wait)
{
    if (wait == m_waitCursor)
        return;
    m_waitCursor = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Ticks of the main window's 100 ms timer with the message pump running. The ticks are counted
// here: the window's own tick handler (which counts TickCount) may or may not be attached.
void DownloadWorkflow::pauseTicks(int ticks)
{
    m_w.TickCount = 0;
    // A close request ends the pause: what it waits to do is not to be done.
    if (TerminationSignals::pending())
        return;
    QEventLoop loop;
    connect(TerminationSignals::instance(), &TerminationSignals::arrived, &loop, &QEventLoop::quit);
    int seen = 0;
    const QMetaObject::Connection tick = connect(m_w.tmrInter, &QTimer::timeout, &loop, [ticks, &seen, &loop] {
        if (++seen >= ticks)
            loop.quit();
    });
    QTimer guard;  // should the window's timer be stopped
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(ticks * 100 + 1000);
    loop.exec();
    disconnect(tick);
}

void DownloadWorkflow::ShowInstrumentIdentity()
{
    const clsInstrument &inst = current();
    const qint32 status = link().Status();
    const bool blank = !m_w.ShowingStoredInstrument && (status == 0 || status == 1 || !inst.CommFlags());
    IdentityLabels::ShowInstrumentIdentity(m_w.fraMenu[0], m_w.lblStatus[5], m_w.lblStatus[6], m_w.lblStatus[7],
                                           m_w.txtSuffix, inst, blank);
}

void DownloadWorkflow::ShowInstrumentInfo(clsInstrument &instrument)
{
    InstrumentsPage::Context context;
    context.showingLogInstrument = m_w.ShowingStoredInstrument;
    context.linkStatus = link().Status();
    context.modelName = link().ModelName().toString();
    context.defaultInstrument = &gDefaultInstrument;
    m_instrumentsPage->ShowInstrumentInfo(instrument, context);
}

void DownloadWorkflow::FillSerialList()
{
    IdentityLabels::FillSerialList(m_w.fraMenu[6], m_w.cmbSerial, gDatabasePath);
}

void AttachDownloadWorkflow(frmMain *window)
{
    auto *workflow = new DownloadWorkflow(*window);
    window->ShowInstrumentIdentity = [workflow] { workflow->ShowInstrumentIdentity(); };
    window->ShowInstrumentInfo = [workflow](clsInstrument &inst) { workflow->ShowInstrumentInfo(inst); };
    window->FillSerialList = [workflow] { workflow->FillSerialList(); };
    window->OpenInstrumentPort = [workflow] { return workflow->OpenInstrumentPort(); };
    window->RotateSerialLogs = [] { SerialLogFiles::RotateSerialLogs(gStartFolder); };
    window->CommandRunning = [workflow] { return workflow->CommandRunning(); };
    window->DumpListCommand = [workflow](QString *why) { return workflow->DumpListCommand(why); };
    window->HoldRunsWhile = [workflow](const std::function<void()> &work) { workflow->HoldRunsWhile(work); };
}
