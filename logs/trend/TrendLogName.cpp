#include "logs/trend/TrendLogName.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "core/Database.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"

namespace {
// Whether a file at path holds exactly bytes.
bool holds(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.size() == bytes.size() && file.open(QIODevice::ReadOnly)
           && file.readAll() == bytes;
}

// The stored trend logs of the folder whose names may give the same file name: "_" of the pattern
// stands for any character (every character the rule replaces gives "_"), LIKE ignores the case.
bool nameTaken(QSqlDatabase db, const QString &folderId, const QString &candidate, QByteArrayView bytes, bool &taken,
               QString *error)
{
    const QString file = SanitizeFileName(candidate);
    QString pattern = file;
    pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    QSqlQuery q(db);
    if (!DbSelect(q,
                  QStringLiteral("Select Names From Log_Head Where FolderID = ? And Types In (?, ?, ?)"
                                 " And Names Like ? Escape '\\'"),
                  {folderId, clsInterval::IntervalTypes, clsInterval::BarHoleTypes, clsAlarm::AlarmTypes, pattern},
                  error))
        return false;
    taken = false;
    while (!taken && q.next())
        taken = SanitizeFileName(q.value(0).toString()).compare(file, Qt::CaseInsensitive) == 0;
    // A file no row names may be a log of a database moved aside or kept elsewhere: never written
    // over. One that holds this log's bytes is this log's own.
    const QString path = TrendFilePath(folderId, candidate);
    taken = taken || (QFileInfo::exists(path) && !holds(path, bytes));
    return true;
}
}  // namespace

bool FreeTrendLogName(QSqlDatabase db, const QString &folderId, const QString &names, QByteArrayView bytes,
                      QString &free, QString *error)
{
    free = names;
    for (int n = 2;; ++n) {
        bool taken = false;
        if (!nameTaken(db, folderId, free, bytes, taken, error))
            return false;
        if (!taken)
            return true;
        free = names + QStringLiteral("(%1)").arg(n);
    }
}
