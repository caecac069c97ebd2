/*
 * Makes written data and new file names survive a power cut, by syncfs for whole file systems or
 * by fsync for single files and folders. SyncedRename by itself syncs the file, renames it and
 * syncs the folder. While a GatheredSyncs is registered in gGathered, it renames and only notes
 * the file and folder there. The caller must then call sync() before relying on those names,
 * because the destructor unregisters the object and syncs nothing.
 */
#include "core/DiskSync.h"
#include "core/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool SyncFolders(const QStringList &folders, QString *error)
{
    QList<dev_t> synced;
    for (const QString &folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
            continue;
        struct stat st {};
        // one file system is synced once, whichever of its folders names it
        bool ok = fd >= 0 && ::fstat(fd, &st) == 0;
        const bool done = ok && synced.contains(st.st_dev);
        if (ok && !done)
            ok = ::syncfs(fd) == 0;
        // Kept before close, which may change errno.
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), SystemErrorText(code));
            return false;
        }
        if (!done)
            synced << st.st_dev;
    }
    return true;
}

namespace {
GatheredSyncs *gGathered = nullptr;

// named: the file a failure names (path when empty)
bool syncPath(const QString &path, int flags, QString *error, bool goneIsSynced = false, const QString &named = QString())
{
    // fsync needs no write access, so a read-only descriptor is enough, and a folder cannot be
    // opened for writing at all.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && goneIsSynced)
        return true;
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const int code = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok && error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(named.isEmpty() ? path : named), SystemErrorText(code));
    return ok;
}
}  // namespace

namespace {
// A file system that cannot rename without replacing (some network drives) is asked first whether
// the name is taken.
bool renameFile(const char *from, const char *to, bool replace)
{
    if (replace)
        return ::rename(from, to) == 0;
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st {};
    // lstat does not follow links, so a link that leads nowhere still counts as a taken name.
    if (::lstat(to, &st) == 0) {
        // The lstat succeeded, so errno has to be set by hand for the message SyncedRename builds.
        errno = EEXIST;
        return false;
    }
    return ::rename(from, to) == 0;
}
}  // namespace

bool SyncedRename(const QString &from, const QString &to, QString *error, bool replace, const QString &named)
{
    const QString failing = named.isEmpty() ? to : named;
    if (!gGathered && !syncPath(from, O_RDONLY, error, false, failing))
        return false;
    if (!renameFile(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), replace)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(failing), SystemErrorText(errno));
        return false;
    }
    const QString folder = QFileInfo(to).absolutePath();
    // The rename is done by now: if this sync fails, false is returned with the file already under
    // its new name.
    if (!gGathered)
        return syncPath(folder, O_RDONLY | O_DIRECTORY, error, false, named);
    gGathered->m_files << to;
    if (!gGathered->m_folders.contains(folder))
        gGathered->m_folders << folder;
    return true;
}

GatheredSyncs::GatheredSyncs()
{
    Q_ASSERT(!gGathered);
    gGathered = this;
}

GatheredSyncs::~GatheredSyncs()
{
    gGathered = nullptr;
}

bool GatheredSyncs::sync(QString *error)
{
    // Bytes go before names, as in a single rename. The lists are cleared only when every sync
    // succeeded, so a call after a failure goes through all of them again.
    for (const QString &file : std::as_const(m_files))
        if (!syncPath(file, O_RDONLY, error, true))
            return false;
    for (const QString &folder : std::as_const(m_folders))
        if (!syncPath(folder, O_RDONLY | O_DIRECTORY, error, true))
            return false;
    m_files.clear();
    m_folders.clear();
    return true;
}
