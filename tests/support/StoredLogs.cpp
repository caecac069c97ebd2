#include "support/StoredLogs.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <functional>

#include "core/Database.h"

namespace {
// A connection of its own, so that the program's connection (in the same process or not) is untouched.
class OwnConnection {
public:
    explicit OwnConnection(const QString &path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~OwnConnection() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
};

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
        const QJsonObject h = head.toObject();
        const QString table = h.value(QStringLiteral("Types")).toInt() == 3 ? QStringLiteral("cHistory") : QStringLiteral("Bump");
        for (const QJsonValue &d : rows(db, QStringLiteral("Select Dates, Count(*) From %1 Group By Dates Order By Dates").arg(table),
                                        [](const QSqlQuery &q) {
                                            return QJsonObject{{QStringLiteral("Dates"), q.value(0).toString()},
                                                               {QStringLiteral("entries"), q.value(1).toInt()}};
                                        })) {
            QJsonObject entry = h;
            entry.insert(QStringLiteral("Dates"), d.toObject().value(QStringLiteral("Dates")));
            entry.insert(QStringLiteral("entries"), d.toObject().value(QStringLiteral("entries")));
            out << entry;
        }
    }
    return out;
}
}  // namespace

namespace TestSupport {

QJsonObject storedLogs(const QString &databasePath, const QJsonObject &expected)
{
    OwnConnection c(databasePath);
    const QSqlDatabase db = c.db();
    const QString gasSql = QStringLiteral("Select GasNo, GasName, Alarm_Type, Dates From %1 Order By SeqNo");
    const std::map<QString, std::function<QJsonArray()>> kinds{
        {QStringLiteral("alarmEvents"), [&] { return rows(db, gasSql.arg(QStringLiteral("Alarm_Event")), gasEvent); }},
        {QStringLiteral("troubleEvents"), [&] { return rows(db, gasSql.arg(QStringLiteral("Trouble_Event")), gasEvent); }},
        {QStringLiteral("powerEvents"),
         [&] {
             return rows(db, QStringLiteral("Select LogCnt, Dates, Power_Type From Power_Event Order By SeqNo"),
                         [](const QSqlQuery &q) {
                             return QJsonObject{{QStringLiteral("LogCnt"), q.value(0).toInt()},
                                                {QStringLiteral("Dates"), q.value(1).toString()},
                                                {QStringLiteral("Power_Type"), DbToBool(q.value(2))}};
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
    };
    QJsonObject stored;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const auto kind = kinds.find(it.key());
        stored.insert(it.key(), kind == kinds.end() ? QJsonValue(QStringLiteral("no reader for this kind")) : kind->second());
    }
    return stored;
}

QString integrityCheck(const QString &databasePath)
{
    OwnConnection c(databasePath);
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        return QStringLiteral("cannot be checked");
    return q.value(0).toString();
}

}  // namespace TestSupport
