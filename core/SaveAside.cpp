#include "core/SaveAside.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "core/Globals.h"
#include "core/SaveJournal.h"

namespace {
bool mayMakeFiles(const QString &folder)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

qint64 room(const QString &folder)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return 0;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

}  // namespace

QString UniqueNameEnding()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString ending(6, u'X');
    for (QChar &c : ending)
        c = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return ending;
}
QString AsideFolder(const QString &target, qint64 size)
{
    const QString own = QFileInfo(target).absolutePath();
    // a new file can only be made there
    if (mayMakeFiles(own) || !QFileInfo::exists(target))
        return own;
    // The program's folder first: the temporary folder may be kept in memory, which a power cut
    // empties, the copies of an in-place save with it.
    const QString program = QFileInfo(gStartFolder.isEmpty() ? QDir::currentPath() : gStartFolder).absoluteFilePath();
    QString writable;
    for (const QString &folder : {program, QDir::tempPath()}) {
        if (!mayMakeFiles(folder))
            continue;
        if (room(folder) >= size)
            return folder;
        if (writable.isEmpty())
            writable = folder;
    }
    // none the process may write: the file's own folder, whose failure names the file
    return writable.isEmpty() ? own : writable;
}

AsideFile::AsideFile(const QString &target, SaveJournal &journal)
{
    const QFileInfo file(target);
    const QString stem = AsideFolder(target, file.exists() ? file.size() : 0) + u'/' + file.fileName() + u'.';
    // a name another file took meanwhile is tried anew
    for (int tries = 0; tries < 100; ++tries) {
        setFileName(stem + UniqueNameEnding());
        journal.begin(target, fileName());
        if (open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_made = true;
            // the saving user's alone until it takes the old file's attributes or place
            setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return;
        }
        if (!QFileInfo(fileName()).exists())
            return;
    }
}

AsideFile::~AsideFile()
{
    close();
    if (m_made && !m_kept)
        remove();
}
