#include "core/SingleInstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString &folder)
    : m_path(QDir(folder).filePath(QStringLiteral(".qm7t-running.lock")))
{
}

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);  // only a lock whose program is gone is stale
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    // A lock that names no program (left empty or half-written by a power cut) is stale too. Its
    // removal needs the file's own lock, which a running copy holds from the file's first moment, so
    // a copy that is just writing its lock keeps it.
    qint64 pid = 0;
    QString host, application;
    if (m_lock->getLockInfo(&pid, &host, &application) || !m_lock->removeStaleLockFile())
        return false;
    return m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError;
}

void SingleInstance::release()
{
    m_lock.reset();
}
