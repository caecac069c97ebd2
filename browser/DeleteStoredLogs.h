#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "browser/LogHeadQuery.h"
#include "core/PowerWindow.h"

// The database side of deleting stored logs, without widgets. Each deletion is one transaction: the
// header rows and their detail rows all go, or none do. Trend value files are removed only after
// the commit, and only those no remaining log uses; a file that could not be removed is named in
// filesLeft with the reason (its rows are gone by then), and so is a row whose file would lie outside
// the data folder (an edited FolderID): no file there is touched. False with the reason when nothing
// was deleted.

// One stored log of the kind code types with Log_head.SeqNo seqNo, as the log's row in the list
// stands for it. A snapshot row (kinds 11, 16, 13) stands for the power-on window of its log: every
// log of that kind and model owning a row of the instrument inside the window goes.
bool DeleteStoredLog(QSqlDatabase db, const QString &model, qint32 types, qint32 seqNo, QStringList &filesLeft,
                     QString *error = nullptr);
// What deleting a snapshot row takes: its power-on period and the logs of its kind and model with a
// row of the instrument in it.
struct PeriodReach {
    PowerPeriod period;
    QList<qint32> seqNos;  // the row's own log first; empty when it is gone
    bool spread = false;   // they lie in more than one month, user or station
};
// The reach of a snapshot row (kinds 11, 16, 13) as DeleteStoredLog would find it now; no logs for
// another kind.
bool SnapshotPeriodReach(QSqlDatabase db, const QString &model, qint32 types, qint32 seqNo, PeriodReach &reach,
                         QString *error = nullptr);
// Every log of the model that the condition selects (a group node or kind folder of the tree).
bool DeleteLogsWhere(QSqlDatabase db, const QString &model, const LogCondition &condition, QStringList &filesLeft,
                     QString *error = nullptr);
// Every log of the model; the logs of other models stay.
bool DeleteModelLogs(QSqlDatabase db, const QString &model, QStringList &filesLeft, QString *error = nullptr);
// Whether Log_head holds a log of a model other than this one.
bool OtherModelStored(QSqlDatabase db, const QString &model, bool &stored, QString *error = nullptr);
// Empties the log tables whole, then removes the data folder with everything in it and makes it again,
// empty; filesLeft names the folder when it could not be removed.
bool DeleteEveryLog(QSqlDatabase db, QStringList &filesLeft, QString *error = nullptr);
