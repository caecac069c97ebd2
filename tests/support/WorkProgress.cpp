#include "support/WorkProgress.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace TestSupport {
namespace {
QList<qint64> traces(const QStringList &files)
{
    QList<qint64> t;
    for (const QString &f : files) {
        const QFileInfo info(f);
        t << (info.exists() ? info.size() : -1) << (info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1);
    }
    return t;
}
}  // namespace

bool waitWhileWorking(const std::function<bool()> &done, const QStringList &files, int stallMs)
{
    QList<qint64> last = traces(files);
    QElapsedTimer still;
    still.start();
    while (!done()) {
        if (const QList<qint64> now = traces(files); now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() > stallMs) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

QStringList downloadFiles(const QString &folder)
{
    QStringList files;
    for (const char *name : {"SerialLog.log", "received.txt", "QM7T.DAT", "QM7T.mdb", "QM7T.mdb-journal"})
        files << folder + QLatin1Char('/') + QLatin1String(name);
    return files;
}

bool waitForEndWhileWorking(QProcess &program, const QStringList &files, int stallMs)
{
    const auto ended = [&program] { return program.state() == QProcess::NotRunning || program.waitForFinished(50); };
    return waitWhileWorking(ended, files, stallMs);
}
}  // namespace TestSupport
