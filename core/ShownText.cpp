#include "core/ShownText.h"

#include <QStringList>

#include "core/WholeCharacters.h"

namespace {
// A line of a list or cell holds far fewer characters than these.
constexpr qsizetype kShownLength = 256;
// The longest path the system takes (PATH_MAX) stays whole in a message.
constexpr qsizetype kMessageLineLength = 4096;
constexpr qsizetype kTipLineLength = 100;
constexpr qsizetype kTipLines = 40;
const QString kCut = QStringLiteral("\u2026");

QString cut(const QString &text, qsizetype length)
{
    return text.size() <= length ? text : LeftWhole(text, length) + kCut;
}
}  // namespace

QString ShownText(const QString &text)
{
    return cut(text, kShownLength);
}

qsizetype ShownCharacters()
{
    return kTipLines * kTipLineLength + 1;
}

QString ShownStart(const QString &text)
{
    return LeftWhole(text, ShownCharacters());
}

bool MayBeShownStart(const QString &text)
{
    return text.size() >= ShownCharacters() - 1;
}

QString ShownStartSql(const QString &column)
{
    return QStringLiteral("substr(%1, 1, %2)").arg(column, QString::number(ShownCharacters()));
}

QString ShownMessage(const QString &text)
{
    if (text.size() <= kMessageLineLength)
        return text;
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = cut(line, kMessageLineLength);
    return lines.join(u'\n');
}

QString ShownToolTip(const QString &text)
{
    if (text.size() <= kShownLength)
        return QString();
    QString tip;
    qsizetype at = 0;
    for (qsizetype line = 0; line < kTipLines && at < text.size(); ++line) {
        const QString piece = LeftWhole(text.mid(at, kTipLineLength + 2), kTipLineLength);
        if (!tip.isEmpty())
            tip += u'\n';
        tip += piece;
        at += piece.size();
    }
    if (at < text.size())
        tip += kCut;
    // as rich text, so that a text that looks like markup is shown as it stands
    return QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() + QStringLiteral("</p>");
}
