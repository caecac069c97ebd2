#include "core/FileText.h"

#include <QStringDecoder>

#include "core/AnsiCodePage.h"

namespace {
// The code unit of unitSize bytes at the position.
char32_t unitAt(const QByteArray &bytes, qsizetype at, int unitSize, bool bigEndian)
{
    char32_t unit = 0;
    for (int i = 0; i < unitSize; ++i)
        unit = unit << 8 | uchar(bytes.at(at + (bigEndian ? i : unitSize - 1 - i)));
    return unit;
}

// UTF-16 or UTF-32 (units of 2 or 4 bytes). Qt's decoders pass a lone surrogate and a cut last
// character without an error: this reads the units itself.
std::optional<QString> utf16or32(const QByteArray &bytes, int unitSize, bool bigEndian)
{
    if (bytes.size() % unitSize)
        return std::nullopt;
    QString text;
    text.reserve(bytes.size() / unitSize);
    for (qsizetype at = 0; at < bytes.size(); at += unitSize) {
        char32_t c = unitAt(bytes, at, unitSize, bigEndian);
        if (unitSize == 2 && QChar::isHighSurrogate(c) && at + 2 < bytes.size()) {
            const char32_t low = unitAt(bytes, at + 2, 2, bigEndian);
            if (QChar::isLowSurrogate(low)) {
                c = QChar::surrogateToUcs4(char16_t(c), char16_t(low));
                at += 2;
            }
        }
        if (c > 0x10FFFF || QChar::isSurrogate(c))
            return std::nullopt;
        text += QChar::fromUcs4(c);
    }
    return text;
}

std::optional<QString> utf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> decode(const QByteArray &bytes, AnsiDecoder ansi)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (!marked) {
        if (std::optional<QString> text = utf8(bytes))
            return text;
        return ansi(bytes);
    }
    switch (*marked) {
    case QStringConverter::Utf8:
        return utf8(bytes.sliced(3));
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return utf16or32(bytes.sliced(2), 2, *marked == QStringConverter::Utf16BE);
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return utf16or32(bytes.sliced(4), 4, *marked == QStringConverter::Utf32BE);
    default:
        return std::nullopt;
    }
}
}  // namespace

std::optional<QString> DecodeFileText(const QByteArray &bytes, AnsiDecoder ansi)
{
    std::optional<QString> text = decode(bytes, ansi);
    if (text && text->contains(QChar(0)))
        return std::nullopt;
    return text;
}

QByteArray FileTextBytes(const QString &text, const QByteArray &ansiBytes, AnsiDecoder ansi)
{
    if (DecodeFileText(ansiBytes, ansi) == text)
        return ansiBytes;
    return kUtf8Bom + text.toUtf8();
}

QStringList TextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.sliced(start, i - start).toString();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.sliced(start).toString();
    return lines;
}
