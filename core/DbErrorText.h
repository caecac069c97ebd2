#pragma once
#include <QSqlError>
#include <QString>

// A database failure in the interface language: the usual causes (locked, read-only, damaged, disk
// full, a key already stored, ...) by SQLite's result code, any other by its code (the English
// interface keeps the driver's own text).
QString DbErrorText(const QSqlError &error);

// SQLite's primary result code of a failure; 0 when the driver gave none.
int DbResultCode(const QSqlError &error);
namespace DbResult {
constexpr int Busy = 5;
constexpr int ReadOnly = 8;
}  // namespace DbResult
