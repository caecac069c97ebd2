#include "support/StoredIntervalTrend.h"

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
}  // namespace

StoredIntervalTrend storedIntervalTrend(const QString &databasePath)
{
    StoredIntervalTrend t;
    const QList<QVariantMap> heads = queryRows(databasePath, QStringLiteral("Select * From Log_head Where Types = 1"));
    if (heads.size() != 1)
        return t;
    t.head = heads.first();
    t.seqNo = t.head.take(QStringLiteral("SeqNo")).toInt();
    t.events = queryRows(databasePath,
                         QStringLiteral("Select Datetimes, BaseDate, Gas1Event, Gas2Event, Gas3Event, Gas4Event, "
                                        "Gas5Event, Gas6Event, CommonData From Interval_Event Where RelNo = ? "
                                        "Order By SeqNo"),
                         {t.seqNo});
    // <data folder beside the database>/yy/mm/<name>.Dat of FolderID "mm/yy"
    const QString folderId = t.head.value(QStringLiteral("FolderID")).toString();
    const QString names = SanitizeFileName(t.head.value(QStringLiteral("Names")).toString());
    t.path = QFileInfo(databasePath).absolutePath()
             + QStringLiteral("/Data/%1/%2/%3.Dat").arg(folderId.right(2), folderId.left(2), names);
    QFile f(t.path);
    if (f.open(QIODevice::ReadOnly))
        t.bytes = f.readAll();
    return t;
}
}  // namespace TestSupport
