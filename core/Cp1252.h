#pragma once
#include <QByteArray>
#include <QString>

// Instrument texts (and the scrambled access password) are single-byte Windows-1252.
QString DecodeCp1252(const char *data, qsizetype size);
inline QString DecodeCp1252(const QByteArray &bytes) { return DecodeCp1252(bytes.constData(), bytes.size()); }
// Characters outside the code page become '?'.
QByteArray EncodeCp1252(const QString &text);
