#pragma once
#include <QSqlDatabase>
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

// Whether the existing file at path is a database this program can read: an SQLite file, whole.
// False with the reason to show, in the interface language: empty, an Access (Jet) file of the
// original platform, not a database at all, damaged (inside too: every page is read once) or cut
// short; or inUse, when another program holds the file inside a transaction, reading or writing, so
// that this one could not store anything now (said after one busy wait); or unopened, when the file
// cannot be opened at all (the system's reason: no permission, a folder in its place, an I/O error),
// which says nothing of what it holds.
bool CheckDatabaseFile(const QString &path, QString *reason = nullptr, bool *inUse = nullptr, bool *unopened = nullptr);
// The tables of the schema that the open database lacks, in the schema's order; SensorHistory, which
// another program's database may lack, is not among them.
QStringList MissingTables(const QSqlDatabase &db);
// The columns of the schema's tables that the open database lacks, as "Table.Column"; a table it
// lacks altogether is left to MissingTables.
QStringList MissingColumns(const QSqlDatabase &db);
// The key columns (each table's primary key, SeqNo and RelNo) of the open database whose type makes
// SQLite take their values otherwise than the schema's type (a text SeqNo sorts "9" after "10"), each
// as a line that names the column, its type and the schema's, in the interface language.
QStringList WrongKeyColumns(const QSqlDatabase &db);
