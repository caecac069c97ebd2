/*
 * Fills three global paths from one folder and makes the data folder; the earlier values are not
 * restored afterwards.
 */
#include "support/DataFolders.h"

#include <QDir>

#include "core/Globals.h"

namespace TestSupport {
void useDataFolders(const QString &folder)
{
    const QDir dir(folder);
    gStartFolder = dir.path();
    gDataFolder = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(gDataFolder);
    gDatabasePath = dir.filePath(QStringLiteral("QM7T.mdb"));
}
}  // namespace TestSupport
