#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

namespace TestSupport {
// The one interval trend (Types 1) of a database file as stored: its Log_head row and its event rows
// (both without their keys), its trend file's path (from the row) and bytes. SeqNo 0 when the
// database holds no such log or more than one.
struct StoredIntervalTrend {
    qint32 seqNo = 0;
    QVariantMap head;
    QList<QVariantMap> events;
    QString path;
    QByteArray bytes;
};
StoredIntervalTrend storedIntervalTrend(const QString &databasePath);
}  // namespace TestSupport
