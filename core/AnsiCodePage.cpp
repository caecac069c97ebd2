#include "core/AnsiCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/Cp1252.h"
#include "core/ResourceStrings.h"

namespace {
// Qt reaches code page 932 through ICU's Windows variant of Shift-JIS.
constexpr const char *kCp932 = "windows-31j";

bool japanese()
{
    return CurrentResLanguage() == ResLanguage::Japanese;
}

QByteArray toCp932(QStringView text)
{
    QStringEncoder encoder(kCp932);
    return encoder.encode(text);
}

QString fromCp932(const QByteArray &bytes)
{
    QStringDecoder decoder(kCp932);
    return decoder.decode(bytes);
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

QByteArray EncodeKeptText(const QString &text)
{
    if (std::optional<QByteArray> ansi = EncodeAnsiWhole(text))
        return *ansi;
    return kUtf8Bom + text.toUtf8();
}

QString DecodeKeptText(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    return DecodeAnsi(bytes);
}
