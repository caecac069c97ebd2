#include "core/FileText.h"

#include <QStringDecoder>

#include "core/AnsiCodePage.h"
#include "core/ResourceStrings.h"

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
    // A mark at the start is kept as a character: left to the decoder, one more would go unseen.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> marked(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf8:
        return utf8(bytes.sliced(3));
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return utf16or32(bytes.sliced(2), 2, encoding == QStringConverter::Utf16BE);
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return utf16or32(bytes.sliced(4), 4, encoding == QStringConverter::Utf32BE);
    default:
        return std::nullopt;
    }
}

std::optional<QString> decode(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> mark = QStringConverter::encodingForData(bytes);
    if (!mark) {
        if (std::optional<QString> text = utf8(bytes))
            return text;
        return DecodeAnsiWhole(bytes);
    }
    return marked(bytes, *mark);
}

// Marks at the start of a line (an editor's own before the file's, two files joined, a zero-width
// no-break space typed there) are no part of the text: the line would lose its key to them.
QString withoutLineStartMarks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool lineStart = true;
    for (const QChar c : text) {
        if (lineStart && c == QChar(QChar::ByteOrderMark))
            continue;
        lineStart = c == u'\n' || c == u'\r';
        out += c;
    }
    return out;
}
}  // namespace

std::optional<QString> DecodeFileText(const QByteArray &bytes)
{
    const std::optional<QString> text = decode(bytes);
    if (!text || text->contains(QChar(0)))
        return std::nullopt;
    return withoutLineStartMarks(*text);
}

QString UndecodedFileText()
{
    return GetResText(30380, {GetResText(30865)});
}

QByteArray FileTextBytes(const QString &text)
{
    const QByteArray ansi = EncodeAnsi(text);
    if (DecodeFileText(ansi) == text)
        return ansi;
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
