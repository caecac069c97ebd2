#include "core/ReplacedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "core/SaveAside.h"
#include "core/SaveJournal.h"
#include "core/WholeFileBytes.h"
#include "core/WriteAll.h"

namespace {
std::function<void(const QString &)> &noticeSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

// The names of the file's extended attributes (its access control lists among them); none where the
// file system keeps none.
QList<QByteArray> attributeNames(int fd)
{
    QByteArray list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return {};
        list.resize(size);
        const ssize_t got = ::flistxattr(fd, list.data(), size_t(size));
        if (got >= 0) {
            list.truncate(got);
            break;
        }
        if (errno != ERANGE)  // grown meanwhile: asked again
            return {};
    }
    QList<QByteArray> names = list.split('\0');
    names.removeAll(QByteArray());
    return names;
}

bool copyAttribute(int from, int to, const QByteArray &name)
{
    QByteArray value;
    for (;;) {
        const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(size);
        const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(got);
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    return ::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) == 0;
}

}  // namespace

ReplacedFile::ReplacedFile(const QString &target) : m_target(target)
{
    const QByteArray name = QFile::encodeName(target);
    // Only a regular file is opened: opening a device or a pipe may itself do something. Anything
    // else at the name (a pipe, a device, a folder) is refused, never replaced by a file.
    struct stat st {};
    m_absent = ::lstat(name.constData(), &st) != 0;
    if (m_absent || S_ISLNK(st.st_mode))
        return;
    if (!S_ISREG(st.st_mode)) {
        m_refusal = S_ISDIR(st.st_mode) ? EISDIR : kNoRegularFileCode;
        return;
    }
    // Opened for writing, as its new bytes may have to go into it; for reading too where it may be,
    // so that its old bytes can be kept until the new ones are whole. A file the process may write
    // but not read is opened for writing alone.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | kFlags);
    m_readable = fd >= 0;
    if (fd < 0)
        fd = ::open(name.constData(), O_WRONLY | kFlags);
    // A file found that cannot be taken is never replaced as though there were none: the new file
    // would lose what it has, and might be readable by more users than it is. Nor is one the
    // process may not write (write-protected, on a read-only file system), though its folder would
    // let a new file be renamed over it.
    if (fd < 0 || ::fstat(fd, &m_old) != 0 || !S_ISREG(m_old.st_mode)) {
        m_refusal = fd < 0 ? errno : kNoRegularFileCode;
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_fd = fd;
}

ReplacedFile::~ReplacedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ReplacedFile::setNotice(std::function<void(const QString &)> notice)
{
    noticeSink() = std::move(notice);
}

int ReplacedFile::replaceWith(const QString &aside, bool synced, SaveJournal *journal)
{
    const QByteArray asideName = QFile::encodeName(aside);
    if (m_refusal)
        return m_refusal;
    const int fd = ::open(asideName.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (m_fd < 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    struct stat now {};
    const bool named = m_fd >= 0 && ::fstat(m_fd, &now) == 0 && now.st_nlink > 1;
    // put together in another folder, as the file's own lets the user make no file there
    const bool elsewhere = QFileInfo(aside).absolutePath() != QFileInfo(m_target).absolutePath();
    int code = 0;
    if (m_fd >= 0 && (named || elsewhere || !giveAttributes(fd))) {
        code = putInPlace(fd, aside, synced, journal);
        ::close(fd);
        return code;
    }
    if (synced && ::fsync(fd) != 0)
        code = errno;
    ::close(fd);
    if (!code)
        code = renameOver(asideName);
    return code || !synced ? code : SyncFolder(m_target);
}

int ReplacedFile::renameOver(const QByteArray &aside) const
{
    const QByteArray target = QFile::encodeName(m_target);
    if (!m_absent)
        return ::rename(aside.constData(), target.constData()) == 0 ? 0 : errno;
    // Nothing was at the name when the save began: what came there meanwhile (another program's
    // file, a pipe) is not replaced unasked.
    if (::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EEXIST)
        return errno;
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0)  // found; or a file system that cannot rename so
        return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? EEXIST : kNoRegularFileCode;
    return ::rename(aside.constData(), target.constData()) == 0 ? 0 : errno;
}

bool ReplacedFile::giveAttributes(int asideFd) const
{
    // Owner and group first, as a change of either clears the set-id bits; the mode last, as setting
    // an access control list sets the group's bits. Attributes the new file got where it was made
    // (a folder's default list) and the old one lacks go.
    if (::fchown(asideFd, m_old.st_uid, m_old.st_gid) != 0)
        return false;
    const QList<QByteArray> kept = attributeNames(m_fd);
    for (const QByteArray &name : attributeNames(asideFd))
        if (!kept.contains(name) && ::fremovexattr(asideFd, name.constData()) != 0)
            return false;
    for (const QByteArray &name : kept)
        if (!copyAttribute(m_fd, asideFd, name))
            return false;
    struct stat given {};
    // the system drops a set-group-id bit the process may not give
    return ::fchmod(asideFd, m_old.st_mode & 07777) == 0 && ::fstat(asideFd, &given) == 0
           && given.st_mode == m_old.st_mode;
}

int ReplacedFile::putInPlace(int asideFd, const QString &aside, bool synced, SaveJournal *journal)
{
    // The new bytes are copied into the old file only once all of them are read and the disk holds
    // room for them, and no size limit stops them part way, so that such a failure leaves the old
    // file untouched; a write that fails part way all the same puts the old bytes back.
    QByteArray bytes;
    if (!ReadWhole(asideFd, bytes))
        return errno;
    if (const qint64 limit = FileSizeLimit(); limit >= 0 && bytes.size() > limit)
        return EFBIG;
    if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    QByteArray earlier;
    if (m_readable && !ReadWhole(m_fd, earlier))
        return errno;
    // A crash while the old file takes the new bytes leaves it part new, part old: until they are all
    // on the disk the new bytes lie whole aside and the old ones in a copy beside them (a file the
    // process may not read has none to keep), and a note in the program's folder names them, so that
    // the next start finishes the save or puts the old bytes back.
    SaveJournal own;
    SaveJournal &note = journal ? *journal : own;
    QByteArray copy;
    if (synced) {
        if (::fsync(asideFd) != 0)
            return errno;
        if (const int code = SyncFolder(aside))
            return code;
        // The copy is named in the note before it is made, so that a crash never leaves it unnoted.
        // mkstemp's way: the saving user's, readable by that user alone, who could read the old file.
        int copyFd = -1;
        for (int tries = 0; m_readable && copyFd < 0; ++tries) {
            copy = QFile::encodeName(QFileInfo(aside).absolutePath() + u'/' + QFileInfo(m_target).fileName()
                                     + QStringLiteral(".earlier.") + UniqueNameEnding());
            // without a note of this step, none of an earlier one, which would drop the new bytes
            if (!note.inPlace(m_target, m_old, aside, bytes, QFile::decodeName(copy), earlier))
                note.end();
            copyFd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (copyFd < 0 && (errno != EEXIST || tries == 100))
                return errno;
        }
        if (!m_readable && !note.inPlace(m_target, m_old, aside, bytes, QString(), earlier))
            note.end();
        if (copyFd >= 0) {
            int code = WriteAll(copyFd, earlier.constData(), earlier.size()) < earlier.size() || ::fsync(copyFd) != 0
                           ? errno
                           : 0;
            ::close(copyFd);
            if (!code)
                code = SyncFolder(aside);
            if (code) {
                ::unlink(copy.constData());
                return code;
            }
        }
    }
    int code = WriteWhole(m_fd, bytes);
    if (!code && synced && ::fsync(m_fd) != 0)
        code = errno;
    if (code) {
        // Old bytes that could not be put back stay in their copy, and the note with them, for the next
        // start; a file without a copy keeps what was written.
        const bool back = m_readable && WriteWhole(m_fd, earlier) == 0 && (!synced || ::fsync(m_fd) == 0);
        if (back && !copy.isEmpty())
            ::unlink(copy.constData());
        if (!back && !copy.isEmpty())
            note.keep();
        return code;
    }
    if (!copy.isEmpty())
        ::unlink(copy.constData());
    ::unlink(QFile::encodeName(aside).constData());
    note.end();
    // A user who does not own the file clears its set-id bits by writing it; its owner sets them again.
    struct stat now {};
    if (::fstat(m_fd, &now) == 0 && now.st_mode != m_old.st_mode
        && (::fchmod(m_fd, m_old.st_mode & 07777) != 0 || ::fstat(m_fd, &now) != 0 || now.st_mode != m_old.st_mode)
        && noticeSink())
        noticeSink()(FileFailureText(m_target, GetResText(30950)));
    return 0;
}
