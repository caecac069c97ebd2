// The option page's commands that write to the instrument: the upload of the changed settings and
// the clock; and the lock of the page that its instrument commands take.
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>

#include <vector>

#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "download/LogColors.h"
#include "download/LogPane.h"
#include "download/frmUpload.h"
#include "instrument/SettingsChecks.h"
#include "instrument/clsInstrument.h"
#include "instrument/ui/OptionPage.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

namespace {
bool refuse(QWidget *parent, int text, int title)
{
    Dialogs::message(GetResText(text), int(Dialogs::OkOnly) + Dialogs::Critical, GetResText(title), parent);
    return false;
}

// The checks before an upload: alarm order and calibration concentrations of every channel, and at
// least one channel in use. The message names the first problem.
bool uploadAllowed(QWidget *parent, const clsInstrument &r)
{
    for (int ch = 0; ch < clsInstrument::Channels; ++ch)
        if (!SettingsChecks::CheckAlarmOrder(r, ch))
            return refuse(parent, 5361, 5362);
    for (int ch = 0; ch < clsInstrument::Channels; ++ch)
        if (!SettingsChecks::CheckAutoCalRange(r, ch, r.AutoCalib(ch)))
            return refuse(parent, 5380, 5381);
    for (int ch = 0; ch < clsInstrument::Channels; ++ch)
        if (r.GasEnabled(ch))
            return true;
    return refuse(parent, 5365, 5366);
}
}  // namespace

OptionPage::OperationLock::OperationLock(frmMain *w) : m_locked{{w->fraMenu[5], w->fraMenu[5]->isEnabled()}}
{
    for (QPushButton *b : w->cmdInst)
        m_locked.emplace_back(b, b->isEnabled());
    for (auto &[control, enabled] : m_locked)
        control->setEnabled(false);
}

OptionPage::OperationLock::~OperationLock()
{
    for (auto &[control, enabled] : m_locked)
        control->setEnabled(enabled);
}

bool OptionPage::refusedWhileLinkHeld()
{
    // The link takes one operation at a time: a second one would interleave its frames with the first's.
    if (!w->uclQM5530->RunDensty() && !(w->CommandRunning && w->CommandRunning()))
        return false;
    Dialogs::message(GetResText(5367), int(Dialogs::OkOnly) + Dialogs::Information, GetResText(5368), w);
    return true;
}

bool OptionPage::refusedForAnotherInstrument(int title)
{
    uclQmif &link = *w->uclQM5530;
    if (!link.AnotherInstrument())
        return false;
    LogPane::AppendLogLine(w->rtbLog, GetResText(30385), LogColors::Failure);
    link.AddLog(GetResText(30385));
    Dialogs::message(GetResText(30385), int(Dialogs::OkOnly) + Dialogs::Exclamation, GetResText(title), w);
    return true;
}

frmUpload &OptionPage::transferWindow()
{
    // The main window's one transfer window, shared with the download page.
    frmUpload *window = w->findChild<frmUpload *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new frmUpload(w);
    return *window;
}

bool OptionPage::runUpload(const std::function<bool(bool &attempted)> &operation)
{
    frmUpload &transfer = transferWindow();
    transfer.showModeless();
    transfer.setMessage(GetResText(6001));
    transfer.setCaption(GetResText(6057));
    w->uclQM5530->AddLog(GetResText(5535, {FormatFileDate(QDateTime::currentDateTime())}));
    LogPane::AppendLogLine(w->rtbLog, GetResText(5428), LogColors::Step);

    bool attempted = true;
    bool ok = false;
    {
        const OperationLock lock(w);
        ok = operation(attempted);
    }

    const bool failed = !ok && attempted;
    if (failed)
        LogPane::AppendLogLine(w->rtbLog, GetResText(5430), LogColors::Failure);
    else if (ok)
        LogPane::AppendLogLine(w->rtbLog, GetResText(5429), LogColors::Step);
    else
        LogPane::AppendLogLine(w->rtbLog, GetResText(30404), LogColors::Step);
    transfer.Unload();
    if (ok)
        Dialogs::message(GetResText(5311), int(Dialogs::OkOnly) + Dialogs::Information, GetResText(5312), w);
    else if (failed)
        Dialogs::message(GetResText(5313), int(Dialogs::OkOnly) + Dialogs::Critical, GetResText(5314), w);
    else
        Dialogs::message(GetResText(30404), int(Dialogs::OkOnly) + Dialogs::Information, GetResText(5312), w);
    return ok;
}

void OptionPage::cmdOption_Click(int Index)
{
    if ((Index != 0 && Index != 1) || refusedWhileLinkHeld())
        return;
    clsInstrument &r = record();
    if (Index == 0 && !uploadAllowed(w, r))
        return;
    // An instrument that connects while the question is open has its automatic run after the write,
    // and the write goes to the instrument the question was about, or to none.
    w->HoldRunsWhile([&] {
        if (Dialogs::message(GetResText(5309), int(Dialogs::YesNo) + Dialogs::Question, GetResText(5310), w) != Dialogs::Yes
            || refusedForAnotherInstrument(5310))
            return;
        uclQmif &link = *w->uclQM5530;
        if (Index == 0) {
            runUpload([&](bool &attempted) {
                m_uploadUnsettled = true;
                const bool ok = link.SetInstrument(&r, false);
                attempted = link.UploadAttempted();
                m_uploadUnsettled = !ok && attempted;
                return ok;
            });
            return;
        }
        if (runUpload([&](bool &) { return link.SetDateTime(QDateTime::currentDateTime()); }))
            r.setSysDateOffset(VbDate());  // the instrument now keeps the PC's time
    });
}
