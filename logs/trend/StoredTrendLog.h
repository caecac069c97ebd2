#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// A trend log as it is stored: its Log_head row and its trend value file, and the bytes that file
// holds when whole (the records parsed from the instrument's memory).
struct StoredTrendLog {
    qint32 seqNo = 0;
    QString path;
    QByteArray bytes;
};

// Whether the log is stored whole: its head row is there and its file holds exactly the bytes of the
// records the row counts (Dcount less the log's event rows), and they are the first of the log's
// bytes (all of them, unless the instrument went on writing the log since): a file damaged without a
// change of size is not whole. records is what the row counts (-1 without a row); why says what is
// missing or wrong.
bool StoredTrendLogWhole(QSqlDatabase db, const StoredTrendLog &log, qint64 &records, QString *why);
