/*
 * Reads the single interval trend of a database together with its trend file, and can damage that
 * file on purpose. queryRows() supplies the rows and trendFile() turns a Log_head row into a path
 * under the Data folder. damageStoredIntervalTrend() takes its path from storedIntervalTrend(), so
 * it too depends on there being exactly one such log.
 */
#include "support/StoredIntervalTrend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "logs/trend/modTrendFile.h"

namespace TestSupport {
namespace {
// The rows a statement gives, each column by name; read through a connection of its own, closed after.
QList<QVariantMap> queryRows(const QString &databasePath, const QString &sql, const QVariantList &binds = {})
{
    QList<QVariantMap> rows;
    {
        // The inner block ends the life of db and q before removeDatabase(), which needs a
        // connection nobody uses any more. A failed open, prepare or exec gives an empty list,
        // just as a query without rows does.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stored interval"));
        db.setDatabaseName(databasePath);
        QSqlQuery q(db);
        if (db.open() && q.prepare(sql)) {
            for (const QVariant &bind : binds)
                q.addBindValue(bind);
            if (q.exec()) {
                while (q.next()) {
                    QVariantMap row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row.insert(q.record().fieldName(i), q.value(i));
                    rows << row;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stored interval"));
    return rows;
}

// <data folder beside the database>/yy/mm/<name>.Dat of FolderID "mm/yy"
QString trendFile(const QString &databasePath, const QString &folderId, const QString &names)
{
    return QFileInfo(databasePath).absolutePath()
           + QStringLiteral("/Data/%1/%2/%3.Dat").arg(folderId.right(2), folderId.left(2), SanitizeFileName(names));
}
}  // namespace

StoredIntervalTrend storedIntervalTrend(const QString &databasePath)
{
    StoredIntervalTrend t;
    const QList<QVariantMap> heads = queryRows(databasePath, QStringLiteral("Select * From Log_head Where Types = 1"));
    if (heads.size() != 1)
        return t;
    t.head = heads.first();
    // take() reads the key and drops it from head in one go. The value then selects the event rows
    // that belong to this log.
    t.seqNo = t.head.take(QStringLiteral("SeqNo")).toInt();
    t.events = queryRows(databasePath,
                         QStringLiteral("Select Datetimes, BaseDate, Gas1Event, Gas2Event, Gas3Event, Gas4Event, "
                                        "Gas5Event, Gas6Event, CommonData From Interval_Event Where RelNo = ? "
                                        "Order By SeqNo"),
                         {t.seqNo});
    // The path is filled in even if the file cannot be opened; only bytes stays empty then.
    t.path = trendFile(databasePath, t.head.value(QStringLiteral("FolderID")).toString(),
                       t.head.value(QStringLiteral("Names")).toString());
    QFile f(t.path);
    if (f.open(QIODevice::ReadOnly))
        t.bytes = f.readAll();
    return t;
}

std::pair<QString, QByteArray> damageStoredIntervalTrend(const QString &databasePath)
{
    const QString path = storedIntervalTrend(databasePath).path;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return {};
    QByteArray bytes = file.readAll();
    // Of 1000 bytes, 250 are zeroed, from offset 250 to 499, so the start and the second half stay
    // as they were.
    const qsizetype zeroed = bytes.size() / 4;
    bytes.replace(zeroed, zeroed, QByteArray(zeroed, '\0'));
    // A quarter shorter than one record is refused before anything is written. The seek is needed
    // because readAll() left the position at the end.
    if (zeroed < TrendFileLayout::RecordSize || !file.seek(0) || file.write(bytes) != bytes.size())
        return {};
    return {path, bytes};
}

QStringList keptTrendCopies(const QString &trendFile)
{
    const QFileInfo info(trendFile);
    return info.dir().entryList({info.fileName() + QStringLiteral(".replaced-*")}, QDir::Files);
}

qint64 intervalKindRoom(const QString &databasePath)
{
    constexpr qint64 page = 4096;
    qint64 room = 0;
    for (const QVariantMap &row :
         queryRows(databasePath, QStringLiteral("Select FolderID, Names From Log_head Where Types In (1, 9)"))) {
        const qint64 size = QFileInfo(trendFile(databasePath, row.value(QStringLiteral("FolderID")).toString(),
                                                row.value(QStringLiteral("Names")).toString()))
                                .size();
        // Rounds up to whole pages: 4096 bytes count as 4096, 4097 as 8192, and a missing file,
        // whose size is 0, as nothing.
        room += (size + page - 1) / page * page;
    }
    return room;
}
}  // namespace TestSupport
