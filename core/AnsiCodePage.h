#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// The ANSI code page of the interface language, as on a system of that language: Windows-1252 for
// English, code page 932 (Shift-JIS) for Japanese. Text files without a mark (those of older versions
// and of the user's other programs) are read in it, and exports for other programs written in it
// where it holds their text. A character the code page lacks becomes '?'.
QByteArray EncodeAnsi(const QString &text);
QString DecodeAnsi(const QByteArray &bytes);

// The bytes of the text in that code page when it holds every character; nothing otherwise.
std::optional<QByteArray> EncodeAnsiWhole(const QString &text);
// The text of the bytes when every one belongs to a character of that code page (Windows-1252
// leaves five codes unassigned); nothing otherwise.
std::optional<QString> DecodeAnsiWhole(const QByteArray &bytes);

// A file the user keeps holds every text it is given: in the code page above when that holds all of
// it, otherwise in UTF-8 behind a byte-order mark (spreadsheets and editors read both).
extern const QByteArray kUtf8Bom;
QByteArray EncodeKeptText(const QString &text);
// Either form back: UTF-8 behind its mark, else the code page.
QString DecodeKeptText(const QByteArray &bytes);
