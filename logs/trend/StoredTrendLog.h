#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "logs/trend/modTrendFile.h"

// A trend log as it is stored: its Log_head row and its trend value file, and the bytes that file
// holds when whole (the records parsed from the instrument's memory).
struct StoredTrendLog {
    qint32 seqNo = 0;
    QString path;
    QByteArray bytes;
};

// Whether the trend file at path holds the records a log counts: false with the reason, naming
// Log_head.Dcount, where it holds whole records of another number. A file missing or damaged is
// judged where it is read.
bool TrendFileHoldsRecords(const QString &path, qint64 records, QString *error);

// The trend value file of the log stored as seqNo (its FolderID and Names): false with the reason
// where the folder is no month folder of the data folder.
bool StoredTrendFilePath(qint32 seqNo, const QString &folderId, const QString &names, QString &path, QString *error);

// The records the log's file holds, read as the data viewer reads them whenever it opens the log
// (records: those its row counts). False with the reason where the file is missing, damaged or holds
// another number, or where a log without a name counts records: every road that shows the log gives
// that answer.
bool ReadStoredTrendFile(qint32 seqNo, const QString &folderId, const QString &names, qint64 records,
                         std::vector<TrendRecord> &out, QString *error);

// Whether the log is stored whole: its head row is there and its file holds exactly the bytes of the
// records the row counts (Dcount less the log's event rows), and those are all of the log's bytes: a
// file damaged without a change of size is not whole, nor one the instrument went on writing since.
// records is what the row counts (-1 without a row); why says what is missing or wrong.
bool StoredTrendLogWhole(QSqlDatabase db, const StoredTrendLog &log, qint64 &records, QString *why);

// Whether every reading of the trend file bytes stored lies in parsed as it is: each record's time, and
// each channel's slots up to the last one it wrote. The instrument writes a channel's readings only
// when its value changes, so a log caught while it was written has its channels at different counts:
// the slots past a channel's last reading were never written then and may hold readings since.
bool TrendReadingsHeld(QByteArrayView stored, QByteArrayView parsed);

// Whether the stored file holds exactly the records its row counts, its readings are held in bytes
// (TrendReadingsHeld) and bytes hold more: the instrument went on writing the log since it was stored.
bool StoredTrendLogGrown(const StoredTrendLog &log, qint64 records);

// Before a stored file is replaced by the instrument's records: a copy of it beside it, named kept,
// "<file>.replaced-<yyyyMMddHHmmss>", so that what was stored is never lost; a store under way that
// does not commit puts it back (NoteReplacedTrendFile). kept stays empty when no file lies at path.
// False and the reason, the system's own, naming the file at path, when the copy cannot be made (the
// file must then stay).
bool KeepReplacedTrendFile(const QString &path, QString &kept, QString *error);

// Removes the log's Log_head row and its event rows, to be written anew under the same SeqNo.
bool RemoveStoredTrendRows(QSqlDatabase db, qint32 seqNo, QString *error);
