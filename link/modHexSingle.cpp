/*
 * Builds a float by shifting in one byte per pair of digits, so 3F800000 gives 1.0.
 */
#include "link/modHexSingle.h"

#include <cstring>

#include "link/ReplyFields.h"

float HexToSingle(const QString &text)
{
    if (text.size() < 8)
        throw ReplyConversionError();
    quint32 bits = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const QString pair = text.mid(2 * i, 2);
        const uint byte = pair.toUInt(&ok, 16);
        // toUInt skips blanks and takes a sign, so "+F" would otherwise pass as 15.
        if (!ok || pair.contains(QLatin1Char(' ')) || pair.contains(QLatin1Char('+')) || pair.contains(QLatin1Char('-')))
            throw ReplyConversionError();
        bits = (bits << 8) | byte;
    }
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
