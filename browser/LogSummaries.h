#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

class LogPreview;
class QmGrid;

// The log summaries of the detail pane: each fills the pane's grid, just emptied by the pane, with a
// read-only sheet of the log a browse key names, from its Log_head row as the pane read it (head,
// nullptr when there is none) and the open database. False with the reason
// when the database fails or a stored value the sheet needs is empty or unreadable; what the grid
// holds then is no sheet and the pane empties it. A key without a Log_head row is no failure.

// Interval trends ("G") and bar-hole measurements ("a").
bool PreviewTrendLog(QmGrid *grid, const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *error);
// Whether the trend file of the interval trend or bar hole of this Log_head row reads as the data
// viewer reads it, against the count and the log's events; false with the viewer's words for it.
bool TrendFileReadable(QSqlDatabase db, const QSqlRecord &head, QString *error);
// Calibration histories ("H").
bool PreviewCalHistory(QmGrid *grid, const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *error);
// Normal-operation ("c"), leak-check ("d") and benzene-select ("e") snapshots.
bool PreviewSnapShot(QmGrid *grid, const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *error);
bool PreviewLeakCheck(QmGrid *grid, const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *error);
bool PreviewBenzene(QmGrid *grid, const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *error);

// Sets the pane's summary hooks to these sheets, filling grid (the pane's vfgLog).
void AttachLogSummaries(LogPreview *preview, QmGrid *grid);
