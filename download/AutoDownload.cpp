// The automatic mode: when an instrument connects, information, log data, (with the model switch)
// the dump list and time-stamped dump files, the optional data removal and always the power off,
// with no click; and the three boxes that switch the mode.
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <utility>

#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "download/StepClock.h"
#include "download/frmUpload.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"

using StepClock::NowText;

bool DownloadWorkflow::renameWithStamp(const QString &path, const QString &stamp)
{
    // A file already there under the new name is kept: the system's rename would replace it.
    const QString target = path + stamp;
    QString why;
    if (QFile::exists(target)) {
        why = GetResText(30415);
    } else {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(path).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (!ec)
            return true;
        why = SystemErrorText(ec.value());
    }
    const QString text = GetResText(30714, {QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), why});
    AppendLogLine(text, LogColors::Failure);
    link().AddLog(text);
    return false;
}

void DownloadWorkflow::RunAutoDownload()
{
    const Running running(*this);
    if (TerminationSignals::pending())
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString dumpList = DumpListPath();
    bool ok = true;
    bool dumpListFailed = false;

    for (QCheckBox *box : m_w.chkAutoLoad)
        box->setEnabled(false);
    gBusyState = BusyAutomaticDownload;
    m_upload->showModeless();
    AppendLogLine(GetResTextForModel(5401, link().ModelName().toString()), LogColors::AutoStart);
    link().AddLog(GetResText(5501, {NowText()}));

    // Once the instrument's link is lost, whatever is on the port is not the instrument this run read.
    bool lostSaid = false;
    const auto linkLost = [this, &lostSaid] {
        if (link().InstrumentThere())
            return false;
        if (!std::exchange(lostSaid, true)) {
            AppendLogLine(GetResText(30800), LogColors::Failure);
            link().AddLog(GetResText(30800));
        }
        return true;
    };
    try {
        // A database that cannot take the logs refuses the run: nothing is read, the instrument is
        // still switched off.
        ok = !storeRefused() && ReadInstrumentInfo() && !stopped();
        if (ok)
            ok = DownloadLogData() && !stopped();
        if (ok && gModelSwitch) {
            // The dump list is a service aid that nothing reads back: its own red line says it failed,
            // and the run's result is left to the logs. Without the instrument the list is not asked
            // for, and one found is an earlier run's.
            const bool listAsked = link().InstrumentThere();
            dumpListFailed = !DownloadDumpList();
            ok = renameWithStamp(m_w.DumpFilePath, stamp) && ok;
            if (listAsked && QFileInfo(dumpList).isFile())
                renameWithStamp(dumpList, stamp);
        }
        // The instrument's memory is cleared only when every log in it is safely stored, never after a
        // Cancel (also one of the dump list) and never once its link was lost.
        if (!m_allKindsImported || stopped())
            ok = false;
        if (ok && gAutoRemoveData && !linkLost()) {
            pauseTicks(20);
            if (TerminationSignals::pending() || linkLost()) {
                ok = false;
            } else if (const bool sent = downloadsOnDisk() && storedWhole(); sent && sendClear()) {
                AppendLogLine(GetResText(5434), LogColors::Step);
            } else {
                clearFailed(sent);
                ok = false;
            }
        }
    } catch (const std::exception &e) {
        const QString text = QString::fromLocal8Bit(e.what());
        AppendLogLine(text, LogColors::Failure);
        link().AddLog(text);
        ok = false;
    }
    // The link's failed state left by the dump list's own command is no failure of the run; one the
    // link-lost handler set is (it also takes back that the logs were all stored).
    const bool listFailedAlone = dumpListFailed && m_allKindsImported;
    if (stopped() || (link().Status() == uclQmif::StFailed && !listFailedAlone))
        ok = false;

    // The instrument is switched off in every case but a close request (the program is ending) and a
    // lost link: nothing goes to an instrument this run did not read.
    if (!TerminationSignals::pending() && !linkLost())
        pauseTicks(20);
    if (TerminationSignals::pending() || linkLost()) {
        ok = false;
    } else if (link().BodyPowerOff()) {
        RestartAfterPowerOff();
    } else {
        AppendLogLine(GetResText(5408), LogColors::Failure);
        ok = false;
    }

    if (ok) {
        AppendLogLine(GetResText(5410), LogColors::AutoEnd);
        link().AddLog(GetResText(5510, {NowText()}));
    } else {
        AppendLogLine(GetResText(5411), LogColors::Failure);
        link().AddLog(GetResText(5511, {NowText()}));
    }
    m_w.NewDataFlag = true;
    restoreAutoBoxes();
    m_upload->Unload();
    gBusyState = BusyIdle;
    // Ends through the window's closing path, without its question: settings written, lock file freed.
    if (ok && gAutoTerminate)
        QTimer::singleShot(0, &m_w, [w = &m_w] { w->closeWithoutQuestion(); });
}

void DownloadWorkflow::chkAutoLoad_Click(int Index)
{
    if (!m_w.AutoBoxesReady)
        return;
    m_w.AutoBoxesReady = false;
    QCheckBox *box = m_w.chkAutoLoad[size_t(Index)];
    const auto ask = [this](int text, int title) {
        return Dialogs::message(GetResText(text), int(Dialogs::YesNo) + int(Dialogs::Question), GetResText(title), &m_w)
               == Dialogs::Yes;
    };
    const auto setDependents = [this](bool enabled) {
        m_w.chkAutoLoad[1]->setEnabled(enabled);
        m_w.chkAutoLoad[2]->setEnabled(enabled);
    };
    if (Index == 0 && box->isChecked()) {
        gAutoLoad = ask(5303, 5304);
        setDependents(gAutoLoad);
        box->setChecked(gAutoLoad);
    } else if (Index == 0) {
        const bool off = ask(5305, 5306);
        gAutoLoad = !off;
        if (off) {
            gAutoRemoveData = gAutoTerminate = false;
            m_w.chkAutoLoad[1]->setChecked(false);
            m_w.chkAutoLoad[2]->setChecked(false);
        }
        setDependents(gAutoLoad);
        box->setChecked(gAutoLoad);
    } else {
        bool &setting = Index == 1 ? gAutoRemoveData : gAutoTerminate;
        setting = box->isChecked() && (Index == 1 ? ask(5333, 5334) : ask(5062, 5063));
        box->setChecked(setting);
    }
    m_w.AutoBoxesReady = true;
}
