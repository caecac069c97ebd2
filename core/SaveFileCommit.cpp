#include "core/SaveFileCommit.h"

#include <QTemporaryFile>

#include "core/FileErrorText.h"
#include "core/ReplacedFile.h"
#include "core/SaveTarget.h"

bool WriteFileWhole(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error && error->isEmpty())
            *error = why;
        return false;
    };
    if (const QString refused = ReplaceRefusal(path); !refused.isEmpty())
        return failed(refused);
    // The name is followed once: the file saved over is the one found now, whatever the name leads to later.
    const QString target = SaveTarget(path);
    ReplacedFile replaced(target);
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    // A write the disk took only part of shows at the flush.
    if (!file.open() || !write(file) || !file.flush() || file.error() != QFileDevice::NoError)
        return failed(FileFailureText(path, FileErrorText(file)));
    if (const int code = replaced.replaceWith(file.fileName()))
        return failed(FileFailureText(path, code));
    file.setAutoRemove(false);
    return true;
}
