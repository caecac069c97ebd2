/*
 * Makes writes fail for lack of room in one of two ways, settled in the constructor: with
 * m_mounted set, a filler file uses up a tmpfs, otherwise a file size limit on the whole process
 * stands in. fill and fillLeaving take the way that applies, and free undoes both.
 */
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/ResourceStrings.h"

namespace {
QString makeFolder()
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qm7t-full-XXXXXX"));
    // The folder outlives this local object; the FullDisk destructor removes it.
    dir.setAutoRemove(false);
    return dir.isValid() ? dir.path() : QString();
}

QByteArray options(int kilobytes)
{
    return QByteArrayLiteral("size=") + QByteArray::number(kilobytes) + QByteArrayLiteral("k,mode=0777");
}

rlimit &savedLimit()
{
    static rlimit limit{};
    return limit;
}
}  // namespace

FullDisk::FullDisk(int kilobytes) : m_path(makeFolder())
{
    if (m_path.isEmpty())
        return;
    m_mounted = ::geteuid() == 0
                && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options(kilobytes).constData()) == 0;
}

bool FullDisk::resize(int kilobytes)
{
    return m_mounted
           && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT, options(kilobytes).constData())
                  == 0;
}

FullDisk::~FullDisk()
{
    // The filler can't be deleted from a read-only file system, so writing comes back first.
    setReadOnly(false);
    free();
    if (m_path.isEmpty())
        return;
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    QDir(m_path).removeRecursively();
}

QString FullDisk::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void FullDisk::fill()
{
    fillLeaving(0);
}

void FullDisk::fillLeaving(qint64 bytes)
{
    if (m_mounted) {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // Cutting the filler by that many bytes gives them back; the bound at 0 covers a filler
        // smaller than that.
        filler.resize(qMax<qint64>(0, filler.size() - bytes));
        return;
    }
    limitFileSize(bytes);
}

void FullDisk::limitFileSize(qint64 bytes)
{
    // A write beyond the limit fails with EFBIG once the signal it raises is ignored.
    std::signal(SIGXFSZ, SIG_IGN);
    // Saved only while no limit of this object is set, else a second call would save the lowered
    // one as the original.
    if (!m_limited)
        ::getrlimit(RLIMIT_FSIZE, &savedLimit());
    rlimit limit = savedLimit();
    // Only the soft limit changes, so free can raise it again without root.
    limit.rlim_cur = rlim_t(bytes);
    m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool FullDisk::setReadOnly(bool readOnly)
{
    return m_mounted
           && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                      nullptr)
                  == 0;
}

void FullDisk::free()
{
    if (m_mounted)
        QFile::remove(filePath(QStringLiteral(".filler")));
    if (m_limited)
        ::setrlimit(RLIMIT_FSIZE, &savedLimit());
    m_limited = false;
}

QString FullDisk::reason() const
{
    return GetResText(m_mounted ? 30206 : 30215);
}
