/*
 * Small inline helpers that fill blank IDs, check header text, decode raw counts and move a value
 * between decimal scales.
 */
#pragma once
// Stand-ins for the shared text and number functions of core/ until they land there; removed then.
#include <QString>
#include <QtGlobal>

#include <cmath>

inline QString BlankIdText(const QString &text, int kind)
{
    const QString t = text.trimmed();
    if (!t.isEmpty())
        return t;
    if (kind == 0 || kind == 1)
        return QString(16, QLatin1Char('-'));
    if (kind == 2 || kind == 3)
        return QString(20, QLatin1Char('-'));
    return QStringLiteral("*");
}

inline bool IsHeaderTextValid(const QString &text)
{
    if (text.isEmpty())
        return false;
    // The first character has the stricter test; later ones may be anything from space to 'z', so
    // "A{" fails.
    const QChar c = text.at(0);
    const bool firstOk = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                         || c == u' ' || c == u'*' || c == u'-';
    if (!firstOk)
        return false;
    for (QChar ch : text)
        if (ch < u' ' || ch > u'z')
            return false;
    return true;
}

inline float DecodeRawCount(qint32 count)
{
    return count <= 0xD000 ? float(count) : float((count - 0xD000) * 100 + 50000);
}

inline float RescaleValue(float value, qint16 b, qint16 c)
{
    // -101 marks no value and must pass unscaled, or it would no longer be recognised.
    if (value == -101.0f)
        return value;
    // Divides by 10^c, then multiplies by 10^b: 1234 with c = 2 and b = 1 gives 12.34, then 123.4.
    // Each step rounds to float.
    const float down = float(double(value) / std::pow(10.0, c));
    return float(double(down) * std::pow(10.0, b));
}
