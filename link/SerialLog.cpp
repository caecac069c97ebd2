#include "link/SerialLog.h"

#include "core/AnsiCodePage.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/WriteAll.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace SerialLog {

QString path()
{
    const QString folder = gStartFolder.isEmpty() ? QDir::currentPath() : gStartFolder;
    return QDir(folder).filePath(QStringLiteral("SerialLog.log"));
}

bool writeLine(const QString &text)
{
    return append(stampedLine(text));
}

bool appendLine(const QString &text)
{
    return append(EncodeAnsi(PlainDigits(text)) + "\r\n");
}

QByteArray stampedLine(const QString &text, const QTime &at)
{
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", at.hour(), at.minute(), at.second());
    return stamp + EncodeAnsi(PlainDigits(text)) + "\r\n";
}

// Straight to the system: QFile's open for appending costs three more calls, and lines are written
// between a request and its answer.
bool append(const QByteArray &lines)
{
    const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const qsizetype done = WriteAll(fd, lines.constData(), lines.size());
    return ::close(fd) == 0 && done == lines.size();
}

}  // namespace SerialLog
