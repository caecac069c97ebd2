#pragma once
#include <QSqlDatabase>
#include <QString>

#include <memory>

class DbTransaction;
class LogRecord;

// Opens the database at path for a record. A missing file is a failure: opening it would make a new
// database without tables.
bool OpenLogDatabase(const QString &path, QSqlDatabase &db, QString *error = nullptr);

// One store of a record: its database opened and one transaction begun, which commit() ends; a store
// that is not committed leaves nothing behind.
class LogStore {
public:
    // needsInstrument: the store writes the instrument's ROM number into a new Log_head row.
    LogStore(const LogRecord &record, bool needsInstrument);
    ~LogStore();
    LogStore(const LogStore &) = delete;
    LogStore &operator=(const LogStore &) = delete;

    // False when the store could not begin; error() says why.
    bool ok() const { return m_tx != nullptr; }
    QString error() const { return m_error; }
    QSqlDatabase db() const { return m_db; }
    bool commit(QString *error = nullptr);

private:
    QSqlDatabase m_db;
    std::unique_ptr<DbTransaction> m_tx;
    QString m_error;
};
