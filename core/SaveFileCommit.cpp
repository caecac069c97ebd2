#include "core/SaveFileCommit.h"

#include "core/FileErrorText.h"
#include "core/ReplacedFile.h"
#include "core/SaveAside.h"
#include "core/SaveJournal.h"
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
    // the note goes once the new file is put in place or removed, unless a crash comes first
    SaveJournal journal;
    AsideFile file(target, journal);
    // A write the disk took only part of shows at the flush.
    if (!file.isOpen() || !write(file) || !file.flush() || file.error() != QFileDevice::NoError)
        return failed(FileFailureText(path, FileErrorText(file)));
    if (const int code = replaced.replaceWith(file.fileName(), true, &journal))
        return failed(FileFailureText(path, code));
    file.keep();
    return true;
}
