/*
 * Lays the text out on one line and compares where its minus, digits and unit come to stand, so
 * that a reordering by the text direction shows whatever order the characters are stored in. One
 * pass finds the left edges; the checks after it report the first fault they meet.
 */
#include "support/ReadingOrder.h"

#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace TestSupport {
QString ReadingOrderFault(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // a character's left edge, whichever way its run goes
    const auto leftOf = [&line](int i) {
        return std::min(line.cursorToX(i, QTextLine::Leading), line.cursorToX(i, QTextLine::Trailing));
    };
    // The largest value marks a part not seen yet and lets std::min take the first edge it meets.
    constexpr qreal none = std::numeric_limits<qreal>::max();
    qreal minus = none, digits = none, unit = none;
    bool afterNumber = false;
    // by code point: some scripts' digits lie beyond the 16-bit range
    for (int i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        // In "-12.5 ppm" the minus counts because no digit came before it, the point matches no
        // branch, and the space after the digits opens the unit.
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            digits = std::min(digits, leftOf(i));
        else if ((c == U'-' || c == U'\u2212') && digits == none)
            minus = leftOf(i);
        else if (c == U' ' && digits != none)
            afterNumber = true;
        else if (afterNumber)
            unit = std::min(unit, leftOf(i));
        // Steps over the second half of a surrogate pair, already read with the first.
        if (QChar::requiresSurrogates(c))
            ++i;
    }
    if (digits == none || unit == none)
        return QStringLiteral("\"%1\": no number and unit").arg(text);
    if (minus != none && minus >= digits)
        return QStringLiteral("\"%1\": its minus after its digits").arg(text);
    if (unit <= digits)
        return QStringLiteral("\"%1\": its unit before its number").arg(text);
    return QString();
}
}  // namespace TestSupport
