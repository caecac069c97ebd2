#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

#include "core/VbDate.h"

class BrowseDatasType;

// The stored log that the browse selection names, as the tables that read the database find it:
// the connection, whether its Log_head row exists, and what they show of that row.
struct SelectedLog {
    QSqlDatabase db;
    bool found = false;
    qint32 relNo = 0;  // the row's SeqNo, which its detail rows carry as RelNo; 0 when not found
    QString serialNo;
    QString userId;
    QString stationId;
    VbDate dates;
};

// Opens the database and looks up the Log_head row of the selection's model and SeqNo, its IDs read
// whole (an export writes them) or as far as a window shows them. False with the reason when the
// database cannot be opened or read, or the row's date does not read as one; a missing row is no
// failure.
bool OpenSelectedLog(const QString &databasePath, const BrowseDatasType &selection, SelectedLog &log,
                     QString *error, bool wholeTexts = false);
