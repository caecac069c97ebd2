#include "logs/LogBatchStore.h"

#include "core/Database.h"
#include "logs/LogStore.h"

LogBatch::LogBatch(const QString &databasePath)
{
    QSqlDatabase db;
    if (!OpenLogDatabase(databasePath, db))
        return;
    // Another program reading the file is met here, after one wait, and not at the commit, when
    // every record would already have said it was stored.
    auto tx = std::make_unique<DbTransaction>(db, DbTransaction::Whole);
    m_busy = tx->busy();
    if (tx->ok())
        m_tx = std::move(tx);
    else
        m_error = tx->error();
}

LogBatch::~LogBatch() = default;

bool LogBatch::finish(QString *error)
{
    if (!m_tx || m_tx->commit())
        return true;
    if (error)
        *error = m_tx->error();
    return false;
}

bool LogBatch::lost() const
{
    return m_tx && m_tx->lost();
}
