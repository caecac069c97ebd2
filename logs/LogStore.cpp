/*
 * Opens a record's database and begins the one transaction its writes run in. The constructor
 * stops at the first failure, leaving the reason in m_error and m_tx empty, so callers check ok()
 * before they use db().
 */
#include "logs/LogStore.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "core/Database.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "logs/LogRecord.h"

bool OpenLogDatabase(const QString &path, QSqlDatabase &db, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + SystemErrorText(ENOENT);
        return false;
    }
    db = Database::connection(path, error);
    return db.isOpen();
}

LogStore::LogStore(const LogRecord &record, bool needsInstrument)
{
    if (needsInstrument && !record.Instrument()) {
        m_error = GetResText(30703, {record.header().Names});
        return;
    }
    if (!OpenLogDatabase(record.DatabasePath(), m_db, &m_error))
        return;
    // Moved into m_tx only once it has begun, because ok() tests nothing but that pointer.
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
