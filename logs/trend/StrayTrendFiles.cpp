#include "logs/trend/StrayTrendFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include "core/Database.h"
#include "core/DiskSync.h"
#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"

#include <sys/stat.h>

namespace {
// The mark's last line once the store's commit has begun, "-- commit <device>:<inode> --" naming the
// database file committed to (a mark of an earlier version has no name); no trend file's path reads so.
const QByteArray kCommitLine = QByteArrayLiteral("-- commit");

// The database file at gDatabasePath as the file system knows it: a file moved aside or restored
// from a copy is another. Empty when there is none.
QByteArray databaseIdentity()
{
    struct stat st {};
    if (gDatabasePath.isEmpty() || ::stat(QFile::encodeName(gDatabasePath).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}
// Ends the line of a trend file set aside (the file's own path before it).
const QByteArray kAsideLine = QByteArrayLiteral(".old");
// Ends the line of a stored log's trend file that a store put where none lay.
const QByteArray kMissingLine = QByteArrayLiteral(".missing");

// The line of a stored log's trend file that a store replaced: the copy kept of it, named after it.
QRegularExpressionMatch keptLine(const QString &line)
{
    static const QRegularExpression kept(QStringLiteral("^(.+\\.Dat)(\\.replaced-\\d{14}(-\\d+)?)$"));
    return kept.match(line);
}

QString markPath()
{
    return gDataFolder + QStringLiteral("/Storing");
}

// The trend files that stored logs' rows name, in lower case (the data folder may lie on a drive that
// ignores the case), into named and (with the records each row counts) into counted, when given;
// false when the rows cannot be read.
bool namedTrendFiles(QSet<QString> *named, QHash<QString, qint64> *counted)
{
    if (!QFileInfo(gDatabasePath).isFile())
        return false;
    QSqlDatabase db = Database::connection(gDatabasePath);
    QSqlQuery q(db);
    if (!db.isOpen()
        || !DbSelect(q,
                     QStringLiteral("Select Names, FolderID, Dcount - (Select Count(*) From Interval_Event e"
                                    " Where e.RelNo = h.SeqNo) From Log_Head h Where Types In (?, ?, ?)"),
                     {clsInterval::IntervalTypes, clsInterval::BarHoleTypes, clsAlarm::AlarmTypes}))
        return false;
    while (q.next()) {
        const QString path = QDir::cleanPath(TrendFilePath(q.value(1).toString(), q.value(0).toString())).toLower();
        if (named)
            named->insert(path);
        if (counted)
            counted->insert(path, q.value(2).toLongLong());
    }
    return true;
}

// The file a mark's line names, when it is one the store can have made: a ".Dat" file in a "yy/mm"
// folder of the data folder (that folder itself, not a link to another). Empty for any other line:
// the mark is a file like any other and may have been edited or damaged.
QString storeMadeFile(const QByteArray &line)
{
    static const QRegularExpression made(QStringLiteral("^.{5}/[^/]+\\.Dat$"));
    const QString relative = QFile::decodeName(line);
    if (!IsMonthFolderPair(QStringView(relative).left(5)) || !made.match(relative).hasMatch())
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

QString asidePath(const QString &path)
{
    return path + QStringLiteral(".old");
}

// How the store under the mark ended, as far as is known.
enum class StoreEnd { Unknown, Undone, Committed };

// A file set aside goes back when the store that replaced it did not commit. After a kill in the
// commit, the rows tell: back only when the log's row counts the records of the file set aside.
// False when the rows cannot be read.
bool settleSetAside(const QStringList &paths, StoreEnd end, bool committing)
{
    QHash<QString, qint64> counted;
    if (end == StoreEnd::Unknown && committing && !paths.isEmpty() && !namedTrendFiles(nullptr, &counted))
        return false;
    for (const QString &path : paths) {
        const QString aside = asidePath(path);
        if (!QFileInfo::exists(aside))
            continue;
        bool back = end == StoreEnd::Undone || (end == StoreEnd::Unknown && !committing);
        if (end == StoreEnd::Unknown && committing) {
            const qint64 records = counted.value(QDir::cleanPath(path).toLower(), -1);
            if (records < 0)
                continue;  // no row of this database names it: both are kept
            back = QFileInfo(aside).size() == records * TrendFileLayout::RecordSize
                   && QFileInfo(path).size() != records * TrendFileLayout::RecordSize;
        }
        if (back)
            SyncedRename(aside, path);
        else
            QFile::remove(aside);
    }
    return true;
}

// A stored log's trend file that a store replaced in place, and the copy kept of it (empty when none
// lay there).
struct Replaced {
    QString path;
    QString kept;
};

// A store that did not commit leaves the files it replaced as they were: each copy back at its name,
// no file where none lay. After a kill in the commit the rows cannot tell (a replaced file's row is
// the same either way): the files stay as the store left them.
void settleReplaced(const QList<Replaced> &replaced, StoreEnd end, bool committing)
{
    if (end == StoreEnd::Committed || (end == StoreEnd::Unknown && committing))
        return;
    for (const Replaced &r : replaced) {
        if (r.kept.isEmpty())
            QFile::remove(r.path);
        else if (QFileInfo::exists(r.kept))
            SyncedRename(r.kept, r.path);
    }
}

void removeStrayFiles(StoreEnd end)
{
    if (gDataFolder.isEmpty() || !QFileInfo(gDataFolder).isDir())
        return;
    if (end != StoreEnd::Committed)  // a store that went well took its parsed files away
        removeParsedFiles();
    QFile mark(markPath());
    if (!mark.open(QIODevice::ReadOnly))
        return;
    QStringList placed, setAside;
    QList<Replaced> replaced;
    bool committing = false;
    // the database committed to is still the one at gDatabasePath: its rows tell what landed
    bool sameDatabase = false;
    for (const QByteArray &line : mark.readAll().split('\n')) {
        if (line.startsWith(kCommitLine)) {
            committing = true;
            QByteArray named = line.mid(kCommitLine.size());
            if (named.endsWith("--"))
                named.chop(2);
            named = named.trimmed();
            sameDatabase = !named.isEmpty() && named == databaseIdentity();
        }
        else if (line.endsWith(kAsideLine))
            setAside << storeMadeFile(line.chopped(kAsideLine.size()));
        else if (line.endsWith(kMissingLine))
            replaced << Replaced{storeMadeFile(line.chopped(kMissingLine.size())), QString()};
        else if (const QRegularExpressionMatch kept = keptLine(QFile::decodeName(line)); kept.hasMatch()) {
            const QString path = storeMadeFile(QFile::encodeName(kept.captured(1)));
            replaced << Replaced{path, path + kept.captured(2)};
        } else if (const QString path = storeMadeFile(line); !path.isEmpty())
            placed << path;
    }
    mark.close();
    setAside.removeAll(QString());
    replaced.removeIf([](const Replaced &r) { return r.path.isEmpty(); });
    settleReplaced(replaced, end, committing);
    if (!settleSetAside(setAside, end, committing))
        return;  // tried again at the next start
    QSet<QString> named;
    if (end == StoreEnd::Committed || (committing && end == StoreEnd::Unknown && !sameDatabase))
        placed.clear();
    else if (!placed.isEmpty() && !namedTrendFiles(&named, nullptr))
        return;  // tried again at the next start
    for (const QString &path : placed)
        if (!named.contains(QDir::cleanPath(path).toLower()))
            QFile::remove(path);
    QFile::remove(markPath());
}

// The mark is the program's own and goes with the store: a failure names the trend file the line
// was for, or the mark itself for its commit line, which is for no file of the store's.
bool appendToMark(const QByteArray &line, const QString &trendFile, QString *error)
{
    QFile mark(markPath());
    if (mark.open(QIODevice::Append) && mark.write(line + '\n') == line.size() + 1 && mark.flush())
        return true;
    if (error)
        *error = FileFailureText(trendFile, FileErrorText(mark));
    return false;
}
}  // namespace

void RemoveStrayTrendFiles()
{
    removeStrayFiles(StoreEnd::Unknown);
}

bool SetTrendFileAside(const QString &path, QString *error)
{
    if (QFileInfo::exists(markPath())
        && !appendToMark(QFile::encodeName(QDir(gDataFolder).relativeFilePath(path)) + kAsideLine, path, error))
        return false;
    return SyncedRename(path, asidePath(path), error, true, path);
}

void DropTrendFileSetAside(const QString &path)
{
    if (!QFileInfo::exists(markPath()))
        QFile::remove(asidePath(path));
}

bool PutTrendFileBack(const QString &path, QString *error)
{
    return SyncedRename(asidePath(path), path, error);
}

bool NoteReplacedTrendFile(const QString &path, const QString &kept, QString *error)
{
    if (!QFileInfo::exists(markPath()))
        return true;
    const QDir data(gDataFolder);
    return appendToMark(kept.isEmpty() ? QFile::encodeName(data.relativeFilePath(path)) + kMissingLine
                                       : QFile::encodeName(data.relativeFilePath(kept)),
                        path, error);
}

bool NoteNewTrendFile(const QString &path, QString *error)
{
    if (QFileInfo::exists(path) || !QFileInfo::exists(markPath()))
        return true;
    return appendToMark(QFile::encodeName(QDir(gDataFolder).relativeFilePath(path)), path, error);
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
    removeStrayFiles(m_committed ? StoreEnd::Committed : StoreEnd::Undone);
}

bool TrendStoreMark::committing(QString *error)
{
    return !QFileInfo::exists(markPath())
        || appendToMark(kCommitLine + ' ' + databaseIdentity() + " --", markPath(), error);
}
