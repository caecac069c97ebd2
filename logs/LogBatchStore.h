#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/ResourceStrings.h"
#include "core/WorkPump.h"
#include "logs/LogRecord.h"

class DbTransaction;

// The stores of many records into one database under one transaction: each record's own store is
// then a savepoint within it, so a record that fails is undone alone while the others stay, and the
// whole batch is synced to disk once instead of once per record. Nothing is durable before finish().
// No other program reads the database while a batch is open, so its commit waits for nobody.
class LogBatch {
public:
    // A database that cannot be opened gives no batch: each record then meets and reports that itself.
    explicit LogBatch(const QString &databasePath);
    ~LogBatch();
    LogBatch(const LogBatch &) = delete;
    LogBatch &operator=(const LogBatch &) = delete;

    // Commits what the records stored; false with the reason when that fails (then none of it is kept).
    bool finish(QString *error);
    // Another program holds the database: nothing can be stored now, and each record would only
    // wait for it in turn.
    bool busy() const { return m_busy; }
    // SQLite undid the batch after a failure (a full disk): nothing more can be stored in it.
    bool lost() const;
    // Why the batch could not begin in a database that opened (a store around it already undone).
    QString error() const { return m_error; }

private:
    std::unique_ptr<DbTransaction> m_tx;
    bool m_busy = false;
    QString m_error;
};

// Stores every record of the collection for the instrument in one batch. Returns the failures in
// order (each record's reason, then the batch's own when its commit fails); recordError is set when
// a record flags an error.
template <class Collection>
QStringList StoreLogs(Collection &logs, clsInstrument *instrument, bool *recordError = nullptr)
{
    QStringList failures;
    if (logs.Count() < 1)
        return failures;
    LogBatch batch(logs.Item(1)->DatabasePath());
    if (batch.busy())
        return {GetResText(30223)};
    if (!batch.error().isEmpty())
        return {batch.error()};
    for (qint32 i = 1; i <= logs.Count(); ++i) {
        WorkPump::step();
        LogRecord *record = logs.Item(i);
        record->setInstrument(instrument);
        QString error;
        if (!record->Update(&error))
            failures << error;
        if (recordError && record->Error())
            *recordError = true;
    }
    // a batch SQLite undid is told by the reason the records met, not once more within another text
    QString error;
    if (!batch.finish(&error))
        failures << (batch.lost() ? error : GetResText(30705, {error}));
    return failures;
}
