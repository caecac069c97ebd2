#include "logs/trend/StoredTrendLog.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cerrno>

#include "core/Database.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "logs/trend/modTrendFile.h"

bool StoredTrendLogWhole(QSqlDatabase db, const StoredTrendLog &log, qint64 &records, QString *why)
{
    records = -1;
    QSqlQuery q(db);
    QString error;
    // An alarm trend has no event rows: its SeqNo names none of Interval_Event.
    if (!DbSelect(q,
                  QStringLiteral("Select Dcount - (Select Count(*) From Interval_Event Where RelNo = ?) From Log_Head"
                                 " Where SeqNo = ?"),
                  {log.seqNo, log.seqNo}, &error)) {
        if (why)
            *why = error;
        return false;
    }
    const QString path = QDir::toNativeSeparators(log.path);
    if (!q.next()) {
        if (why)
            *why = GetResText(30709, {path, log.seqNo});
        return false;
    }
    records = q.value(0).toLongLong();
    QFile file(log.path);
    const qint64 bytes = file.exists() ? file.size() : -1;
    if (bytes == records * TrendFileLayout::RecordSize) {
        if (!file.open(QIODevice::ReadOnly)) {
            if (why)
                *why = FileFailureText(file);
            return false;
        }
        if (log.bytes.size() == bytes && file.readAll() == log.bytes)
            return true;
        if (why)
            *why = GetResText(30470, {QDir::toNativeSeparators(log.path)});
        return false;
    }
    if (why)
        *why = bytes < 0 ? path + QStringLiteral(": ") + SystemErrorText(ENOENT)
                         : GetResText(30710, {path, bytes, records, records * TrendFileLayout::RecordSize});
    return false;
}

bool StoredTrendLogGrown(const StoredTrendLog &log, qint64 records)
{
    const qint64 bytes = records * TrendFileLayout::RecordSize;
    QFile file(log.path);
    return log.bytes.size() > bytes && file.size() == bytes && file.open(QIODevice::ReadOnly)
           && file.readAll() == QByteArrayView(log.bytes).first(bytes);
}

bool RemoveStoredTrendRows(QSqlDatabase db, qint32 seqNo, QString *error)
{
    return DbExec(db, QStringLiteral("Delete From Interval_Event Where RelNo = ?"), {seqNo}, error)
           && DbExec(db, QStringLiteral("Delete From Log_Head Where SeqNo = ?"), {seqNo}, error);
}
