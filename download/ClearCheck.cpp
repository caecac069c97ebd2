// The check made before the instrument's memory is cleared: what the downloads stored is there.
#include <QSqlDatabase>

#include "core/Database.h"
#include "core/DatabaseQuickCheck.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "link/uclQmif.h"

bool DownloadWorkflow::storedWhole()
{
    const auto refuse = [this](int text, const QString &why) {
        AppendLogLine(GetResText(text, {why}), LogColors::Failure);
        link().AddLog(GetResText(text, {why}));
        return false;
    };
    QString why;
    bool inUse = false;
    // A database another program holds is not damaged: saying so would invite restoring an older copy.
    if (!DatabaseQuickCheck(gDatabasePath, &why, &inUse))
        return refuse(inUse ? 30362 : 30350, why);
    const QSqlDatabase db = Database::connection(gDatabasePath, &why);
    for (const StoredTrendLog &log : m_storedTrends) {
        qint64 records = 0;
        if (!StoredTrendLogWhole(db, log, records, &why))
            return refuse(30351, why);
    }
    return true;
}
