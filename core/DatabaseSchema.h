#pragma once
#include <QString>
#include <QStringList>

// The statements that make a new database: sixteen tables, then the SensorHistory table that the
// browser and viewers read and delete.
QStringList DatabaseSchemaStatements();

// Makes a new database at path with the full schema, atomically: the file is built under a
// temporary name beside it and renamed into place only when every table is made, so a failure
// leaves no half-made file. A file already at path is left alone (true, nothing runs). On failure
// returns false and the engine's or file system's description in error; the caller shows it.
bool CreateDatabaseFile(const QString &path, QString *error = nullptr);
