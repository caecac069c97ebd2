#include "core/Database.h"

#include <QFileInfo>
#include <QSqlError>

namespace {
QString connectionName(const QString &path)
{
    return QStringLiteral("qm7t:") + QFileInfo(path).absoluteFilePath();
}
}  // namespace

QSqlDatabase Database::connection(const QString &path, QString *error)
{
    const QString name = connectionName(path);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QFileInfo(path).absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return db;
    }
    // WAL with full sync: a killed program never leaves a half-stored log, a commit is on disk.
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return db;
}

void Database::close(const QString &path)
{
    const QString name = connectionName(path);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void Database::closeAll()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(QStringLiteral("qm7t:")))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

DbTransaction::DbTransaction(QSqlDatabase db) : m_db(db)
{
    m_open = m_db.transaction();
    if (!m_open)
        m_error = m_db.lastError().text();
}

DbTransaction::~DbTransaction()
{
    if (m_open)
        m_db.rollback();
}

bool DbTransaction::commit()
{
    if (!m_open)
        return false;
    m_open = false;
    if (m_db.commit())
        return true;
    m_error = m_db.lastError().text();
    m_db.rollback();
    return false;
}

bool DbExec(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString *error)
{
    QSqlQuery q(db);
    return DbSelect(q, sql, binds, error);
}

bool DbSelect(QSqlQuery &query, const QString &sql, const QVariantList &binds, QString *error)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds.at(i));
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

VbDate DbToDate(const QVariant &v, bool *isNull)
{
    if (isNull)
        *isNull = v.isNull();
    if (v.isNull())
        return VbDate();
    bool ok = false;
    const VbDate d = VbDate::fromIso(v.toString(), &ok);
    if (ok)
        return d;
    // A number is a day number.
    const double days = v.toDouble(&ok);
    return ok ? VbDate::fromDays(days) : VbDate();
}
