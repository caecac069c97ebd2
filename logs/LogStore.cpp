#include "logs/LogStore.h"

#include <QFileInfo>

#include "core/Database.h"
#include "logs/LogRecord.h"

bool OpenLogDatabase(const QString &path, QSqlDatabase &db, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("database file not found: %1").arg(path);
        return false;
    }
    db = Database::connection(path, error);
    return db.isOpen();
}

LogStore::LogStore(const LogRecord &record, bool needsInstrument)
{
    if (needsInstrument && !record.Instrument()) {
        m_error = QStringLiteral("no instrument given to store the log for");
        return;
    }
    if (!OpenLogDatabase(record.DatabasePath(), m_db, &m_error))
        return;
    auto tx = std::make_unique<DbTransaction>(m_db);
    if (!tx->ok()) {
        m_error = tx->error();
        return;
    }
    m_tx = std::move(tx);
}

LogStore::~LogStore() = default;

bool LogStore::commit(QString *error)
{
    if (m_tx && m_tx->commit())
        return true;
    if (error)
        *error = m_tx ? m_tx->error() : m_error;
    return false;
}
