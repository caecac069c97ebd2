#include "core/FileErrorText.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "core/ResourceStrings.h"

namespace {
struct Reason {
    int code;
    const char8_t *japanese;
};

constexpr Reason kReasons[] = {
    {EACCES, u8"アクセスが拒否されました。"},
    {EPERM, u8"アクセスが拒否されました。"},
    {ENOENT, u8"指定されたパスが見つかりません。"},
    {ENOTDIR, u8"指定されたパスが見つかりません。"},
    {EISDIR, u8"同じ名前のフォルダーがあります。"},
    {ENOSPC, u8"ディスクに十分な空き領域がありません。"},
    {EDQUOT, u8"ディスクに十分な空き領域がありません。"},
    {EROFS, u8"メディアは書き込み禁止になっています。"},
    {EBUSY, u8"ファイルは別のプロセスが使用中です。"},
    {ETXTBSY, u8"ファイルは別のプロセスが使用中です。"},
    {ENAMETOOLONG, u8"ファイル名が長すぎます。"},
    {EMFILE, u8"開いているファイルが多すぎます。"},
    {ENFILE, u8"開いているファイルが多すぎます。"},
    {EIO, u8"I/O デバイス エラーが発生しました。"},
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

// A failure the device did not record has no reason of the system's: told as an I/O error.
QString systemReason(const QFileDevice &file)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return QString::fromLocal8Bit(std::strerror(EIO));
}

const char8_t *japaneseReason(int code)
{
    for (const Reason &r : kReasons)
        if (r.code == code)
            return r.japanese;
    return nullptr;
}
}  // namespace

QString FileErrorText(const QFileDevice &file)
{
    int code = errorCode(file);
    if (CurrentResLanguage() != ResLanguage::Japanese)
        return code ? QString::fromLocal8Bit(std::strerror(code)) : systemReason(file);
    if (!code && file.error() == QFileDevice::NoError)
        code = EIO;
    const char8_t *japanese = japaneseReason(code);
    return japanese ? QString::fromUtf8(reinterpret_cast<const char *>(japanese)) : systemReason(file);
}

QString FileFailureText(const QFileDevice &file)
{
    return QFileInfo(file.fileName()).fileName() + QStringLiteral(": ") + FileErrorText(file);
}
