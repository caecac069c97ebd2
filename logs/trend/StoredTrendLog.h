#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// A trend log as it is stored: its Log_head row and its trend value file.
struct StoredTrendLog {
    qint32 seqNo = 0;
    QString path;
};

// Whether the log is stored whole: its head row is there and its file holds exactly the bytes of the
// records the row counts (Dcount less the log's event rows). records is what the row counts (-1
// without a row); why says what is missing.
bool StoredTrendLogWhole(QSqlDatabase db, const StoredTrendLog &log, qint64 &records, QString *why);
