#include "core/SaveFileCommit.h"

#include <QSaveFile>

#include "core/FileErrorText.h"
#include "core/ReplacedFile.h"
#include "core/SaveTarget.h"

bool CommitSaveFile(QSaveFile &file)
{
    // The failed flush records the reason; the file is dropped when its QSaveFile goes.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false;
    TakeReplacedAttributes(file.handle(), SaveTarget(file.fileName()));
    return file.commit();
}

bool WriteFileWhole(const QString &path, const std::function<bool(QSaveFile &)> &write, QString *error)
{
    if (const QString refused = ReplaceRefusal(path); !refused.isEmpty()) {
        if (error && error->isEmpty())
            *error = refused;
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && CommitSaveFile(file))
        return true;
    if (error && error->isEmpty())
        *error = FileFailureText(file);
    file.cancelWriting();
    return false;
}
