#include "core/SaveFileCommit.h"

#include <QSaveFile>

bool CommitSaveFile(QSaveFile &file)
{
    // The failed flush records the reason; the file is dropped when its QSaveFile goes.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}
