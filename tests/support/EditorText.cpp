/*
 * Turns a text into the bytes of a saved file. The names editorEncodings returns are the keys
 * editorBytes compares with, so both must change together, while utf16Units splits the code units
 * itself, without a converter.
 */
#include "support/EditorText.h"

#include <QStringEncoder>

namespace TestSupport {
QStringList editorEncodings()
{
    return {QStringLiteral("Windows-1252"), QStringLiteral("code page 932"), QStringLiteral("UTF-8"),
            QStringLiteral("UTF-8 with its mark"), QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE"),
            QStringLiteral("UTF-32LE"), QStringLiteral("UTF-32BE")};
}

QList<std::pair<QString, QString>> editorLineEnds()
{
    return {{QStringLiteral("CR LF"), QStringLiteral("\r\n")}, {QStringLiteral("LF"), QStringLiteral("\n")},
            {QStringLiteral("CR"), QStringLiteral("\r")}};
}

QByteArray editorBytes(const QString &text, const QString &encoding)
{
    if (encoding == QLatin1String("UTF-8"))
        return text.toUtf8();
    // Three names are mapped to the converter's own; the others, such as UTF-16LE, pass as they
    // stand.
    const QByteArray name = encoding == QLatin1String("Windows-1252")          ? QByteArray("windows-1252")
                            : encoding == QLatin1String("code page 932")       ? QByteArray("windows-31j")
                            : encoding == QLatin1String("UTF-8 with its mark") ? QByteArray("UTF-8")
                                                                               : encoding.toLatin1();
    // Plain UTF-8 has returned above, so each UTF name left here gets its mark.
    const bool mark = encoding.startsWith(QLatin1String("UTF"));
    QStringEncoder encoder(name.constData(), mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

QByteArray utf16Units(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (QChar c : text) {
        // U+20AC splits into 20 and AC: big-endian writes 20 AC, little-endian AC 20.
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
    }
    return bytes;
}
}  // namespace TestSupport
