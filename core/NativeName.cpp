/*
 * Round-trips byte names through QString and reads the working folder.
 */
#include "core/NativeName.h"

#include <QFile>

#include <filesystem>
#include <system_error>

bool NameKeptInText(const QByteArray &native)
{
    return QFile::encodeName(QFile::decodeName(native)) == native;
}

QByteArray CurrentFolderNative()
{
    // A failure gives an empty path instead of an exception.
    std::error_code ec;
    return QByteArray::fromStdString(std::filesystem::current_path(ec).native());
}
