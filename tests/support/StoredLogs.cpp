/*
 * Turns a database and its trend files into JSON that can be compared with the logs a memory image
 * is expected to yield. storedLogs() describes what the database holds, storableLogs() reduces the
 * expectation to the same form, and nothingStored() gives that form for an empty database. All
 * three go by the kind names in kKinds, so their results carry matching keys. strayTrendFiles()
 * and integrityCheck() look at the files on disk and at the database itself. Each reader opens an
 * OwnConnection for the length of its call.
 */
#include "support/StoredLogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <functional>

#include "core/Database.h"
#include "logs/trend/modTrendFile.h"

namespace {
// A connection of its own, so that the program's connection (in the same process or not) is untouched.
class OwnConnection {
public:
    // A fresh UUID as the name keeps connections that exist at the same time apart. A failed open
    // is not reported here: the statements run on it fail later, and rows() then gives an empty
    // array.
    explicit OwnConnection(const QString &path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    // Handles from db() and queries made on them must be gone by now. The callers see to that by
    // declaring the OwnConnection first, so that it is destroyed last.
    ~OwnConnection() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
};

// Runs one statement and has the callback turn each row into an object. The array keeps the order
// of the rows, and arrays compare element by element, which is why the statements carry an Order
// By. A failing statement gives an empty array.
QJsonArray rows(const QSqlDatabase &db, const QString &sql, const std::function<QJsonObject(const QSqlQuery &)> &row)
{
    QJsonArray out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return out;
    while (q.next())
        out << row(q);
    return out;
}

// Reads columns by position, so it fits only a statement selecting GasNo, GasName, Alarm_Type and
// Dates in this order, as gasSql in storedLogs() does.
QJsonObject gasEvent(const QSqlQuery &q)
{
    return QJsonObject{{QStringLiteral("GasNo"), q.value(0).toInt()}, {QStringLiteral("GasName"), q.value(1).toString()},
                       {QStringLiteral("Alarm_Type"), q.value(2).toInt()}, {QStringLiteral("Dates"), q.value(3).toString()}};
}

QJsonArray histories(const QSqlDatabase &db)
{
    QJsonArray out;
    for (const QJsonValue &head : rows(db, QStringLiteral("Select Types, Names From Log_head Where Types In (3, 10) Order By Types"),
                                       [](const QSqlQuery &q) {
                                           return QJsonObject{{QStringLiteral("Types"), q.value(0).toInt()},
                                                              {QStringLiteral("Names"), q.value(1).toString()}};
                                       })) {
        // Type 3 has its entries in cHistory, type 10 in Bump. The table is grouped by date as a
        // whole, without reference to the head.
        const QJsonObject h = head.toObject();
        const QString table = h.value(QStringLiteral("Types")).toInt() == 3 ? QStringLiteral("cHistory") : QStringLiteral("Bump");
        for (const QJsonValue &d : rows(db, QStringLiteral("Select Dates, Count(*) From %1 Group By Dates Order By Dates").arg(table),
                                        [](const QSqlQuery &q) {
                                            return QJsonObject{{QStringLiteral("Dates"), q.value(0).toString()},
                                                               {QStringLiteral("entries"), q.value(1).toInt()}};
                                        })) {
            // One object per date, each with the head's Types and Names: a table with 4 rows of
            // one date and 2 of another gives two objects, with entries 4 and 2. A head whose
            // table is empty adds none.
            QJsonObject entry = h;
            entry.insert(QStringLiteral("Dates"), d.toObject().value(QStringLiteral("Dates")));
            entry.insert(QStringLiteral("entries"), d.toObject().value(QStringLiteral("entries")));
            out << entry;
        }
    }
    return out;
}
// Trend logs of the given kinds (1 and 9 interval, 2 alarm) with their trend file's record count and
// its highest CH4 reading.
QJsonArray trends(const QSqlDatabase &db, const QString &dataFolder, const QString &types)
{
    // The types text goes into the statement as it stands, as a list such as "1, 9". The inner
    // Select counts the Interval_Event rows that refer to the log.
    return rows(db,
                QStringLiteral("Select Types, Names, Dates, FolderID, UserID, StationID, SerialNo, Dcount, "
                               "(Select Count(*) From Interval_Event e Where e.RelNo = h.SeqNo) "
                               "From Log_head h Where Types In (%1) Order By SeqNo").arg(types),
                [&dataFolder](const QSqlQuery &q) {
                    const QString folder = q.value(3).toString();
                    const QString names = q.value(1).toString();
                    // FolderID is turned round for the path: "03/24" leads to the folder 24/03
                    // under dataFolder.
                    const QFileInfo file(dataFolder + QLatin1Char('/') + folder.right(2) + QLatin1Char('/') + folder.left(2)
                                         + QLatin1Char('/') + SanitizeFileName(names) + QStringLiteral(".Dat"));
                    std::vector<TrendRecord> records;
                    ReadTrendFile(file.filePath(), TrendRecordCount(file.size()), records);
                    // A trend without records keeps this starting value, so its peak shows as
                    // -101.
                    float peak = -101;
                    for (const TrendRecord &r : records)
                        peak = qMax(peak, r.values[0]);
                    // Dcount is what the database row says, while trendRecords is worked out from
                    // the size of the file. Having both in the object shows when row and file
                    // disagree.
                    return QJsonObject{{QStringLiteral("Types"), q.value(0).toInt()},
                                       {QStringLiteral("Names"), names},
                                       {QStringLiteral("Dates"), q.value(2).toString()},
                                       {QStringLiteral("FolderID"), folder},
                                       {QStringLiteral("UserID"), q.value(4).toString()},
                                       {QStringLiteral("StationID"), q.value(5).toString()},
                                       {QStringLiteral("SerialNo"), q.value(6).toString()},
                                       {QStringLiteral("Dcount"), q.value(7).toInt()},
                                       {QStringLiteral("events"), q.value(8).toInt()},
                                       {QStringLiteral("trendRecords"), int(TrendRecordCount(file.size()))},
                                       {QStringLiteral("peak"), double(peak)}};
                });
}

// Snapshot logs (11 normal, 13 leak check, 16 benzene select), each with its one reading row.
QJsonArray snapshots(const QSqlDatabase &db)
{
    // The reading row may lie in SnapShot or in Leak, so both are counted and the sum should be 1.
    // The counts require the log's own date but the join does not: a Leak row of another date
    // supplies a Mode and still counts as 0.
    return rows(db,
                QStringLiteral("Select h.Types, h.LunchBreak, h.Dates, l.Mode, "
                               "(Select Count(*) From SnapShot s Where s.RelNo = h.SeqNo And s.Dates = h.Dates) "
                               "+ (Select Count(*) From Leak k Where k.RelNo = h.SeqNo And k.Dates = h.Dates) "
                               "From Log_head h Left Join Leak l On l.RelNo = h.SeqNo "
                               "Where h.Types In (11, 13, 16) Order By h.SeqNo"),
                [](const QSqlQuery &q) {
                    QJsonObject log{{QStringLiteral("Types"), q.value(0).toInt()},
                                    {QStringLiteral("LunchBreak"), q.value(1).toInt()},
                                    {QStringLiteral("Dates"), q.value(2).toString()}};
                    // A log without a Leak row gets no Mode key at all, rather than an empty one.
                    if (!q.value(3).isNull())
                        log.insert(QStringLiteral("Mode"), q.value(3).toString());
                    // a log without its reading row, or with more than one, shows as another log
                    if (q.value(4).toInt() != 1)
                        log.insert(QStringLiteral("rows"), q.value(4).toInt());
                    return log;
                });
}

// The kinds that take part in a comparison; one not listed here is left out on both sides. Each
// name also needs an entry in the map of storedLogs(), where at() throws for a missing one.
const QStringList kKinds{QStringLiteral("interval"),      QStringLiteral("alarm"),      QStringLiteral("alarmEvents"),
                         QStringLiteral("troubleEvents"), QStringLiteral("powerEvents"), QStringLiteral("settingEvents"),
                         QStringLiteral("history"),       QStringLiteral("snapshot")};
}  // namespace

namespace TestSupport {

// Keeps the expected logs that should reach the database and strips the keys storedLogs() does not
// produce. Of three logs, one of them with stored false, two remain.
QJsonObject storableLogs(const QJsonObject &expected)
{
    QJsonObject out;
    for (const QString &kind : kKinds) {
        if (!expected.contains(kind))
            continue;
        QJsonArray logs;
        for (const QJsonValue &v : expected.value(kind).toArray()) {
            QJsonObject log = v.toObject();
            // A log without the stored flag counts as one to be stored.
            if (!log.value(QStringLiteral("stored")).toBool(true))
                continue;
            log.remove(QStringLiteral("key"));
            log.remove(QStringLiteral("stored"));
            logs << log;
        }
        // Inserted even when every log was skipped, because storedLogs() likewise gives an empty
        // array for a kind without rows.
        out.insert(kind, logs);
    }
    return out;
}

// Takes its keys from storableLogs(), so it equals the result of storedLogs() on a database whose
// tables are empty.
QJsonObject nothingStored(const QJsonObject &expected)
{
    QJsonObject empty;
    const QJsonObject storable = storableLogs(expected);
    for (auto it = storable.begin(); it != storable.end(); ++it)
        empty.insert(it.key(), QJsonArray());
    return empty;
}

QJsonObject storedLogs(const QString &databasePath, const QJsonObject &expected)
{
    OwnConnection c(databasePath);
    const QSqlDatabase db = c.db();
    const QString dataFolder = QFileInfo(databasePath).absolutePath() + QStringLiteral("/Data");
    const QString gasSql = QStringLiteral("Select GasNo, GasName, Alarm_Type, Dates From %1 Order By SeqNo");
    // Building the map runs no query; each entry does so when it is called. The lambdas hold
    // references to db, dataFolder and gasSql, so the map may not leave this function.
    const std::map<QString, std::function<QJsonArray()>> kinds{
        {QStringLiteral("alarmEvents"), [&] { return rows(db, gasSql.arg(QStringLiteral("Alarm_Event")), gasEvent); }},
        {QStringLiteral("troubleEvents"), [&] { return rows(db, gasSql.arg(QStringLiteral("Trouble_Event")), gasEvent); }},
        {QStringLiteral("powerEvents"),
         [&] {
             return rows(db, QStringLiteral("Select LogCnt, Dates, Power_Type From Power_Event Order By SeqNo"),
                         [](const QSqlQuery &q) {
                             return QJsonObject{{QStringLiteral("LogCnt"), q.value(0).toInt()},
                                                {QStringLiteral("Dates"), q.value(1).toString()},
                                                {QStringLiteral("Power_Type"), DbReadYesNo(q.value(2)).value()}};
                         });
         }},
        {QStringLiteral("settingEvents"),
         [&] {
             return rows(db, QStringLiteral("Select ChangeDate, Pno, SettingData From Setting_Event Order By SeqNo"),
                         [](const QSqlQuery &q) {
                             return QJsonObject{{QStringLiteral("ChangeDate"), q.value(0).toString()},
                                                {QStringLiteral("Pno"), q.value(1).toString()},
                                                {QStringLiteral("SettingData"), q.value(2).toString()}};
                         });
         }},
        {QStringLiteral("history"), [&] { return histories(db); }},
        {QStringLiteral("snapshot"), [&] { return snapshots(db); }},
        {QStringLiteral("interval"), [&] { return trends(db, dataFolder, QStringLiteral("1, 9")); }},
        {QStringLiteral("alarm"), [&] { return trends(db, dataFolder, QStringLiteral("2")); }},
    };
    QJsonObject stored;
    // Only kinds that are expected are read, so rows of another kind do not show up in the result.
    for (const QString &kind : kKinds)
        if (expected.contains(kind))
            stored.insert(kind, kinds.at(kind)());
    return stored;
}

// Lists the files under Data that no trend log in Log_head accounts for, as paths relative to
// Data. Without a Data folder the list is empty.
QStringList strayTrendFiles(const QString &databasePath)
{
    OwnConnection c(databasePath);
    const QDir data(QFileInfo(databasePath).absolutePath() + QStringLiteral("/Data"));
    QStringList named;
    for (const QJsonValue &v : rows(c.db(), QStringLiteral("Select Names, FolderID From Log_head Where Types In (1, 2, 9)"),
                                    [](const QSqlQuery &q) {
                                        return QJsonObject{{QStringLiteral("Names"), q.value(0).toString()},
                                                           {QStringLiteral("FolderID"), q.value(1).toString()}};
                                    })) {
        const QString folder = v.toObject().value(QStringLiteral("FolderID")).toString();
        // Must have the very form relativeFilePath() gives below, since the two are compared as
        // text: FolderID "03/24" becomes "24/03/", then the cleaned name and ".Dat".
        named << folder.right(2) + QLatin1Char('/') + folder.left(2) + QLatin1Char('/')
                     + SanitizeFileName(v.toObject().value(QStringLiteral("Names")).toString()) + QStringLiteral(".Dat");
    }
    QStringList stray;
    QDirIterator it(data.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = data.relativeFilePath(it.next());
        // The full name has to match, so a copy kept beside a trend file with a further suffix
        // after ".Dat" is reported too.
        if (!named.contains(file))
            stray << file;
    }
    return stray;
}

// Returns the first row of SQLite's own check, which is "ok" for a sound database and otherwise
// the first problem found. A check that cannot run gives a text of its own, so it is not mistaken
// for "ok".
QString integrityCheck(const QString &databasePath)
{
    OwnConnection c(databasePath);
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        return QStringLiteral("cannot be checked");
    return q.value(0).toString();
}

}  // namespace TestSupport
