#include "download/SerialLogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const QString kCurrent = QStringLiteral("SerialLog.log");

QString generation(const QString &folder, int n)
{
    return SerialLogFiles::pathIn(folder, QStringLiteral("SerialLog%1.log").arg(n));
}

// Deletes a file and waits until the file system no longer shows it; bounded, so a file that some
// other process keeps alive never hangs the start-up.
bool removeAndWait(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (!QFile::remove(path))
        return false;
    for (int i = 0; i < 100 && QFileInfo::exists(path); ++i)
        QThread::msleep(20);
    return !QFileInfo::exists(path);
}

bool moveOver(const QString &from, const QString &to)
{
    return removeAndWait(to) && QFile::rename(from, to);
}

}  // namespace

QString SerialLogFiles::pathIn(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool SerialLogFiles::RotateSerialLogs(const QString &folder)
{
    for (int n = 8; n >= 1; --n) {
        const QString from = generation(folder, n);
        if (QFileInfo::exists(from) && !moveOver(from, generation(folder, n + 1)))
            return false;
    }
    const QString current = pathIn(folder, kCurrent);
    if (QFileInfo::exists(current) && !moveOver(current, generation(folder, 1)))
        return false;
    return true;
}

bool SerialLogFiles::DeleteSerialLog(const QString &folder)
{
    return removeAndWait(pathIn(folder, kCurrent));
}

QString SerialLogFiles::ArchiveSerialLog(const QString &folder, const QDateTime &now)
{
    const QString archive = pathIn(folder, QStringLiteral("ErrorLogs"));
    if (!QFileInfo::exists(archive))
        QDir().mkpath(archive);
    const QString source = pathIn(folder, kCurrent);
    const QString target = pathIn(archive, QStringLiteral("SerialLog_%1.log")
                                               .arg(now.toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    // A target taken by an archive of the same second leaves the log in place (rename never overwrites).
    if (QFileInfo::exists(source) && QFile::rename(source, target))
        return target;
    return QString();
}
