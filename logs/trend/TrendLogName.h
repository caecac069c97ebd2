#pragma once
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

// Two trend logs can come to one file name: logs without a valid start date, logs of one second under
// other IDs (another user, an interval trend and a bar hole), serial numbers that the file-name rule
// makes equal. A stored log keeps its file; the new one takes its name followed by "(2)", "(3)" and so
// on, and its Log_head row keeps that name, so its reload finds the file. A file that no row names
// but that holds the new log's bytes (its data folder was kept when its database was moved aside) is
// the new log's own: the log takes its name and the file as it is.

// names itself, or the first of those names, whose file no stored trend log's row names (compared as
// file names: after SanitizeFileName, in any letter case) and no file in the data folder holds but
// one of exactly bytes. False and the reason when the rows cannot be read.
bool FreeTrendLogName(QSqlDatabase db, const QString &folderId, const QString &names, QByteArrayView bytes,
                      QString &free, QString *error = nullptr);
