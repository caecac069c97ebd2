#include "core/AnsiCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/Cp1252.h"
#include "core/ResourceStrings.h"

namespace {
// Qt reaches code page 932 through ICU's Windows variant of Shift-JIS. That converter swaps three
// control characters (U+001A, U+001C and U+007F), where code page 932 keeps every byte 0x00-0x7F
// as that character: those go around the converter both ways.
constexpr const char *kCp932 = "windows-31j";

bool japanese()
{
    return CurrentResLanguage() == ResLanguage::Japanese;
}

bool isAscii(QChar c)
{
    return c.unicode() < 0x80;
}

QByteArray toCp932(QStringView text)
{
    QStringEncoder encoder(kCp932, QStringConverter::Flag::Stateless);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && isAscii(text[end]))
            out += char(text[end++].unicode());
        i = end;
        while (end < text.size() && !isAscii(text[end]))
            ++end;
        if (end > i)
            out += encoder.encode(text.mid(i, end - i));
        i = end;
    }
    return out;
}

bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByte(uchar b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// A byte below 0x80 is that character unless it is the second byte of a double-byte character.
// whole, when given, tells whether every byte was part of a character of the code page.
QString fromCp932(const QByteArray &bytes, bool *whole = nullptr)
{
    // Each run is whole: a lead byte without its second byte is no character, not one to finish later.
    QStringDecoder decoder(kCp932, QStringConverter::Flag::Stateless);
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype end = i;
        while (end < bytes.size() && uchar(bytes[end]) < 0x80)
            out += QChar(uchar(bytes[end++]));
        i = end;
        while (end < bytes.size() && uchar(bytes[end]) >= 0x80) {
            const bool pair =
                isLeadByte(uchar(bytes[end])) && end + 1 < bytes.size() && isTrailByte(uchar(bytes[end + 1]));
            end += pair ? 2 : 1;
        }
        if (end > i)
            out += decoder.decode(QByteArrayView(bytes).sliced(i, end - i));
        i = end;
    }
    if (whole)
        *whole = !decoder.hasError();
    return out;
}

// The converter puts its own substitute bytes for a character it cannot map: those characters are
// found by a round trip and written as '?' instead.
QByteArray encodeCp932(const QString &text)
{
    const QByteArray whole = toCp932(text);
    if (fromCp932(whole) == text)
        return whole;
    QByteArray out;
    out.reserve(whole.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, n);
        const QByteArray bytes = toCp932(one);
        out += fromCp932(bytes) == one ? bytes : QByteArray("?");
        i += n;
    }
    return out;
}
}  // namespace

QByteArray EncodeAnsi(const QString &text)
{
    return japanese() ? encodeCp932(text) : EncodeCp1252(text);
}

QString DecodeAnsi(const QByteArray &bytes)
{
    return japanese() ? fromCp932(bytes) : DecodeCp1252(bytes);
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

std::optional<QByteArray> EncodeAnsiWhole(const QString &text)
{
    QByteArray bytes = japanese() ? toCp932(text) : EncodeCp1252(text);
    if (DecodeAnsi(bytes) != text)
        return std::nullopt;
    return bytes;
}

std::optional<QString> DecodeAnsiWhole(const QByteArray &bytes)
{
    if (!japanese()) {
        // five codes of Windows-1252 name no character: such bytes are text of another code page
        for (const char b : bytes)
            if (uchar(b) == 0x81 || uchar(b) == 0x8D || uchar(b) == 0x8F || uchar(b) == 0x90 || uchar(b) == 0x9D)
                return std::nullopt;
        return DecodeCp1252(bytes);
    }
    bool whole = false;
    QString text = fromCp932(bytes, &whole);
    if (!whole)
        return std::nullopt;
    return text;
}

QByteArray EncodeKeptText(const QString &text)
{
    if (std::optional<QByteArray> ansi = EncodeAnsiWhole(text))
        return *ansi;
    return kUtf8Bom + text.toUtf8();
}

QString DecodeKeptText(const QByteArray &bytes)
{
    if (!bytes.startsWith(kUtf8Bom))
        return DecodeAnsi(bytes);
    // Behind the mark a U+FEFF is the text's own letter, which QString::fromUtf8 would take for a
    // mark and drop.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(bytes).sliced(kUtf8Bom.size()));
}
