#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include <utility>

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
// Zeroes a quarter of that log's trend file within, its size kept, as a bad disk leaves it: the next
// download finds its records differ from the instrument's and stores it again. The file's path and
// its damaged bytes; an empty path when it cannot.
std::pair<QString, QByteArray> damageStoredIntervalTrend(const QString &databasePath);
// The files a store kept beside the trend file when it replaced it ("<file>.replaced-..."), whole
// or in part.
QStringList keptTrendCopies(const QString &trendFile);
// What the trend files of the interval trends and bar holes (Types 1 and 9) take on a tmpfs, in
// whole pages: the room a download's parse of them takes again beside them.
qint64 intervalKindRoom(const QString &databasePath);
}  // namespace TestSupport
