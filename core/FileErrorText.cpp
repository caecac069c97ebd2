#include "core/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <locale.h>
#include <string.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "core/ResourceStrings.h"
#include "core/SaveTarget.h"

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
    {kNoRegularFileCode, 31010},
};

// The error number of the device's failure. Qt keeps none, only its text of one: its own words for
// some numbers, the C library's in the system's language for the others. The number is the one Qt
// gives that text to (qt_error_string), whatever language either speaks. A folder in the file's place
// and a file it may not write (write-protected, or on a read-only file system) Qt words itself.
int errorCode(const QFileDevice &file)
{
    const QString text = file.errorString();
    constexpr int kLastErrorNumber = 255;
    for (int code = 1; code <= kLastErrorNumber; ++code)
        if (text == qt_error_string(code))
            return code;
    if (QFileInfo(file.fileName()).isDir())
        return EISDIR;
    return UnwritableCode(file.fileName());
}

int reasonText(int code)
{
    for (const Reason &r : kReasons)
        if (r.code == code)
            return r.text;
    return 0;
}

// A reason the program has no words of its own for, in the interface language: the C library's
// text in the system's language for a Japanese interface, its English one for an English interface.
QString libraryText(int code)
{
    if (CurrentResLanguage() == ResLanguage::Japanese)
        return QString::fromLocal8Bit(std::strerror(code));
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return QString::fromLocal8Bit(english ? ::strerror_l(code, english) : std::strerror(code));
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
    if (!code && !recorded)
        code = EIO;
    return code ? SystemErrorText(code) : file.errorString();
}

int UnwritableCode(const QString &path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // by the rights the process acts with, as its write would meet them
    struct statvfs disk {};
    const auto denied = [&disk](const QByteArray &at) {
        return ::statvfs(at.constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY) ? EROFS : EACCES;
    };
    if (::faccessat(AT_FDCWD, name.constData(), F_OK, AT_EACCESS) != 0) {
        if (errno == ELOOP)  // a loop of links leads to no file that could be replaced
            return ELOOP;
        // nothing there: a new file is made in the folder the name (or its link) leads into
        const QByteArray folder = QFile::encodeName(QFileInfo(SaveTarget(path)).absolutePath());
        if (errno != ENOENT || ::faccessat(AT_FDCWD, folder.constData(), F_OK, AT_EACCESS) != 0
            || ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0)
            return 0;
        return denied(folder);
    }
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return kNoRegularFileCode;
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0)
        return 0;
    return denied(name);
}

QString ReplaceRefusal(const QString &path)
{
    const int code = UnwritableCode(path);
    if (!code)
        return QString();
    // the file the save would have written, which is what may not be written; a name the system
    // cannot follow is told as given
    return FileFailureText(code == ELOOP ? path : SaveTarget(path), code);
}

QString SystemErrorText(int code)
{
    const int text = reasonText(code);
    return text ? GetResText(text) : libraryText(code);
}

QString FileFailureText(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QStringLiteral(": ") + reason;
}

QString ReasonBeyondFile(const QString &path, const QString &text)
{
    const QString named = FileFailureText(path, QString());
    return text.startsWith(named) ? text.mid(named.size()) : text;
}

QString FileFailureText(const QFileDevice &file)
{
    return FileFailureText(file.fileName(), FileErrorText(file));
}

QString FileFailureText(const QString &path, int code)
{
    return FileFailureText(path, SystemErrorText(code));
}
