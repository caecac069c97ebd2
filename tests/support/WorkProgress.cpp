#include "support/WorkProgress.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace TestSupport {
namespace {
// A file's size and time; a folder's files, all the way down, each with its own.
void trace(const QFileInfo &info, QList<qint64> &t)
{
    if (!info.exists()) {
        t << -1;
        return;
    }
    if (!info.isDir()) {
        t << info.size() << info.lastModified().toMSecsSinceEpoch();
        return;
    }
    QDirIterator it(info.filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        t << it.fileInfo().size() << it.fileInfo().lastModified().toMSecsSinceEpoch();
    }
}

QList<qint64> traces(const QStringList &files)
{
    QList<qint64> t;
    for (const QString &f : files)
        trace(QFileInfo(f), t);
    return t;
}
}  // namespace

bool waitWhileWorking(const std::function<bool()> &done, const QStringList &files, int stallMs)
{
    QList<qint64> last = traces(files);
    QElapsedTimer still, looked;
    still.start();
    looked.start();
    while (!done()) {
        // a folder can hold many files: its trace is taken a few times a second, not at every turn
        if (looked.elapsed() >= 250) {
            looked.restart();
            if (const QList<qint64> now = traces(files); now != last) {
                last = now;
                still.restart();
            } else if (still.elapsed() > stallMs) {
                return done();
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

QStringList downloadFiles(const QString &folder)
{
    return {folder};
}

bool waitForEndWhileWorking(QProcess &program, const QStringList &files, int stallMs)
{
    const auto ended = [&program] { return program.state() == QProcess::NotRunning || program.waitForFinished(50); };
    return waitWhileWorking(ended, files, stallMs);
}
}  // namespace TestSupport
