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

namespace {
// Readings and dates come in the locale's digits and marks, which the code page mostly lacks: those
// are written in ASCII. A character the code page holds (a full-width digit in a folder's name) is
// written as it stands, so that the line names what the program used.
QByteArray inCodePage(const QString &text)
{
    if (const auto whole = EncodeAnsiWhole(text))
        return *whole;
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        out += EncodeAnsiWhole(one) ? one : PlainDigits(one);
    }
    return EncodeAnsi(out);
}
}  // namespace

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
    return append(inCodePage(text) + "\r\n");
}

QByteArray stampedLine(const QString &text, const QTime &at)
{
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", at.hour(), at.minute(), at.second());
    return stamp + inCodePage(text) + "\r\n";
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
