#include "logs/LogBatchStore.h"

#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "logs/LogStore.h"

LogBatch::LogBatch(const QString &databasePath)
{
    QSqlDatabase db;
    if (!OpenLogDatabase(databasePath, db))
        return;
    auto tx = std::make_unique<DbTransaction>(db);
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
    // a batch SQLite undid is told by the reason the records met, not once more within another text
    if (error)
        *error = m_tx->lost() ? m_tx->error() : GetResText(30705, {m_tx->error()});
    return false;
}

bool LogBatch::lost() const
{
    return m_tx && m_tx->lost();
}
