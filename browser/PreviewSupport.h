#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class QmGrid;

// What the detail pane's previews share: the program's database, the grid's alignment and merge
// settings, the lookup of the log a row key names, and the reading of stored values, where an empty
// (Null) column never ends a preview.

// The connection to the program's database (gDatabasePath). A missing file is a failure here, never
// made anew as an empty database.
bool OpenProgramDatabase(QSqlDatabase &db, QString *error);

// Every column of the grid aligned by code.
void AlignAllColumns(QmGrid *grid, int code);
// The cells of rows row1..row2 and columns col1..col2 aligned by code.
void AlignCells(QmGrid *grid, int row1, int col1, int row2, int col2, int code);
// Marks rows row1..row2 for merging (or not).
void MarkMergeRows(QmGrid *grid, int row1, int row2, bool merge);

// The log number of a log row's key text (its SeqNo); ok is false when the text is not a number.
qint32 LogNumberOfKey(const QString &keyBase, bool *ok);
// The SeqNo of the model's Log_head row numbered seqNo, or 0 when there is none (no detail row
// carries 0). False with the reason when the query fails.
bool FindLogHead(QSqlDatabase db, qint32 seqNo, const QString &model, qint32 &relNo, QString *error);
// False with the driver's reason when stepping through the query's rows failed.
bool QueryEndedWell(const QSqlQuery &query, QString *error);

// A stored value by column name (names match whatever their case): text, number or date; Null gives
// the fallback.
QString FieldText(const QSqlRecord &record, const QString &name, const QString &fallback = QString());
double FieldNumber(const QSqlRecord &record, const QString &name, double fallback);
// A stored date in the "General Date" form; "" for Null.
QString FieldDateText(const QSqlRecord &record, const QString &name);
