#include "core/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>
#include <sys/statvfs.h>

#include "core/ResourceStrings.h"

namespace {
struct Reason {
    int code;
    int text;  // resource id
};

// The reasons a user meets when a file is written.
constexpr Reason kReasons[] = {
    {EACCES, 30201},
    {EPERM, 30202},
    {ENOENT, 30203},
    {ENOTDIR, 30204},
    {EISDIR, 30205},
    {ENOSPC, 30206},
    {EDQUOT, 30207},
    {EROFS, 30208},
    {EBUSY, 30209},
    {ETXTBSY, 30210},
    {ENAMETOOLONG, 30211},
    {EMFILE, 30212},
    {ENFILE, 30213},
    {EIO, 30214},
    {EFBIG, 30215},
    {ELOOP, 30875},
    {EEXIST, 30876},
    {EXDEV, 30877},
    {ESTALE, 30878},
};

// Qt words most reasons as the C library does; a folder in the file's place and a file it may not
// write (write-protected, or on a read-only file system) it words itself.
int errorCode(const QFileDevice &file)
{
    const QString text = file.errorString();
    for (const Reason &r : kReasons)
        if (text == QString::fromLocal8Bit(std::strerror(r.code)))
            return r.code;
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return EISDIR;
    if (info.exists() && !info.isWritable()) {
        struct statvfs disk {};
        const bool readOnly = ::statvfs(QFile::encodeName(info.absoluteFilePath()).constData(), &disk) == 0
                              && (disk.f_flag & ST_RDONLY);
        return readOnly ? EROFS : EACCES;
    }
    return 0;
}

int reasonText(int code)
{
    for (const Reason &r : kReasons)
        if (r.code == code)
            return r.text;
    return 0;
}
}  // namespace

qint64 FileSizeLimit()
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? qint64(limit.rlim_cur) : -1;
}

int WriteLimitCode(const QString &path, qint64 size)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0)
        return ENOSPC;
    const qint64 limit = FileSizeLimit();
    return limit >= 0 && size >= limit ? EFBIG : 0;
}

QString FileErrorText(const QFileDevice &file)
{
    // A write that took part of its bytes leaves Qt without the system's reason ("Unknown error", or
    // no failure recorded at all): the disk and the size limit tell it. Another failure the device
    // did not record is told as an I/O error.
    const bool recorded = file.error() != QFileDevice::NoError && !file.errorString().isEmpty();
    int code = errorCode(file);
    if (!code)
        code = WriteLimitCode(file.fileName(), file.pos());
    if (const int text = reasonText(code ? code : recorded ? 0 : EIO))
        return GetResText(text);
    return file.errorString();
}

QString SystemErrorText(int code)
{
    const int text = reasonText(code);
    return text ? GetResText(text) : QString::fromLocal8Bit(std::strerror(code));
}

QString FileFailureText(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QStringLiteral(": ") + reason;
}

QString FileFailureText(const QFileDevice &file)
{
    return FileFailureText(file.fileName(), FileErrorText(file));
}

QString FileFailureText(const QString &path, int code)
{
    return FileFailureText(path, SystemErrorText(code));
}
