// The import of the log kinds from the memory image in the dump file: each kind's collection parses
// its area, every record stores itself under the connected instrument, and the step reports itself.
#include <QDateTime>
#include <QDir>
#include <QStringList>

#include <iterator>
#include <type_traits>
#include <utility>

#include "core/DiskSync.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/WorkPump.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "download/StepClock.h"
#include "download/StoreProgress.h"
#include "link/uclQmif.h"
#include "logs/LogBatchStore.h"
#include "logs/LogCollection.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/clsSnapShots.h"
#include "logs/trend/StrayTrendFiles.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"
#include "mainwindow/frmMain.h"

using StepClock::ElapsedText;
using StepClock::NowText;

// Texts and rules of one kind's import step.
struct ImportTexts {
    int start, update, complete, failed, noData;      // log pane
    int slStart, slFinished, slFailHeader, slFailed;  // serial log
    bool archivesOnError;       // a record whose save failed moves the serial log to "ErrorLogs"
    bool setsNewData;
    bool paneNeedsModelSwitch;  // log-pane lines only with the "-7T" switch, except a failure
};

namespace {

const ImportTexts kIntervalTexts{5418, 5419, 5420, 5421, 5443, 5523, 5525, 5526, 5527, true, true, false};
const ImportTexts kAlarmTexts{5423, 5424, 5425, 5426, 5444, 5530, 5531, 5532, 5533, true, true, false};
const ImportTexts kAlarmEventTexts{5447, 5448, 5449, 5450, 5451, 5571, 5573, 5574, 5575, false, true, false};
const ImportTexts kTroubleEventTexts{5452, 5453, 5454, 5455, 5456, 5577, 5579, 5580, 5581, false, true, false};
const ImportTexts kPowerEventTexts{5457, 5458, 5459, 5460, 5461, 5583, 5585, 5586, 5587, false, false, true};
const ImportTexts kSettingEventTexts{5487, 5488, 5489, 5490, 5491, 5593, 5595, 5596, 5597, false, false, true};
const ImportTexts kHistoryTexts{0, 0, 0, 5466, 0, 30724, 30725, 30726, 30727, true, false, false};
const ImportTexts kSnapShotTexts{5467, 5468, 5469, 5470, 5471, 30720, 30721, 30722, 30723, false, true, true};

enum class SerialLine { Start, Finished, FailHeader, Failed };

QString serialText(const ImportTexts &t, SerialLine line, const QVariantList &args = {})
{
    const int ids[] = {t.slStart, t.slFinished, t.slFailHeader, t.slFailed};
    return GetResText(ids[int(line)], args);
}

// What the link hands the image to: the collection's own verdict on its parse is kept apart from
// the hand-over, so that a parse that stopped early still stores what it found and is reported. A
// collection that found nothing to read says false without naming a failure: that is no failure.
struct ParseCapture {
    LogCollectionBase &collection;
    bool parsed = false;
    bool ReadBinaryLog(const QString &path)
    {
        parsed = collection.ReadBinaryLog(path) || collection.FailLine().isEmpty();
        return true;
    }
};

}  // namespace

template <class Collection>
bool DownloadWorkflow::importKind(const ImportTexts &texts)
{
    const bool pane = !texts.paneNeedsModelSwitch || gModelSwitch;
    Collection collection;
    collection.setModelName(link().ModelName().toString());
    if (pane)
        AppendLogLine(GetResText(texts.start), LogColors::Step);
    link().AddLog(serialText(texts, SerialLine::Start, {NowText()}));
    const QDateTime start = QDateTime::currentDateTime();

    ParseCapture capture{collection};
    bool result = link().ReadBinDump(m_w.DumpFilePath, &capture);
    bool recordError = false;
    if (result) {
        // whatever the parse found is stored, also when it stopped early
        QStringList failures;
        if (!capture.parsed)
            failures << collection.FailLine().split(QStringLiteral("\r\n"));
        const int n = collection.Count();
        if (n >= 1 && pane)
            AppendLogLine(GetResText(texts.update), LogColors::Step);
        failures << StoreLogs(collection, &current(), &recordError);
        // a refusal the walk named is not said again by its record, nor one reason once per record
        failures.removeDuplicates();
        // a walk that went through may still have found something worth a word; what it and the
        // stores say of what is stored is true only once the store is committed
        if (capture.parsed && !collection.FailLine().isEmpty())
            m_notices << collection.FailLine();
        keepStoredTrends(collection);
        keepStoreNotes(collection);
        if (failures.isEmpty() && n >= 1) {
            // said stored only once the download's store is committed
            m_kindsStored << StoredKind{&texts, pane, start};
        } else if (failures.isEmpty()) {
            if (pane)
                AppendLogLine(GetResText(texts.noData), LogColors::NoData);
            link().AddLog(serialText(texts, SerialLine::Finished, {NowText(), ElapsedText(start)}));
        } else {
            // some logs of this kind are not stored: never shown as complete
            logKindFailed(texts, failures, start);
            result = false;
        }
    } else if (link().Cancel()) {
        logCancelled();
    } else {
        logKindFailed(texts, {collection.FailLine()}, start);
    }
    if (texts.setsNewData)
        m_w.NewDataFlag = true;
    if (recordError && texts.archivesOnError)
        ArchiveSerialLog();
    return result;
}

template <class Collection>
void DownloadWorkflow::keepStoredTrends(const Collection &collection)
{
    if constexpr (std::is_base_of_v<TrendLogRecord, std::remove_pointer_t<decltype(collection.Item(1))>>) {
        for (qint32 i = 1; i <= collection.Count(); ++i) {
            const TrendLogRecord *record = collection.Item(i);
            if (record->Stored().seqNo > 0)
                m_storedTrends << record->Stored();
            if (record->GrownFrom() >= 0)
                m_grownTrends << GrownTrend{record->Stored().path, record->GrownFrom(),
                                            TrendRecordCount(record->Stored().bytes.size())};
        }
    }
}

template <class Collection>
void DownloadWorkflow::keepStoreNotes(const Collection &collection)
{
    if constexpr (requires { collection.Item(1)->StoreNote(); }) {
        for (qint32 i = 1; i <= collection.Count(); ++i)
            if (const QString note = collection.Item(i)->StoreNote(); !note.isEmpty())
                m_notices << note;
    }
}

void DownloadWorkflow::reportNotice(const QString &text)
{
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        AppendLogLine(GetResText(30352, {line}), LogColors::Failure);
        link().AddLog(line + QStringLiteral("\r\n"));
    }
}

// A failed kind is shown whatever the switches, so that it is never taken for a complete one, and
// with what failed (a refused block names itself), each reason a line of its own: no notice.
void DownloadWorkflow::logKindFailed(const ImportTexts &texts, const QStringList &failures, const QDateTime &start)
{
    AppendLogLine(GetResText(texts.failed), LogColors::Failure);
    const QString reasons = failures.join(QStringLiteral("\r\n"));
    for (const QString &line : reasons.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        AppendLogLine(line, LogColors::Failure);
    link().AddLog(serialText(texts, SerialLine::FailHeader));
    if (!reasons.isEmpty())
        link().AddLog(reasons + QStringLiteral("\r\n"));
    link().AddLog(serialText(texts, SerialLine::Failed, {NowText(), ElapsedText(start)}));
}

bool DownloadWorkflow::ImportIntervalTrends()
{
    return importKind<clsIntervals>(kIntervalTexts);
}

bool DownloadWorkflow::ImportAlarmTrends()
{
    return importKind<clsAlarms>(kAlarmTexts);
}

bool DownloadWorkflow::ImportAlarmEvents()
{
    return importKind<clsAlarmEvents>(kAlarmEventTexts);
}

bool DownloadWorkflow::ImportTroubleEvents()
{
    return importKind<clsTroubleEvents>(kTroubleEventTexts);
}

bool DownloadWorkflow::ImportPowerEvents()
{
    return importKind<clsPowerEvents>(kPowerEventTexts);
}

bool DownloadWorkflow::ImportSettingEvents()
{
    return importKind<clsSettingEvents>(kSettingEventTexts);
}

// The snapshot pages: cleared with the rest of the memory, so read and stored with every download.
bool DownloadWorkflow::ImportSnapShots()
{
    return importKind<clsSnapShots>(kSnapShotTexts);
}

// No lines on the log pane while it goes well, only its end in the serial log; a folder that was not
// stored, or a commit that fails, fails the step.
bool DownloadWorkflow::ImportHistories()
{
    const QDateTime start = QDateTime::currentDateTime();
    clsHistorys collection;
    collection.setModelName(link().ModelName().toString());
    ParseCapture capture{collection};
    if (!link().ReadBinDump(m_w.DumpFilePath, &capture)) {
        if (!link().Cancel())
            logKindFailed(kHistoryTexts, {collection.FailLine()}, start);
        return false;
    }
    QStringList failures;
    if (!capture.parsed)
        failures << collection.FailLine();
    bool folderError = false;
    bool stored = false;
    for (int i = 1; i <= collection.Count(); ++i) {
        auto *folder = collection.Item(i);
        folder->setInstrument(&current());
        WorkPump::step();
        if (folder->Dcount() > 0) {
            QString error;
            if (!folder->HistoryUpdate(&error))
                failures << error;
            folderError = folderError || folder->Error();
            stored = true;
        }
    }
    // once the store is undone, every folder meets the same reason
    failures.removeDuplicates();
    if (!failures.isEmpty())
        logKindFailed(kHistoryTexts, failures, start);
    else if (stored)
        m_kindsStored << StoredKind{&kHistoryTexts, false, start};  // said once the commit is known
    if (folderError)
        ArchiveSerialLog();
    return failures.isEmpty();
}

// The kinds in their fixed order, each whatever became of the one before. All of them are stored
// under one commit, so that a download's logs reach the disk together and are synced once; a kind
// that fails is undone alone. Only a failed commit loses them all: that is reported as the failure
// of the download, and the instrument's memory is then not cleared. Trend files that lose their rows
// so (or by a kill before the commit) are removed. The trend files are synced to the disk together,
// before the commit.
bool DownloadWorkflow::runImports()
{
    TrendStoreMark storing;
    GatheredSyncs syncs;
    LogBatch download(gDatabasePath);
    if (download.busy()) {
        AppendLogLine(GetResText(30223), LogColors::Failure);
        link().AddLog(GetResText(30223) + QStringLiteral("\r\n"));
        return false;
    }
    m_storedTrends.clear();
    m_grownTrends.clear();
    m_kindsStored.clear();
    m_notices.clear();
    // each kind with what the transfer window says while it is stored, and its texts
    struct Kind {
        int storing;
        bool (DownloadWorkflow::*import)();
        const ImportTexts *texts;
    };
    const Kind kinds[] = {{5419, &DownloadWorkflow::ImportIntervalTrends, &kIntervalTexts},
                          {5424, &DownloadWorkflow::ImportAlarmTrends, &kAlarmTexts},
                          {5448, &DownloadWorkflow::ImportAlarmEvents, &kAlarmEventTexts},
                          {5453, &DownloadWorkflow::ImportTroubleEvents, &kTroubleEventTexts},
                          {5626, &DownloadWorkflow::ImportHistories, &kHistoryTexts},
                          {5458, &DownloadWorkflow::ImportPowerEvents, &kPowerEventTexts},
                          {5488, &DownloadWorkflow::ImportSettingEvents, &kSettingEventTexts},
                          {5468, &DownloadWorkflow::ImportSnapShots, &kSnapShotTexts}};
    StoreProgress progress(*m_upload, int(std::size(kinds)));
    bool all = true;
    // Once SQLite has undone the download's store, a later kind could store nothing: it is not
    // begun, and fails with the reason the store was undone for.
    for (const Kind &kind : kinds) {
        if (download.lost()) {
            m_kindsStored << StoredKind{kind.texts, true, QDateTime::currentDateTime()};
            continue;
        }
        progress.beginKind(GetResText(kind.storing));
        all = (this->*kind.import)() && all;
    }
    QString error;
    const bool lost = download.lost();
    // the trend files first: a committed row never names a file that is not on the disk
    bool stored = syncs.sync(&error);
    if (stored)
        stored = storing.committing(&error) && download.finish(&error);
    if (!stored) {
        reportStoredKinds(false, error);
        // an undone store was told by the kind that met its failure
        if (!lost) {
            const QString why = GetResText(30370, {error});
            AppendLogLine(why, LogColors::Failure);
            link().AddLog(why + QStringLiteral("\r\n"));
        }
        AppendLogLine(GetResText(5466), LogColors::Failure);
        reportGrownTrends(false);
        m_notices.clear();
        return false;
    }
    storing.committed();
    reportStoredKinds(true);
    reportGrownTrends(true);
    for (const QString &notice : std::as_const(m_notices))
        reportNotice(notice);
    m_notices.clear();
    return all;
}

void DownloadWorkflow::reportStoredKinds(bool stored, const QString &undone)
{
    for (const StoredKind &kind : std::as_const(m_kindsStored)) {
        const ImportTexts &texts = *kind.texts;
        if (!stored) {
            logKindFailed(texts, {undone}, kind.start);
            continue;
        }
        if (kind.pane)
            AppendLogLine(GetResText(texts.complete), LogColors::Step);
        link().AddLog(serialText(texts, SerialLine::Finished, {NowText(), ElapsedText(kind.start)}));
    }
    m_kindsStored.clear();
}

void DownloadWorkflow::reportGrownTrends(bool stored)
{
    for (const GrownTrend &log : std::as_const(m_grownTrends))
        reportNotice(stored ? GetCountResText(log.from, 30357, 30356, {QDir::toNativeSeparators(log.path), log.from, log.to})
                            : GetCountResText(log.from, 30369, 30366, {QDir::toNativeSeparators(log.path), log.from, log.to}));
    m_grownTrends.clear();
}

void DownloadWorkflow::cmdInportDat_Click()
{
    const Running running(*this);
    setWaitCursor(true);
    link().AcceptImageAsItLies(m_w.DumpFilePath);
    runImports();
    setWaitCursor(false);
}
