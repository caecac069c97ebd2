#pragma once
#include <QString>

// Whether SQLite's quick check of the database at path finds its pages sound; why says what it found
// (its first complaint) or why it could not look. inUse tells that it could not look because another
// program holds the file: such a database is not found damaged.
bool DatabaseQuickCheck(const QString &path, QString *why = nullptr, bool *inUse = nullptr);
