#include "core/WholeCharacters.h"

#include <QTextBoundaryFinder>

QString WithoutHalfCharacters(const QString &text)
{
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            whole += c;
            whole += text.at(++i);
        } else if (!c.isSurrogate()) {
            whole += c;
        }
    }
    return whole;
}

qsizetype WholeLength(const QString &text, qsizetype length)
{
    if (length >= text.size())
        return text.size();
    if (length <= 0)
        return 0;
    // Whether the cut is a boundary rests on what stands before it and on the code point after it:
    // a text of megabytes is looked at no further.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.left(length + 2));
    characters.setPosition(length);
    const qsizetype whole = characters.isAtBoundary() ? length : characters.toPreviousBoundary();
    if (whole > 0)
        return whole;
    return text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate() ? length - 1 : length;
}

QString LeftWhole(const QString &text, qsizetype length)
{
    return text.left(WholeLength(text, length));
}
