/*
 * Carries out the download page's commands and the automatic mode as straight sequences: each step
 * asks the link to do its work, reports to the host and the serial log, and returns a bool that
 * decides whether the next one runs. Log data passes through a file: the link first fills the one
 * at m_dumpFilePath, then the import steps parse it kind by kind and store the records for
 * m_current. How the imports went is kept in m_allKindsImported, which the automatic mode needs
 * before it clears the instrument. The busy state and the transfer window are shared by nested
 * steps, so an inner step may already have reset them when an outer one goes on.
 */
#include "download/DownloadSequence.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadHost.h"
#include "download/LogColors.h"
#include "download/SerialLogFiles.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "logs/history/clsHistorys.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"

// Texts and rules of one log kind's import step.
struct ImportTexts {
    // Resource ids, turned into text by res(). The pane texts take no arguments.
    int start, update, complete, failed, noData;      // log pane
    // slStart is given the current time, slFinished and slFailed the time and the elapsed time in
    // that order, slFailHeader nothing.
    int slStart, slFinished, slFailHeader, slFailed;  // serial log
    bool archivesOnError;       // a record whose save failed moves the serial log to "ErrorLogs"
    // Raises the host's new-data flag at the end of the step, after a failed or cancelled import
    // too.
    bool setsNewData;
    bool paneNeedsModelSwitch;  // log-pane lines only with the "-7T" switch
};

namespace {

// The values are matched to the fields by position alone. For interval logs 5443 is the pane's "no
// data" line and 5523 the first serial-log line; a value left out would shift all that follow it.
const ImportTexts kIntervalTexts{5418, 5419, 5420, 5421, 5443, 5523, 5525, 5526, 5527, true, true, false};
const ImportTexts kAlarmTexts{5423, 5424, 5425, 5426, 5444, 5530, 5531, 5532, 5533, true, true, false};
const ImportTexts kAlarmEventTexts{5447, 5448, 5449, 5450, 5451, 5571, 5573, 5574, 5575, false, true, false};
const ImportTexts kTroubleEventTexts{5452, 5453, 5454, 5455, 5456, 5577, 5579, 5580, 5581, false, true, false};
// Power and setting events differ from the kinds above: without gModelSwitch their start, result
// and failure lines go to the serial log only, and they leave the new-data flag alone.
const ImportTexts kPowerEventTexts{5457, 5458, 5459, 5460, 5461, 5583, 5585, 5586, 5587, false, false, true};
const ImportTexts kSettingEventTexts{5487, 5488, 5489, 5490, 5491, 5593, 5595, 5596, 5597, false, false, true};

constexpr int kLinkFailed = 7;  // transaction state of the link: failed

QString now()
{
    return FormatGeneralDate(QDateTime::currentDateTime());
}

// "hh:nn:ss" of the time a step took.
QString elapsed(const QDateTime &start)
{
    // A clock set back during the step would give a negative time, which is shown as zero. The
    // remainder keeps the hours within two digits: 3725 seconds give 01:02:05, and a step of
    // exactly 24 hours gives 00:00:00.
    const qint64 secs = qMax<qint64>(0, start.secsTo(QDateTime::currentDateTime())) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString res(int id, const QVariantList &args = {})
{
    return GetResText(id, args);
}

}  // namespace

// Keeps references and owns none of the three, so they must outlive the sequence. The dump path
// starts empty and has to be set with setDumpFilePath before a download or an import.
DownloadSequence::DownloadSequence(DownloadHost &host, uclQmif &link, clsInstrument &current, QObject *parent)
    : QObject(parent), m_host(host), m_link(link), m_current(current)
{
}

// Blocks the caller but not the program: timers, signals and user input are still handled in the
// local loop, so state such as the Cancel flag may have changed on return. Pause(20) waits 2000
// ms.
void DownloadSequence::Pause(int ticks)
{
    QEventLoop loop;
    QTimer::singleShot(ticks * 100, &loop, &QEventLoop::quit);
    loop.exec();
}

// Used in place of a step's failure lines when the link reports a Cancel, so that the user's own
// stop does not read as an error.
void DownloadSequence::logCancelled()
{
    m_host.AppendLogLine(res(5462), LogColors::Failure);  // "Communication Canceled."
    m_link.AddLog(res(5589, {now()}));
}

// ---- download page commands ----------------------------------------------------------------------

void DownloadSequence::cmdDown_Click(int index)
{
    // Each of these commands ends in clockCheck unless its confirmation is declined. An index
    // outside 0 to 4 does nothing.
    switch (index) {
    case 0:
        completeDownload();
        break;
    case 1: {
        m_host.LockDownloadButtons();
        m_host.ShowProgress(res(6056));
        if (ReadInstrumentInfo())
            m_host.ReleaseDownloadButtons();
        else
            m_host.UnlockDownloadButtons();
        m_host.UnloadProgress();
        clockCheck();
        break;
    }
    case 2:
        m_host.LockDownloadButtons();
        gBusyState = BusyLogDownload;
        m_host.ShowProgress(res(6056));
        // The result is not needed here: the failure lines are written inside, and the buttons are
        // unlocked either way.
        DownloadLogData();
        m_host.UnlockDownloadButtons();
        m_host.UnloadProgress();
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

void DownloadSequence::completeDownload()
{
    m_host.LockDownloadButtons();
    gBusyState = BusyCompleteDownload;
    m_host.ShowProgress(res(6056));  // "Download"
    m_link.AddLog(res(5554, {now()}));
    bool ok = ReadInstrumentInfo();
    // Tells a Cancel from a plain failure further down. EndCancelledDownload has by then unlocked
    // the buttons, so only a plain failure still has to do it.
    bool cancelled = false;
    // Asked even when the read succeeded, since a Cancel pressed late in it must still keep the
    // log download from starting.
    if (m_host.ProgressCanceled()) {
        EndCancelledDownload();
        ok = false;
        cancelled = true;
    }
    if (ok) {
        // True means that the dump was read. A kind that failed to import has its own failure
        // lines but does not stop this command from ending as complete.
        ok = DownloadLogData();
        if (m_host.ProgressCanceled()) {
            EndCancelledDownload();
            ok = false;
            cancelled = true;
        }
    }
    if (ok) {
        m_host.ReleaseDownloadButtons();
        m_link.AddLog(res(5555, {now()}));
        m_host.SetNewDataFlag();
    } else if (!cancelled) {
        m_host.UnlockDownloadButtons();
    }
    m_host.UnloadProgress();
    gBusyState = BusyIdle;
    clockCheck();
}

// Brings the page back to its idle state from any point of a complete download. The new-data flag
// is set as well, because kinds imported before the Cancel was noticed stay stored.
void DownloadSequence::EndCancelledDownload()
{
    m_link.AddLog(res(5555, {now()}));
    m_host.SetNewDataFlag();
    m_host.UnloadProgress();
    gBusyState = BusyIdle;
    m_host.UnlockDownloadButtons();
}

// The buttons are locked before the question is put, so a declined question has to unlock them
// again before it returns.
void DownloadSequence::clearLoggerData()
{
    m_host.LockDownloadButtons();
    if (!m_host.Confirm(res(5343), res(5344))) {
        m_host.UnlockDownloadButtons();
        return;
    }
    if (!m_link.Connected()) {
        m_host.AppendLogLine(res(5436), LogColors::Failure);
        m_link.AddLog(res(5559));
    } else {
        m_host.AppendLogLine(res(5433), LogColors::Step);
        m_host.SetWaitCursor(true);
        if (m_link.BodyDataClear()) {
            m_host.AppendLogLine(res(5434), LogColors::Step);
        } else {
            m_host.AppendLogLine(res(5435), LogColors::Failure);
            m_link.AddLog(res(5559));
        }
    }
    m_host.SetWaitCursor(false);
    m_host.UnlockDownloadButtons();
    clockCheck();
}

// After a successful power off the buttons are left to RestartAfterPowerOff; the other ways out
// unlock them here.
void DownloadSequence::powerOff()
{
    m_host.LockDownloadButtons();
    if (!m_host.Confirm(res(5347), res(5348))) {
        m_host.UnlockDownloadButtons();
        return;
    }
    if (!m_link.Connected()) {
        m_host.AppendLogLine(res(5409), LogColors::Failure);
        m_host.UnlockDownloadButtons();
    } else {
        // Exit stays disabled while the power-off command is under way and is enabled again
        // whether it succeeds or fails.
        m_host.SetExitEnabled(false);
        m_host.AppendLogLine(res(5406), LogColors::Step);
        if (m_link.BodyPowerOff()) {
            m_host.RestartAfterPowerOff();
        } else {
            m_host.AppendLogLine(res(5408), LogColors::Failure);
            m_host.UnlockDownloadButtons();
        }
        m_host.SetExitEnabled(true);
    }
    clockCheck();
}

void DownloadSequence::clockCheck()
{
    // The offset counts in both directions: -1.5 days gives 1.5 and the warning, while exactly one
    // day gives none.
    if (std::fabs(m_current.SysDateOffset().toDays()) > 1.0)
        m_host.AppendLogLine(res(5591), LogColors::Failure);
}

// ---- instrument information ----------------------------------------------------------------------

bool DownloadSequence::ReadInstrumentInfo()
{
    // Returns true once GetInstrument has succeeded; the history reads that follow it do not
    // change the result.
    m_host.SetWaitCursor(true);
    bool result = false;
    if (!m_link.Connected()) {
        m_host.AppendLogLine(res(5417), LogColors::Failure);
        m_link.AddLog(res(5522, {now()}));
    } else {
        m_host.AppendLogLine(res(5414), LogColors::Step);
        m_link.AddLog(res(5517, {now()}));
        const QDateTime start = QDateTime::currentDateTime();
        if (m_link.GetInstrument(m_current)) {
            m_current.setCommFlags(true);
            m_host.RefreshInstrumentPanels();
            // The second history is requested only if the first was read, and the flag is cleared
            // and the history stored only when both were. After a failure here the flag stays set
            // on the instrument's side of the link and the step still counts as complete.
            if (m_link.GetLatestBumpHistory(m_current) && m_link.GetLatestHistory(m_current)) {
                m_link.ClearFlag(m_current);
                m_current.HistoryUpdate();
            }
            m_host.AppendLogLine(res(5415), LogColors::Step);
            m_link.AddLog(res(5519, {now(), elapsed(start)}));
            result = true;
        } else if (m_link.Cancel()) {
            m_link.GetInstPart(QStringLiteral("IN,R,"), m_current);
            logCancelled();
        } else {
            m_host.AppendLogLine(res(5416), LogColors::Failure);
            m_link.AddLog(res(5520));
            // One more pane line is added when the request that failed was this one.
            if (m_current.FailLine() == QLatin1String("HC,R"))
                m_host.AppendLogLine(res(5590), LogColors::Failure);
            m_link.AddLog(res(5521, {now(), elapsed(start)}));
        }
    }
    m_host.SetWaitCursor(false);
    return result;
}

// ---- log data ------------------------------------------------------------------------------------

bool DownloadSequence::DownloadLogData()
{
    // Reads the dump and, if that worked, imports it. The return value covers the dump alone; ask
    // AllKindsImported for the rest.
    m_host.SetWaitCursor(true);
    bool ok = false;
    if (!m_link.Connected()) {
        m_host.AppendLogLine(res(5422), LogColors::Failure);
        m_link.AddLog(res(5528, {now()}));
        m_host.SetWaitCursor(false);
        return false;
    }
    m_host.AppendLogLine(res(5465), LogColors::Step);
    m_link.AddLog(res(5523, {now()}));
    gBusyState = BusyLogDownload;
    m_host.ShowProgress(res(6056));
    // At most two attempts, the second only when the link reports BinaryRetry. A success, or a
    // Cancel without BinaryRetry, leaves through the first branch with no failure line; a failure
    // that allows no retry, or the second one in a row, writes the red line.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ok = gCompletelyRead ? m_link.GetBinDump(m_dumpFilePath, 0, 2559) : m_link.GetFastBinDump(m_dumpFilePath);
        if (ok || (m_link.Cancel() && !m_link.BinaryRetry())) {
            m_link.GetInstPart(QStringLiteral("IN,R,"), m_current);
            break;
        }
        if (attempt == 2 || !m_link.BinaryRetry()) {
            m_host.AppendLogLine(res(5466), LogColors::Failure);
            break;
        }
        m_host.SetProgressMessage(QStringLiteral("One more time !"));
    }
    // The window and the busy state are given up before the import, so the records are stored with
    // no transfer window shown.
    m_host.UnloadProgress();
    gBusyState = BusyIdle;
    if (ok)
        ImportAllKinds();
    m_host.SetWaitCursor(false);
    return ok;
}

bool DownloadSequence::ImportAllKinds()
{
    // The import call stands to the left of && on purpose: with "all" first, one failed kind would
    // skip those after it. If the interval logs fail, the alarm logs are still imported, and true
    // && false keeps the total false.
    bool all = ImportIntervalTrends();
    all = ImportAlarmTrends() && all;
    all = ImportAlarmEvents() && all;
    all = ImportTroubleEvents() && all;
    all = ImportHistories() && all;
    all = ImportPowerEvents() && all;
    all = ImportSettingEvents() && all;
    m_allKindsImported = all;
    return all;
}

// Serves the six kinds instantiated below. A collection must offer setModelName, Count, FailLine
// and an Item that counts from 1; its records need setInstrument, Update and Error.
template <class Collection>
bool DownloadSequence::importKind(const ImportTexts &texts)
{
    const bool pane = !texts.paneNeedsModelSwitch || gModelSwitch;
    Collection collection;
    collection.setModelName(m_link.ModelName());
    if (pane)
        m_host.AppendLogLine(res(texts.start), LogColors::Step);
    m_link.AddLog(res(texts.slStart, {now()}));
    const QDateTime start = QDateTime::currentDateTime();

    // False means that the dump could not be parsed or that the user cancelled; the link's Cancel
    // flag tells the two apart below.
    bool result = m_link.ReadBinDump(m_dumpFilePath, collection);
    bool recordError = false;
    QStringList storeErrors;
    if (result) {
        const int n = collection.Count();
        if (n >= 1) {
            if (pane)
                m_host.AppendLogLine(res(texts.update), LogColors::Step);
            // A record that fails does not end the loop: the remaining ones are still stored, and
            // the error texts are gathered for the serial log.
            for (int i = 1; i <= n; ++i) {
                auto *record = collection.Item(i);
                record->setInstrument(&m_current);
                QString error;
                if (!record->Update(&error))
                    storeErrors << error;
                // Kept apart from the result of Update: a record may report an error without a
                // failed Update, and only this flag leads to the archive below.
                recordError = recordError || record->Error();
            }
        }
        // A dump with no records of this kind passes as a success with the "no data" line, so an
        // empty log does not keep the memory from being cleared.
        if (storeErrors.isEmpty() && !recordError) {
            if (pane)
                m_host.AppendLogLine(res(n < 1 ? texts.noData : texts.complete),
                                     n < 1 ? LogColors::NoData : LogColors::Step);
            m_link.AddLog(res(texts.slFinished, {now(), elapsed(start)}));
        } else {
            // a record that could not be stored is a failed step, never shown as complete
            if (pane)
                m_host.AppendLogLine(res(texts.failed), LogColors::Failure);
            m_link.AddLog(res(texts.slFailHeader));
            for (const QString &e : std::as_const(storeErrors))
                m_link.AddLog(e);
            m_link.AddLog(res(texts.slFailed, {now(), elapsed(start)}));
            // The parse succeeded, but the caller must see a failure, or the automatic mode could
            // clear records that were not stored.
            result = false;
        }
    } else if (m_link.Cancel()) {
        // Writes to the pane even for the kinds that otherwise keep off it.
        logCancelled();
    } else {
        if (pane)
            m_host.AppendLogLine(res(texts.failed), LogColors::Failure);
        m_link.AddLog(res(texts.slFailHeader));
        m_link.AddLog(collection.FailLine() + QStringLiteral("\r\n"));
        m_link.AddLog(res(texts.slFailed, {now(), elapsed(start)}));
    }
    if (texts.setsNewData)
        m_host.SetNewDataFlag();
    // Comes last, after this kind's failure lines have been handed to the serial log. A dump that
    // could not be parsed leaves recordError false and archives nothing.
    if (recordError && texts.archivesOnError)
        SerialLogFiles::ArchiveSerialLog(gStartFolder);
    return result;
}

bool DownloadSequence::ImportIntervalTrends() { return importKind<clsIntervals>(kIntervalTexts); }
bool DownloadSequence::ImportAlarmTrends() { return importKind<clsAlarms>(kAlarmTexts); }
bool DownloadSequence::ImportAlarmEvents() { return importKind<clsAlarmEvents>(kAlarmEventTexts); }
bool DownloadSequence::ImportTroubleEvents() { return importKind<clsTroubleEvents>(kTroubleEventTexts); }
bool DownloadSequence::ImportPowerEvents() { return importKind<clsPowerEvents>(kPowerEventTexts); }
bool DownloadSequence::ImportSettingEvents() { return importKind<clsSettingEvents>(kSettingEventTexts); }

// Stands apart from importKind because it stores whole folders and writes no lines of its own. A
// failure shows only in the return value and, through ImportAllKinds, in m_allKindsImported.
bool DownloadSequence::ImportHistories()
{
    clsHistorys collection;
    collection.setModelName(m_link.ModelName());
    if (!m_link.ReadBinDump(m_dumpFilePath, collection))
        return false;
    bool stored = true;
    bool folderError = false;
    for (int i = 1; i <= collection.Count(); ++i) {
        auto *folder = collection.Item(i);
        folder->setInstrument(&m_current);
        // A folder with a Dcount of zero is passed over and counts as no failure.
        if (folder->Dcount() > 0) {
            // HistoryUpdate is called first so that an earlier failure does not skip the folders
            // that follow.
            stored = folder->HistoryUpdate() && stored;
            folderError = folderError || folder->Error();
        }
    }
    if (folderError)
        SerialLogFiles::ArchiveSerialLog(gStartFolder);
    return stored && !folderError;
}

// ---- memory dump list ----------------------------------------------------------------------------

void DownloadSequence::DownloadDumpList()
{
    m_host.SetWaitCursor(true);
    gBusyState = BusyLogDownload;
    // In the automatic mode DownloadLogData has already unloaded the window, so this loads it anew
    // and clears its Canceled flag. A Cancel seen afterwards belongs to the dump list.
    m_host.ShowProgress(res(6019));
    m_host.SetProgressMessage(res(5445));
    m_host.AppendLogLine(res(5463), LogColors::AutoStart);
    const QDateTime start = QDateTime::currentDateTime();
    m_link.AddLog(res(5569, {now()}));
    // The same path that RunAutoDownload builds for its rename; the two must stay alike.
    m_link.GetRomDump2(SerialLogFiles::pathIn(gStartFolder, QStringLiteral("DumpEF.dat")));
    m_link.AddLog(res(5570, {now(), elapsed(start)}));
    m_host.UnloadProgress();
    gBusyState = BusyIdle;
    m_host.AppendLogLine(res(5464), LogColors::AutoStart);
    m_host.SetWaitCursor(false);
}

// ---- automatic mode ------------------------------------------------------------------------------

bool DownloadSequence::renameWithStamp(const QString &path, const QString &stamp)
{
    // The stamp goes behind the extension, so DumpEF.dat becomes DumpEF.dat followed by 14 digits.
    // QFile::rename does not overwrite: an existing target makes it fail, and the file keeps its
    // old name.
    if (QFile::rename(path, path + stamp))
        return true;
    m_link.AddLog(QStringLiteral("Rename failed: %1 -> %2").arg(path, path + stamp));
    return false;
}

// A failure or a Cancel skips the steps that depend on it, but the power off is tried in every
// case. From there on ok decides only the closing lines and whether the program may end.
void DownloadSequence::RunAutoDownload()
{
    // Taken once at the start, so that both renamed files of a run carry the same stamp.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString dumpList = SerialLogFiles::pathIn(gStartFolder, QStringLiteral("DumpEF.dat"));
    bool ok = true;
    // DownloadLogData does not touch the flag when the dump fails, so a true from an earlier
    // download has to be removed here.
    m_allKindsImported = false;

    m_host.DisableAutoBoxes();
    gBusyState = BusyAutomaticDownload;
    m_host.ShowProgress(QString());
    m_host.AppendLogLine(GetResTextForModel(5401, m_link.ModelName()), LogColors::AutoStart);
    m_link.AddLog(res(5501, {now()}));

    ok = ReadInstrumentInfo();
    if (m_host.ProgressCanceled())
        ok = false;
    if (ok) {
        ok = DownloadLogData();
        // Has to be asked before the dump list, which loads the window again and so loses the
        // flag.
        if (m_host.ProgressCanceled())
            ok = false;
        // the memory is cleared only when every kind is safely stored
        if (!m_allKindsImported)
            ok = false;
    }
    if (ok && gModelSwitch) {
        DownloadDumpList();
        // If the first rename fails the second is not tried. Either failure clears ok, which keeps
        // the instrument's memory.
        if (!renameWithStamp(m_dumpFilePath, stamp) || !renameWithStamp(dumpList, stamp))
            ok = false;
    }
    // a Cancel of the dump list, too, keeps the instrument's memory as it is
    if (m_host.ProgressCanceled())
        ok = false;
    if (ok && gAutoRemoveData) {
        // Gives two seconds before the clear is sent, as the pause further down does before the
        // power off.
        Pause(20);
        if (m_link.BodyDataClear()) {
            m_host.AppendLogLine(res(5434), LogColors::Step);
            m_link.AddLog(res(5557));
        } else {
            m_host.AppendLogLine(res(5435), LogColors::Failure);
            m_link.AddLog(res(5558));
            ok = false;
        }
    }
    // Catches a Cancel or a failed link state that came up during the clear. It changes how the
    // run is reported, not whether the power off is sent.
    if (m_host.ProgressCanceled() || m_link.Status() == kLinkFailed)
        ok = false;

    Pause(20);
    if (m_link.BodyPowerOff()) {
        m_host.RestartAfterPowerOff();
    } else {
        m_host.AppendLogLine(res(5408), LogColors::Failure);
        ok = false;
    }

    if (ok) {
        m_host.AppendLogLine(res(5410), LogColors::AutoEnd);
        m_link.AddLog(res(5510, {now()}));
    } else {
        m_host.AppendLogLine(res(5411), LogColors::Failure);
        m_link.AddLog(res(5511, {now()}));
    }
    m_host.SetNewDataFlag();
    m_host.RestoreAutoBoxes();
    m_host.UnloadProgress();
    gBusyState = BusyIdle;
    // Comes after the boxes, the window and the busy state are restored. A failed run leaves the
    // program open, with its red lines still on the pane.
    if (ok && gAutoTerminate)
        m_host.EndProgram();
}
