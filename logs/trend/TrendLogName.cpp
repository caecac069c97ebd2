#include "logs/trend/TrendLogName.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "core/Database.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"

namespace {
// The stored trend logs of the folder whose names may give the same file name: "_" of the pattern
// stands for any character (every character the rule replaces gives "_"), LIKE ignores the case.
bool nameTaken(QSqlDatabase db, const QString &folderId, const QString &candidate, bool &taken, QString *error)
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
    // A file no row names may be a log of a database moved aside or kept elsewhere: never written over.
    taken = taken || QFileInfo::exists(TrendFilePath(folderId, candidate));
    return true;
}
}  // namespace

bool FreeTrendLogName(QSqlDatabase db, const QString &folderId, const QString &names, QString &free, QString *error)
{
    free = names;
    for (int n = 2;; ++n) {
        bool taken = false;
        if (!nameTaken(db, folderId, free, taken, error))
            return false;
        if (!taken)
            return true;
        free = names + QStringLiteral("(%1)").arg(n);
    }
}
