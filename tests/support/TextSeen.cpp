/*
 * Lets tests compare text by where its characters appear instead of by their stored order.
 * seenText lays the text out, gives characters the x of their glyphs and sorts by it. It and
 * asciiDigits both end in digitsAsAscii, so digits of different scripts compare equal, while
 * foreignDigits examines the digits unconverted.
 */
#include "support/TextSeen.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/TextDirection.h"

namespace {
QtMessageHandler gPassOn = nullptr;
void quietAboutFaces(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.trimmed().startsWith(QLatin1String("OpenType support missing")))
        gPassOn(type, context, message);
}

QString digitsAsAscii(const QList<uint> &chars)
{
    QString out;
    for (uint u : chars) {
        const char32_t c = char32_t(u);
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            out += QChar(u'0' + QChar::digitValue(c));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}
}  // namespace

QString TestSupport::seenText(const QString &text, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, QFont(QStringLiteral("Arial"), 12));
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    // A single line is created, so it must be wide enough for the whole text: characters left off
    // it would have no glyph positions.
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    struct Placed {
        double x;
        char32_t c;
    };
    std::vector<Placed> placed;
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate())
            continue;
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : char32_t(text.at(i).unicode());
        double left = qInf();
        for (const QGlyphRun &run : layout.glyphRuns(int(i), pair ? 2 : 1))
            for (const QPointF &p : run.positions())
                left = std::min(left, p.x());
        // A character without a glyph of its own keeps the x of the one before it, and the stable
        // sort below then leaves the two in text order.
        if (std::isfinite(left))
            x = left;
        if (!WithoutDirectionMarks(QString::fromUcs4(&c, 1)).isEmpty())
            placed.push_back({x, c});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.x < b.x; });
    QList<uint> chars;
    for (const Placed &p : placed)
        chars << uint(p.c);
    return digitsAsAscii(chars);
}

QString TestSupport::asciiDigits(const QString &text)
{
    return digitsAsAscii(WithoutDirectionMarks(text).toUcs4());
}

bool TestSupport::foreignDigits(const QString &text, const QLocale &locale)
{
    const char32_t zero = locale.zeroDigit().toUcs4().value(0);
    const QList<uint> chars = text.toUcs4();
    return std::any_of(chars.begin(), chars.end(), [zero](uint u) {
        const char32_t c = char32_t(u);
        // A digit less its value gives the zero of its set: U+0663 is 3, so its zero is U+0660,
        // which differs from the U+0030 of a locale with ASCII digits.
        return QChar::category(c) == QChar::Number_DecimalDigit && c - char32_t(QChar::digitValue(c)) != zero;
    });
}

void TestSupport::quietAboutMissingFaces()
{
    // Installing twice would return quietAboutFaces as the previous handler, and passing a message
    // on would then recurse without end.
    if (!gPassOn)
        gPassOn = qInstallMessageHandler(quietAboutFaces);
}
