#include "logs/trend/StrayTrendFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include "core/Database.h"
#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"

namespace {
// The mark's last line once the store's commit has begun; no trend file's path reads so.
const QByteArray kCommitLine = QByteArrayLiteral("-- commit --");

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

// The file a mark's line names, when it is one the store can have made: a ".Dat" file in a "yy/mm"
// folder of the data folder (that folder itself, not a link to another). Empty for any other line:
// the mark is a file like any other and may have been edited or damaged.
QString storeMadeFile(const QByteArray &line)
{
    static const QRegularExpression made(QStringLiteral("^[0-9]{2}/[0-9]{2}/[^/]+\\.Dat$"));
    const QString relative = QFile::decodeName(line);
    if (!made.match(relative).hasMatch())
        return QString();
    const QDir data(gDataFolder);
    const QString path = data.filePath(relative);
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).canonicalFilePath() != QDir(data.canonicalPath()).filePath(relative.left(5)))
        return QString();
    return path;
}

// Parsed files and the temporary of a rewrite are never kept.
void removeParsedFiles()
{
    QDirIterator it(gDataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name.endsWith(QLatin1String(".part")) || name.endsWith(QLatin1String(".Dat.new")))
            QFile::remove(path);
    }
}

// undone: the store under the mark is known not to have committed.
void removeStrayFiles(bool undone)
{
    if (gDataFolder.isEmpty() || !QFileInfo(gDataFolder).isDir())
        return;
    removeParsedFiles();
    QFile mark(markPath());
    if (!mark.open(QIODevice::ReadOnly))
        return;
    QStringList placed;
    bool committing = false;
    for (const QByteArray &line : mark.readAll().split('\n')) {
        if (line == kCommitLine)
            committing = true;
        else if (const QString path = storeMadeFile(line); !path.isEmpty())
            placed << path;
    }
    mark.close();
    QSet<QString> named;
    if (committing && !undone)
        placed.clear();
    else if (!placed.isEmpty() && !namedTrendFiles(named))
        return;  // tried again at the next start
    for (const QString &path : placed)
        if (!named.contains(QDir::cleanPath(path).toLower()))
            QFile::remove(path);
    QFile::remove(markPath());
}

bool appendToMark(const QByteArray &line, QString *error)
{
    QFile mark(markPath());
    if (mark.open(QIODevice::Append) && mark.write(line + '\n') == line.size() + 1 && mark.flush())
        return true;
    if (error)
        *error = FileFailureText(mark);
    return false;
}
}  // namespace

void RemoveStrayTrendFiles()
{
    removeStrayFiles(false);
}

bool NoteNewTrendFile(const QString &path, QString *error)
{
    if (QFileInfo::exists(path) || !QFileInfo::exists(markPath()))
        return true;
    return appendToMark(QFile::encodeName(QDir(gDataFolder).relativeFilePath(path)), error);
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
        removeStrayFiles(true);
}

void TrendStoreMark::committing()
{
    if (QFileInfo::exists(markPath()))
        appendToMark(kCommitLine, nullptr);
}
