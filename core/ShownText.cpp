#include "core/ShownText.h"

#include "core/WholeCharacters.h"

namespace {
// A line of a list or cell holds far fewer characters than these.
constexpr qsizetype kShownLength = 256;
constexpr qsizetype kTipLineLength = 100;
constexpr qsizetype kTipLines = 40;
const QString kCut = QStringLiteral("\u2026");
}  // namespace

QString ShownText(const QString &text)
{
    return text.size() <= kShownLength ? text : LeftWhole(text, kShownLength) + kCut;
}

QString ShownToolTip(const QString &text)
{
    if (text.size() <= kShownLength)
        return QString();
    QString tip;
    qsizetype at = 0;
    for (qsizetype line = 0; line < kTipLines && at < text.size(); ++line) {
        const QString piece = LeftWhole(text.mid(at, kTipLineLength + 1), kTipLineLength);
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
