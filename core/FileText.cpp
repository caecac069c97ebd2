#include "core/FileText.h"

#include <QStringDecoder>

#include <algorithm>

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

// UTF-16 or UTF-32 behind its mark.
std::optional<QString> wide(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    switch (encoding) {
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

// The bytes without the UTF-8 marks at the start of a line (the file's own, an editor's before it, two
// files joined). Read in a code page they would be letters ("\u00EF\u00BB\u00BF" in Windows-1252) or
// no character at all (code page 932), and the line would lose its key. A CR or LF ends a character
// in every encoding read here, so the next byte begins one.
QByteArray withoutLineStartMarks(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    bool lineStart = true;
    for (qsizetype i = 0; i < bytes.size();) {
        if (lineStart && QByteArrayView(bytes).sliced(i).startsWith(kUtf8Bom)) {
            i += kUtf8Bom.size();
            continue;
        }
        const char c = bytes.at(i++);
        lineStart = c == '\n' || c == '\r';
        out += c;
    }
    return out;
}

std::optional<QString> decode(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> mark = QStringConverter::encodingForData(bytes);
    if (mark && *mark != QStringConverter::Utf8)
        return wide(bytes, *mark);
    const QByteArray unmarked = withoutLineStartMarks(bytes);
    if (std::optional<QString> text = utf8(unmarked))
        return text;
    if (mark)
        return std::nullopt;  // UTF-8 by its mark, yet no UTF-8
    // A mark's bytes elsewhere (a marked file joined behind a line without its end) are the mark,
    // not the letters Windows-1252 reads in them; code page 932 has no character of them.
    std::optional<QString> text = DecodeAnsiWhole(unmarked);
    const std::optional<QString> markLetters = DecodeAnsiWhole(kUtf8Bom);
    if (text && markLetters)
        text->replace(*markLetters, QChar(QChar::ByteOrderMark));
    return text;
}
}  // namespace

std::optional<QString> DecodeFileText(const QByteArray &bytes)
{
    std::optional<QString> text = decode(bytes);
    if (!text || text->contains(QChar(0)))
        return std::nullopt;
    // An invisible mark is no part of any value: left in, it would make a look-alike of a folder or
    // an ID, or a number that does not read.
    return text->remove(QChar(QChar::ByteOrderMark));
}

QString UndecodedFileText()
{
    return GetResText(30380, {GetResText(30865)});
}

QByteArray FileTextBytes(const QString &text)
{
    // ASCII reads the same in both code pages; any other text says its encoding by the mark, so that
    // it reads back the same under either interface language.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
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
