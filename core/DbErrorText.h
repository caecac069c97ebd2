#pragma once
#include <QSqlError>
#include <QString>

// A database failure in the interface language: the usual causes (locked, read-only, damaged, disk
// full, a key already stored, ...) by SQLite's result code, any other by its code (the English
// interface keeps the driver's own text).
QString DbErrorText(const QSqlError &error);
