#include "core/Database.h"

#include <cmath>

#include <QFileInfo>
#include <QHash>
#include <QSqlError>

#include <memory>

#include "core/DbErrorText.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"

namespace {
QString connectionName(const QString &path)
{
    return QStringLiteral("qm7t:") + QFileInfo(path).absoluteFilePath();
}

// What the program keeps beside each open connection.
struct ConnectionState {
    int depth = 0;  // DbTransactions open on it
    // Why SQLite undid the outermost transaction by itself (a full disk, an I/O error): what the
    // transactions within it stored is gone, and none of them may begin or end as if it were not.
    QString lost;
    quint64 opening = 0;  // which opening of a connection of this program it is
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
};

QHash<QString, ConnectionState> &states()
{
    static QHash<QString, ConnectionState> s;
    return s;
}

// A transaction control statement, prepared once per connection; busy tells that another program
// holds the database.
bool execControl(QSqlDatabase db, const QString &sql, QString *error, bool *busy = nullptr)
{
    QString why;
    QSqlQuery *q = Database::prepared(db, sql, &why);
    if (q && q->exec())
        return true;
    if (q) {
        why = DbErrorText(q->lastError(), db);
        if (busy)
            *busy = q->lastError().nativeErrorCode() == QLatin1String("5");
    }
    if (error && error->isEmpty())
        *error = why;
    return false;
}

// Named by its file, as the database's other failures are, whichever of them met the undoing first.
QString lostText(const QSqlDatabase &db)
{
    return FileFailureText(db.databaseName(), GetResText(30704));
}

// Whether the outermost transaction on db is gone although DbTransactions are still open on it. A
// savepoint begun or released without one would open and commit a transaction of its own, so each
// asks first: "Begin" is refused only inside a transaction.
bool transactionLost(QSqlDatabase db, ConnectionState &state)
{
    if (!state.lost.isEmpty())
        return true;
    if (!execControl(db, QStringLiteral("Begin"), nullptr))
        return false;
    execControl(db, QStringLiteral("Rollback"), nullptr);
    state.lost = lostText(db);
    return true;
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
    // statements prepared before a close are gone with it
    states().remove(name);
    db.setDatabaseName(QFileInfo(path).absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = DbErrorText(db.lastError(), db);
        return db;
    }
    // A rollback journal with full sync: a killed program never leaves a half-stored log and a commit
    // is on disk. The data folder may lie on a network drive shared by several PCs, where a mode that
    // needs shared memory on one host (WAL) is unsafe; a file an earlier version left in WAL comes back.
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // A download stores each log under a savepoint of its one transaction: the pages a savepoint
    // would undo are kept in memory, not written to a temporary file page by page, and a full
    // memory's pages stay in the cache until the commit instead of being written out (and the
    // journal synced) on the way.
    q.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
    static quint64 openings = 0;
    states()[name].opening = ++openings;
    return db;
}

void Database::close(const QString &path)
{
    const QString name = connectionName(path);
    if (!QSqlDatabase::contains(name))
        return;
    states().remove(name);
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
        states().remove(name);
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlQuery *Database::prepared(QSqlDatabase db, const QString &sql, QString *error)
{
    auto &statements = states()[db.connectionName()].statements;
    if (const auto it = statements.constFind(sql); it != statements.constEnd())
        return it.value().get();
    auto q = std::make_shared<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        if (error)
            *error = DbErrorText(q->lastError(), db);
        return nullptr;
    }
    statements.insert(sql, q);
    return q.get();
}

QString Database::dataMark(QSqlDatabase db)
{
    // total_changes() counts the rows this connection changed; data_version moves with every commit
    // of another connection to the file. Neither survives a reopening, hence the opening's number.
    const ConnectionState &state = states()[db.connectionName()];
    if (state.depth > 0)
        return QString();
    const quint64 opening = state.opening;
    QSqlQuery *q = prepared(db, QStringLiteral("Select total_changes(), data_version From pragma_data_version"));
    if (!q || !q->exec() || !q->next())
        return QString();
    const QString mark = QStringLiteral("%1:%2:%3:%4")
                             .arg(db.connectionName())
                             .arg(opening)
                             .arg(q->value(0).toLongLong())
                             .arg(q->value(1).toLongLong());
    q->finish();
    return mark;
}

DbTransaction::DbTransaction(QSqlDatabase db, Kind kind) : m_db(db)
{
    ConnectionState &state = states()[m_db.connectionName()];
    if (state.depth == 0) {
        state.lost.clear();
        // Takes the right to write at once: a database another program holds is found here, after
        // one wait, not at each of the statements that follow. A file that no write may reach whole is
        // not written at all: a write that failed there could not be undone.
        m_error = DbSizeLimitRefusal(m_db.databaseName());
        const QString begin = kind == Whole ? QStringLiteral("Begin Exclusive") : QStringLiteral("Begin Immediate");
        m_open = m_error.isEmpty() && execControl(m_db, begin, &m_error, &m_busy);
    } else if (transactionLost(m_db, state)) {
        m_error = state.lost;
        m_lost = true;
    } else {
        m_savepoint = QStringLiteral("nested%1").arg(state.depth);
        m_open = execControl(m_db, QStringLiteral("Savepoint ") + m_savepoint, &m_error);
    }
    if (m_open)
        ++state.depth;
}

bool DbTransaction::lost() const
{
    return m_lost || (m_open && transactionLost(m_db, states()[m_db.connectionName()]));
}

DbTransaction::~DbTransaction()
{
    if (m_open)
        end(false);
}

bool DbTransaction::commit()
{
    return m_open && end(true);
}

bool DbTransaction::end(bool keep)
{
    m_open = false;
    ConnectionState &state = states()[m_db.connectionName()];
    if (state.depth > 0)
        --state.depth;
    bool kept = false;
    if (state.lost.isEmpty() && m_savepoint.isEmpty()) {
        // run as a statement of its own, so that the reason keeps SQLite's code for the user's words
        kept = keep && execControl(m_db, QStringLiteral("Commit"), &m_error);
        if (!kept)
            m_db.rollback();
    } else if (state.lost.isEmpty()) {
        kept = keep && execControl(m_db, QStringLiteral("Release ") + m_savepoint, &m_error);
        if (!kept) {
            // undone, then taken off the stack, so that the outer transaction goes on without it
            execControl(m_db, QStringLiteral("Rollback To ") + m_savepoint, &m_error);
            execControl(m_db, QStringLiteral("Release ") + m_savepoint, &m_error);
            // a savepoint that cannot be ended may be gone with its transaction
            transactionLost(m_db, state);
        }
    }
    if (!state.lost.isEmpty()) {
        m_error = state.lost;
        m_lost = true;
        kept = false;
    }
    if (state.depth == 0)
        state.lost.clear();
    return kept;
}

const QString &DbParameter(int i)
{
    static QList<QString> names;
    while (names.size() <= i)
        names << QStringLiteral(":p") + QString::number(names.size());
    return names.at(i);
}

QString DbParameters(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << DbParameter(i);
    return names.join(u',');
}

namespace {
// db, when known, tells a write's failure by its file (DbErrorText).
bool runQuery(QSqlQuery &query, const QString &sql, const QVariantList &binds, const QSqlDatabase &db, QString *error)
{
    query.setForwardOnly(true);
    const bool ok = query.prepare(sql);
    for (int i = 0; ok && i < binds.size(); ++i)
        query.bindValue(i, binds.at(i));
    if (ok && query.exec())
        return true;
    if (error)
        *error = DbErrorText(query.lastError(), db);
    return false;
}
}  // namespace

bool DbExec(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString *error)
{
    QSqlQuery q(db);
    return runQuery(q, sql, binds, db, error);
}

bool DbSelect(QSqlQuery &query, const QString &sql, const QVariantList &binds, QString *error)
{
    return runQuery(query, sql, binds, QSqlDatabase(), error);
}

std::optional<VbDate> DbReadDate(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const VbDate d = VbDate::fromIso(v.toString(), &ok);
    if (ok)
        return d;
    // 0100-01-01 and 9999-12-31 as day numbers
    const double days = v.toDouble(&ok);
    if (ok && days >= -657434.0 && days < 2958466.0)
        return VbDate::fromDays(days);
    return std::nullopt;
}

QString DbNewestFirstSql(const QString &column, const QString &key)
{
    // a text SQLite reads as a time, or a day number within DbReadDate's years
    const QString dated = QStringLiteral("(CASE WHEN typeof(%1) = 'text' THEN julianday(%1) Is Not Null "
                                         "WHEN typeof(%1) In ('integer', 'real') THEN %1 >= -657434 And %1 < 2958466 "
                                         "ELSE 0 END)")
                              .arg(column);
    const QString order = QStringLiteral("%1 DESC, %2 DESC").arg(dated, column);
    return key.isEmpty() ? order : order + QStringLiteral(", %1 DESC").arg(key);
}

std::optional<bool> DbReadYesNo(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || std::isnan(d))
        return std::nullopt;
    return d != 0;
}

QSqlQuery *DbSelectPrepared(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString *error)
{
    QSqlQuery *q = Database::prepared(db, sql, error);
    if (!q)
        return nullptr;
    for (int i = 0; i < binds.size(); ++i)
        q->bindValue(i, binds.at(i));
    if (!q->exec()) {
        if (error)
            *error = DbErrorText(q->lastError(), db);
        q->finish();
        return nullptr;
    }
    return q;
}

bool DbExecPrepared(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString *error)
{
    QSqlQuery *q = DbSelectPrepared(db, sql, binds, error);
    if (q)
        q->finish();
    return q != nullptr;
}
