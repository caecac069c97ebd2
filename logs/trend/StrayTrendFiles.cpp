#include "logs/trend/StrayTrendFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include "core/Database.h"
#include "core/Globals.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"

namespace {
QString markPath()
{
    return gDataFolder + QStringLiteral("/Storing");
}

// The trend files that stored logs' rows name, in lower case (the data folder may lie on a drive that
// ignores the case); false when the rows cannot be read.
bool namedTrendFiles(QSet<QString> &named)
{
    if (!QFileInfo(gDatabasePath).isFile())
        return false;
    QSqlDatabase db = Database::connection(gDatabasePath);
    QSqlQuery q(db);
    if (!db.isOpen()
        || !DbSelect(q, QStringLiteral("Select Names, FolderID From Log_Head Where Types In (?, ?, ?)"),
                     {clsInterval::IntervalTypes, clsInterval::BarHoleTypes, clsAlarm::AlarmTypes}))
        return false;
    while (q.next())
        named.insert(QDir::cleanPath(TrendFilePath(q.value(1).toString(), q.value(0).toString())).toLower());
    return true;
}
}  // namespace

void RemoveStrayTrendFiles()
{
    if (gDataFolder.isEmpty() || !QFileInfo(gDataFolder).isDir())
        return;
    const bool interrupted = QFileInfo::exists(markPath());
    QSet<QString> named;
    const bool rowsRead = interrupted && namedTrendFiles(named);
    QDirIterator it(gDataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        // parsed files and the temporary of a rewrite are never kept
        const bool parsed = name.endsWith(QLatin1String(".part")) || name.endsWith(QLatin1String(".Dat.new"));
        const bool unnamed = rowsRead && name.endsWith(QLatin1String(".Dat"), Qt::CaseInsensitive)
                             && !named.contains(QDir::cleanPath(path).toLower());
        if (parsed || unnamed)
            QFile::remove(path);
    }
    if (rowsRead)
        QFile::remove(markPath());
}

TrendStoreMark::TrendStoreMark()
{
    RemoveStrayTrendFiles();
    QFile mark(markPath());
    if (!gDataFolder.isEmpty() && mark.open(QIODevice::WriteOnly))
        mark.close();
}

TrendStoreMark::~TrendStoreMark()
{
    if (m_committed)
        QFile::remove(markPath());
    else
        RemoveStrayTrendFiles();
}
