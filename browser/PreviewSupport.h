#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "logs/NullColumns.h"

class QmGrid;
class StoredRow;

// What the detail pane's previews share: the program's database, the grid's alignment and merge
// settings, the lookup of the log a row key names, and the reading of stored values, where an empty
// (Null) column never ends a preview and a value that is no number does, as in the data viewer.


// The pane emptied of the previous preview: no size, merge, heading row, hidden column or cell format
// survives; 2 x 2 cells under the heading row.
void ResetDetailPane(QmGrid *grid);
// The sheet of a folder: "Property"/"Value" over "Type"/"Folder", in a pane of 2 x 2 cells.
void ShowFolderSheet(QmGrid *grid);
// Every column of the grid aligned by code.
void AlignAllColumns(QmGrid *grid, int code);
// The cells of rows row1..row2 and columns col1..col2 aligned by code.
void AlignCells(QmGrid *grid, int row1, int col1, int row2, int col2, int code);
// Marks rows row1..row2 for merging (or not).
void MarkMergeRows(QmGrid *grid, int row1, int row2, bool merge);

// The log number of a log row's key text (its SeqNo); ok is false when the text is not a number.
qint32 LogNumberOfKey(const QString &keyBase, bool *ok);
// The SeqNo of a Log_head row, or 0 when there is none (no detail row carries 0).
qint32 HeadSeqNo(const QSqlRecord *head);
// The number of detail rows of log relNo in table, and query before the newest limit of them (by
// newest, its ORDER BY: Dates, newest first, unless told). table and newest are the program's own
// texts, never data. False with the reason on failure.
bool SelectNewestRows(QSqlDatabase db, QSqlQuery &query, const QString &table, qint32 relNo, int limit,
                      qint64 &count, QString *error, const QString &newest = QString());
// False with the driver's reason when stepping through the query's rows failed.
bool QueryEndedWell(const QSqlQuery &query, QString *error);

// A stored date in the "General Date" form; "" for Null.
QString FieldDateText(StoredRow &row, const QString &name);


// The normal and low range of a channel as a stored row gives them (Gas<n>Point and Full, Point_l,
// Full_l and Unit_l; an empty low range counts as 0 and no unit), and a reading's text in them.
struct GasRange {
    qint16 decimals = 0;
    float fullScale = 0;
    qint16 lowDecimals = 0;
    float lowFullScale = 0;
    QString lowUnit;

    // The reading in the low range when lowFlag is non-zero, with its unit appended; "-OVER" below a
    // tenth of a positive upperLimit under zero.
    QString reading(float value, int lowFlag, const QString &unit, float upperLimit = 0) const;
};
GasRange GasRangeOf(StoredRow &row, int channel);
