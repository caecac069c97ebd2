#include "core/FileText.h"

#include <QStringDecoder>

#include "core/AnsiCodePage.h"

namespace {
// Qt's UTF-16 and UTF-32 decoders pass lone surrogates and a cut last character without an error:
// these read the units themselves.
char32_t unitAt(const QByteArray &bytes, qsizetype at, int size, bool bigEndian)
{
    char32_t unit = 0;
    for (int i = 0; i < size; ++i) {
        const char32_t byte = uchar(bytes.at(at + (bigEndian ? i : size - 1 - i)));
        unit = unit << 8 | byte;
    }
    return unit;
}

std::optional<QString> utf16(const QByteArray &bytes, bool bigEndian)
{
    if (bytes.size() % 2)
        return std::nullopt;
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype at = 0; at < bytes.size(); at += 2)
        text += QChar(char16_t(unitAt(bytes, at, 2, bigEndian)));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return std::nullopt;
    }
    return text;
}

std::optional<QString> utf32(const QByteArray &bytes, bool bigEndian)
{
    if (bytes.size() % 4)
        return std::nullopt;
    QString text;
    text.reserve(bytes.size() / 4);
    for (qsizetype at = 0; at < bytes.size(); at += 4) {
        const char32_t c = unitAt(bytes, at, 4, bigEndian);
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
        return utf16(bytes.sliced(2), *marked == QStringConverter::Utf16BE);
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return utf32(bytes.sliced(4), *marked == QStringConverter::Utf32BE);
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
