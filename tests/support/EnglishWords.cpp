#include "support/EnglishWords.h"

#include <QRegularExpression>

#include <algorithm>

#include "core/ResourceTables.h"

namespace TestSupport {
QString englishWords(const QString &text)
{
    static const QRegularExpression twoWords(QStringLiteral("[A-Za-z][a-z]+'?[a-z]*[ ,:;]+[A-Za-z]?[a-z]+"));
    return twoWords.match(text).captured();
}

namespace {
// The serial log's markers, written the same in both languages so that a site's log reads alike.
bool markerLine(const QString &text)
{
    static const QStringList markers = {
        QStringLiteral("---StartUp Connect Sequence Started---"),
        QStringLiteral("---StartUp Connect Sequence Finished---"),
        QStringLiteral("---Auto Power OFF Start Sequence---."),
        QStringLiteral("---Auto Power OFF Finished---."),
        QStringLiteral("--- Data Remove Start Sequence---"),
        QStringLiteral("--- Data Remove Finished---."),
        QStringLiteral("--- Data Remove Failed---"),
        QStringLiteral("--- Data Remove Not Confirmed---."),
        QStringLiteral("---Calibration Upload Failed---. Date = "),
    };
    for (const QString &marker : markers)
        if (text.startsWith(marker))
            return true;
    return false;
}

// A database failure's sentence carries the engine's own words after it, in the engine's language:
// they are not the program's text, so the line counts up to the sentence.
QString withoutEngineWords(const QString &line)
{
    for (int id : {30020, 30027}) {
        const ResourceEntry *end = kResourceTableJa + kResourceTableJaSize;
        const ResourceEntry *entry =
            std::find_if(kResourceTableJa, end, [id](const ResourceEntry &e) { return e.id == id; });
        const QString sentence =
            entry == end ? QString() : QString::fromUtf8(entry->text).section(QStringLiteral("~2"), 0, 0);
        const qsizetype at = sentence.isEmpty() ? -1 : line.indexOf(sentence);
        if (at >= 0)
            return line.left(at + sentence.size());
    }
    return line;
}
}  // namespace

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
            frame = m.captured(1).startsWith(QLatin1String(" > ")) || m.captured(1).startsWith(QLatin1String(" < "))
                    || markerLine(m.captured(1));
        if (!frame && !englishWords(withoutEngineWords(line)).isEmpty())
            lines << line;
    }
    return lines;
}
}  // namespace TestSupport
