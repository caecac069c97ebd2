#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A database failure in the interface language: the usual causes (locked, read-only, damaged, disk
// full, ...) by SQLite's result code; a key already stored, and any other failure, with the
// driver's own words.
QString DbErrorText(const QSqlError &error);

// After a failed read of one of the program's tables: when the database lacks it (one that an older
// program made), the reason names the table in the user's words instead of the driver's.
void NameMissingTable(const QSqlDatabase &db, const QString &table, QString *error);

// SQLite's primary result code of a failure; 0 when the driver gave none.
int DbResultCode(const QSqlError &error);
namespace DbResult {
constexpr int Busy = 5;
constexpr int ReadOnly = 8;
}  // namespace DbResult
