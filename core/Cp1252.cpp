/*
 * Converts between Windows-1252 bytes and QString one character at a time; both directions use the
 * same table, so decoded bytes encode back unchanged.
 */
#include "core/Cp1252.h"

#include <array>

namespace {
// 0x80..0x9F; 0 marks the five unassigned codes, which map to the same C1 control point.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char16_t toUnicode(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F) {
        const char16_t u = kHigh[c - 0x80];
        return u ? u : char16_t(c);
    }
    return char16_t(c);
}
}  // namespace

QString DecodeCp1252(const char *data, qsizetype size)
{
    QString out;
    out.resize(size);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(toUnicode(static_cast<unsigned char>(data[i])));
    return out;
}

QByteArray EncodeCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // These code points equal their byte. Zero leaves here too, so it cannot match an
        // unassigned slot in the search below.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            // U+20AC matches slot 0 and gives 0x80; U+0081 matches the unassigned slot 1 and gives
            // 0x81; U+0080 matches no slot and stays '?'.
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
                b = char(0x80 + i);
                break;
            }
        }
        out.append(b);
    }
    return out;
}
