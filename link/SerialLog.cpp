#include "link/SerialLog.h"

#include "core/AnsiCodePage.h"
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
    return appendLine(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text);
}

bool appendLine(const QString &text)
{
    QFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line = EncodeAnsi(text) + "\r\n";
    return file.write(line) == line.size();
}

}  // namespace SerialLog
