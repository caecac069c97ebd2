#include "core/FileErrorText.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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
};

// Qt words most reasons as the C library does; a folder in the file's place and a write-protected
// file it words itself.
int errorCode(const QFileDevice &file)
{
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return EISDIR;
    if (info.exists() && !info.isWritable())
        return EACCES;
    const QString text = file.errorString();
    for (const Reason &r : kReasons)
        if (text == QString::fromLocal8Bit(std::strerror(r.code)))
            return r.code;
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

QString FileErrorText(const QFileDevice &file)
{
    // A failure the device did not record has no reason of the system's: told as an I/O error.
    const bool recorded = file.error() != QFileDevice::NoError && !file.errorString().isEmpty();
    const int code = errorCode(file);
    if (const int text = reasonText(code ? code : recorded ? 0 : EIO))
        return GetResText(text);
    return file.errorString();
}

QString SystemErrorText(int code)
{
    const int text = reasonText(code);
    return text ? GetResText(text) : QString::fromLocal8Bit(std::strerror(code));
}

QString FileFailureText(const QFileDevice &file)
{
    return QFileInfo(file.fileName()).fileName() + QStringLiteral(": ") + FileErrorText(file);
}
