#include "browser/DeleteStoredLogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/FileErrorText.h"
#include "core/IdText.h"
#include "core/Globals.h"
#include "core/PowerWindow.h"
#include "core/ResourceStrings.h"
#include "core/SameModel.h"
#include "logs/LogRowReader.h"
#include "logs/trend/modTrendFile.h"

namespace {
// The detail tables that a folder or model deletion clears (SensorHistory is left alone).
const QStringList &LogDetailTables()
{
    static const QStringList tables{
        QStringLiteral("Interval_Data"), QStringLiteral("Alarm_Data"),    QStringLiteral("cHistory"),
        QStringLiteral("Interval_Event"), QStringLiteral("Alarm_Event"),  QStringLiteral("Trouble_Event"),
        QStringLiteral("Power_Event"),   QStringLiteral("Setting_Event"), QStringLiteral("Bump"),
        QStringLiteral("SnapShot"),      QStringLiteral("Leak")};
    return tables;
}

// The detail tables of one stored log of a kind; empty for a code that is no kind.
QStringList DetailTablesOf(qint32 types)
{
    switch (types) {
    case 1:
    case 9: return {QStringLiteral("Interval_Data"), QStringLiteral("Interval_Event")};
    case 2: return {QStringLiteral("Alarm_Data")};
    case 3: return {QStringLiteral("cHistory")};
    case 5: return {QStringLiteral("Alarm_Event")};
    case 6: return {QStringLiteral("Trouble_Event")};
    case 7: return {QStringLiteral("Power_Event")};
    case 8: return {QStringLiteral("SensorHistory")};
    case 10: return {QStringLiteral("Bump")};
    case 14: return {QStringLiteral("Setting_Event")};
    case 11:
    case 16: return {QStringLiteral("SnapShot")};
    case 13: return {QStringLiteral("Leak")};
    default: return {};
    }
}

const QString kTrendTypes = QStringLiteral("Types IN (1, 2, 9)");

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The Log_head rows a deletion takes, by a condition on Log_head alone: the detail rows go first,
// selected through it.
struct Headers {
    QString where;
    QVariantList binds;
};

QString TrendPath(const QSqlQuery &q)
{
    const QString names = q.value(1).toString();
    return names.isEmpty() ? QString() : TrendFilePath(q.value(0).toString(), names);
}

// The copies the stores kept of a trend file when they replaced it ("<file>.replaced-<stamp>"): they
// belong to its log and go with it.
QStringList KeptCopies(const QString &path)
{
    static const QRegularExpression stamp(QStringLiteral("^\\.replaced-\\d{14}(-\\d+)?$"));
    const QFileInfo info(path);
    const QString name = info.fileName();
    QStringList copies;
    for (const QString &entry : info.dir().entryList({QStringLiteral("*.replaced-*")}, QDir::Files | QDir::Hidden))
        if (entry.startsWith(name) && stamp.match(QStringView(entry).mid(name.size())).hasMatch())
            copies << info.dir().filePath(entry);
    return copies;
}

// Removes the files that no remaining log uses; those that stay are added to left.
void RemoveTrendFiles(QSqlDatabase db, const QStringList &files, QStringList &left)
{
    if (files.isEmpty())
        return;
    QSet<QString> inUse;
    QSqlQuery q(db);
    if (!DbSelect(q, QStringLiteral("SELECT FolderID, Names FROM Log_head WHERE ") + kTrendTypes)) {
        // which files other logs use is unknown: keep them all
        for (const QString &path : files)
            if (QFileInfo::exists(path))
                left << QDir::toNativeSeparators(path) + QStringLiteral(": ") + DbErrorText(q.lastError());
        return;
    }
    while (q.next())
        inUse.insert(TrendPath(q));
    for (const QString &path : files) {
        if (inUse.contains(path))
            continue;
        for (const QString &each : QStringList{path} + KeptCopies(path)) {
            QFile file(each);
            if (file.exists() && !file.remove())
                left << QDir::toNativeSeparators(each) + QStringLiteral(": ") + FileErrorText(file);
        }
    }
}

bool DeleteHeaders(QSqlDatabase db, const Headers &h, const QStringList &tables, QStringList &filesLeft,
                   QString *error)
{
    DbTransaction t(db);
    if (!t.ok())
        return fail(error, t.error());
    QStringList files, left;
    {
        QSqlQuery q(db);
        const QString select = QStringLiteral("SELECT FolderID, Names, SeqNo FROM Log_head WHERE (%1) AND %2");
        if (!DbSelect(q, select.arg(h.where, kTrendTypes), h.binds, error))
            return false;
        while (q.next()) {
            if (const QString path = TrendPath(q); !path.isEmpty())
                files << path;
            else if (!q.value(1).toString().isEmpty())  // a file outside the data folder is never removed
                left << GetResText(30368, {q.value(2).toInt(), q.value(0).toString()});
        }
    }
    for (const QString &table : tables)
        if (!DbExec(db,
                    QStringLiteral("DELETE FROM %1 WHERE RelNo IN (SELECT SeqNo FROM Log_head WHERE %2)")
                        .arg(table, h.where),
                    h.binds, error))
            return false;
    if (!DbExec(db, QStringLiteral("DELETE FROM Log_head WHERE ") + h.where, h.binds, error))
        return false;
    if (!t.commit())
        return fail(error, t.error());
    filesLeft << left;
    RemoveTrendFiles(db, files, filesLeft);
    return true;
}

// The logs of a snapshot kind and model that own a row of the log's instrument inside the power-on
// window around the log's date, the log itself first; none when the log is gone. The serial number
// is compared exactly, as the power window compares it.
bool PowerWindowLogs(QSqlDatabase db, const QString &model, qint32 types, qint32 seqNo, const QString &table,
                     PeriodReach &reach, QString *error)
{
    reach = PeriodReach();
    QSqlQuery head(db);
    if (!DbSelect(head,
                  QStringLiteral("SELECT Dates, SerialNo, FolderID, UserID, StationID FROM Log_head"
                                 " WHERE Model = ? COLLATE NOCASE AND Types = ? AND SeqNo = ?"),
                  {model, types, seqNo}, error))
        return false;
    if (!head.next())
        return true;
    std::optional<VbDate> dates;
    if (!LogRowReader(head, QStringLiteral("Log_head"), error, LogRowReader::Ruled).date(QStringLiteral("Dates"), dates))
        return false;
    // a log whose date does not read has no window to reach: it is deleted alone
    if (!dates) {
        reach.seqNos << seqNo;
        return true;
    }
    const QString serial = head.value(1).toString();
    // where a log lies in the tree, beside its kind, model and instrument: its month, user and
    // station as the tree shows them (a Null or blank one as its placeholder)
    const auto place = [](const QSqlQuery &q, int first) {
        QStringList texts;
        for (const int kind : {IdFolder, IdUser, IdStation})
            texts << BlankIdText(q.value(first + int(texts.size())).toString(), kind);
        return texts.join(u'\n');
    };
    const QString own = place(head, 2);
    if (!GetPowerWindow(model, serial, table, types, *dates, reach.period, error))
        return false;
    reach.seqNos << seqNo;
    QSqlQuery q(db);
    if (!DbSelect(q,
                  QStringLiteral("SELECT DISTINCT h.SeqNo, h.FolderID, h.UserID, h.StationID FROM %1 s, Log_head h"
                                 " WHERE s.RelNo = h.SeqNo AND h.Model = ? COLLATE NOCASE AND h.Types = ? AND s.SerialNo = ?"
                                 " AND s.Dates >= ? AND s.Dates <= ?")
                      .arg(table),
                  {model, types, serial, DbDate(reach.period.powerOn), DbDate(reach.period.last)}, error))
        return false;
    while (q.next()) {
        if (const qint32 n = q.value(0).toInt(); n != seqNo)
            reach.seqNos << n;
        reach.spread = reach.spread || place(q, 1) != own;
    }
    return true;
}

bool IsSnapshotKind(qint32 types)
{
    return types == 11 || types == 13 || types == 16;
}
}  // namespace

bool DeleteStoredLog(QSqlDatabase db, const QString &model, qint32 types, qint32 seqNo, QStringList &filesLeft,
                     QString *error)
{
    const QStringList tables = DetailTablesOf(types);
    if (tables.isEmpty())
        return true;
    Headers h{SameModel() + QStringLiteral(" AND Types = ? AND SeqNo = ?"), {model, types, seqNo}};
    if (IsSnapshotKind(types)) {
        PeriodReach reach;
        if (!PowerWindowLogs(db, model, types, seqNo, tables.first(), reach, error))
            return false;
        if (reach.seqNos.isEmpty())
            return true;
        h.where = SameModel() + QStringLiteral(" AND Types = ? AND SeqNo IN (%1)")
                      .arg(QStringList(reach.seqNos.size(), QStringLiteral("?")).join(u','));
        h.binds = QVariantList{model, types};
        for (const qint32 n : std::as_const(reach.seqNos))
            h.binds << n;
    }
    return DeleteHeaders(db, h, tables, filesLeft, error);
}

bool SnapshotPeriodReach(QSqlDatabase db, const QString &model, qint32 types, qint32 seqNo, PeriodReach &reach,
                         QString *error)
{
    reach = PeriodReach();
    return !IsSnapshotKind(types) || PowerWindowLogs(db, model, types, seqNo, DetailTablesOf(types).first(), reach, error);
}

bool DeleteLogsWhere(QSqlDatabase db, const QString &model, const LogCondition &condition, QStringList &filesLeft,
                     QString *error)
{
    if (condition.isEmpty())
        return DeleteModelLogs(db, model, filesLeft, error);
    const Headers h{SameModel() + QStringLiteral(" AND ( %1 )").arg(condition.sql()), QVariantList{model} + condition.binds()};
    return DeleteHeaders(db, h, LogDetailTables(), filesLeft, error);
}

bool DeleteModelLogs(QSqlDatabase db, const QString &model, QStringList &filesLeft, QString *error)
{
    return DeleteHeaders(db, Headers{SameModel(), {model}}, LogDetailTables(), filesLeft, error);
}

bool OtherModelStored(QSqlDatabase db, const QString &model, bool &stored, QString *error)
{
    QSqlQuery q(db);
    if (!DbSelect(q, QStringLiteral("SELECT 1 FROM Log_head WHERE Model <> ? COLLATE NOCASE LIMIT 1"), {model}, error))
        return false;
    stored = q.next();
    return true;
}

bool DeleteEveryLog(QSqlDatabase db, QStringList &filesLeft, QString *error)
{
    DbTransaction t(db);
    if (!t.ok())
        return fail(error, t.error());
    for (const QString &table : QStringList{QStringLiteral("Log_head")} + LogDetailTables())
        if (!DbExec(db, QStringLiteral("DELETE FROM ") + table, {}, error))
            return false;
    if (!t.commit())
        return fail(error, t.error());
    // An unset data folder would name the current folder.
    if (gDataFolder.isEmpty())
        return true;
    DeleteFolder(gDataFolder);
    if (QFileInfo::exists(gDataFolder) && !QDir(gDataFolder).isEmpty())
        filesLeft << GetResText(30716, {QDir::toNativeSeparators(gDataFolder)});
    QDir().mkpath(gDataFolder);
    return true;
}
