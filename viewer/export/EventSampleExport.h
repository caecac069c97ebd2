#pragma once
#include <QString>
#include <QtGlobal>

class BrowseDatasType;
class DataSampleText;
class QmGrid;

// The delimited text of the event kinds: the log's identity rows, then its events, newest first.

// Alarm (5), trouble (6) and power events (7) and the sensor change history (8), read from the
// database. False with the reason when the database cannot be read or the log is no longer stored.
bool ExportStoredEvents(qint32 types, const BrowseDatasType &selection, const QString &databasePath,
                        DataSampleText &out, QString *error);
// Setting changes, the rows and headings the data viewer shows; the dates in the form of the
// program's files (FormatFileDate). False with the reason when the database cannot be read.
bool ExportSettingChanges(BrowseDatasType &selection, const QString &databasePath, const QmGrid &summary,
                          const QmGrid &table, DataSampleText &out, QString *error);
