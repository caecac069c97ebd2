#include "support/EnglishWords.h"

#include <QRegularExpression>

namespace TestSupport {
QString englishWords(const QString &text)
{
    static const QRegularExpression twoWords(QStringLiteral("[A-Za-z][a-z]+'?[a-z]*[ ,:;]+[A-Za-z]?[a-z]+"));
    return twoWords.match(text).captured();
}

QStringList englishLines(const QString &serialLog)
{
    // Each entry "hh:nn:ss <text>"; the lines after a break within its text carry no time. A frame's
    // text starts " > " or " < ".
    static const QRegularExpression entry(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d (.*)$"));
    QStringList lines;
    bool frame = false;
    for (const QString &line : serialLog.split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch())
            frame = m.captured(1).startsWith(QLatin1String(" > ")) || m.captured(1).startsWith(QLatin1String(" < "));
        if (!frame && !englishWords(line).isEmpty())
            lines << line;
    }
    return lines;
}
}  // namespace TestSupport
