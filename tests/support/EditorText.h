#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Text files as editors on Windows and Linux save them.
namespace TestSupport {
// "Windows-1252", "code page 932", "UTF-8" (without its mark, as Linux editors save), "UTF-8 with its
// mark", and "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", each after its mark.
QStringList editorEncodings();
// CR LF, LF and a CR alone, each with its name.
QList<std::pair<QString, QString>> editorLineEnds();
// The text's bytes in that encoding, encoded by Qt's converters.
QByteArray editorBytes(const QString &text, const QString &encoding);
// The UTF-16 code units of the text as they stand, a lone surrogate too, without a mark.
QByteArray utf16Units(const QString &text, bool bigEndian);
}  // namespace TestSupport
