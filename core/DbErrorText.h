#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A database failure in the interface language: the usual causes (locked, read-only, damaged, disk
// full, ...) by SQLite's result code; a key already stored, and any other failure, with the
// driver's own words.
QString DbErrorText(const QSqlError &error);
// The same of a failure in db: SQLite says a write that meets the process's file size limit (ulimit
// -f) as a full disk or an I/O error, and keeps no system reason of either; the file and its disk
// tell which it was, said as "<file>: <reason>" with the database file's whole path.
QString DbErrorText(const QSqlError &error, const QSqlDatabase &db);
// Why nothing may be written into the database file, as "<file>: <reason>": it is larger than the
// process's file size limit, so that SQLite could neither write its pages past the limit nor undo a
// write there. Empty when it may be written.
QString DbSizeLimitRefusal(const QString &file);

// After a failed read of one of the program's tables: when the database lacks it (one that an older
// program made), the reason names the table in the user's words instead of the driver's.
void NameMissingTable(const QSqlDatabase &db, const QString &table, QString *error);

// SQLite's primary result code of a failure; 0 when the driver gave none.
int DbResultCode(const QSqlError &error);
namespace DbResult {
constexpr int Busy = 5;
constexpr int ReadOnly = 8;
}  // namespace DbResult
