#include "core/SaveTarget.h"

#include <QFileInfo>

QString SaveTarget(const QString &path)
{
    // QSaveFile's own rule: a link is followed whether or not its target is there
    QFileInfo file(QFileInfo(path).absoluteFilePath());
    for (int depth = 128; file.isSymLink(); file.setFile(file.symLinkTarget()))
        if (--depth == 0)
            return path;
    return file.absoluteFilePath();
}
