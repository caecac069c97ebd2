#pragma once
#include <QString>

// Whether SQLite's quick check of the database at path finds its pages sound; why says what it found
// (its first complaint) or why it could not look; busy, that another program held the whole file.
bool DatabaseQuickCheck(const QString &path, QString *why = nullptr, bool *busy = nullptr);
