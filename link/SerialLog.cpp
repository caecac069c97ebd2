#include "link/SerialLog.h"

#include "core/Cp1252.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QTime>

namespace SerialLog {

QString path()
{
    const QString folder = gStartFolder.isEmpty() ? QDir::currentPath() : gStartFolder;
    return QDir(folder).filePath(QStringLiteral("SerialLog.log"));
}

bool writeLine(const QString &text)
{
    QFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray line = EncodeCp1252(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text);
    line.append("\r\n");
    return file.write(line) == line.size();
}

}  // namespace SerialLog
