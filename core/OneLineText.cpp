/*
 * Puts visible marks in place of control characters in one pass; text without any comes back
 * unchanged.
 */
#include "core/OneLineText.h"

#include <algorithm>

namespace {
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}
}  // namespace

QString OneLineText(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), isControl))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out += QChar(0x00B6);
            // The LF of a CR LF is skipped, so "a\r\nb" gives "a¶b", not "a¶¶b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += isControl(c) ? QChar(0x00B7) : c;
        }
    }
    return out;
}
