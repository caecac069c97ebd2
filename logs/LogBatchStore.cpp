#include "logs/LogBatchStore.h"

#include "core/Database.h"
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
    if (error)
        *error = QStringLiteral("the stored logs could not be committed: %1").arg(m_tx->error());
    return false;
}
