#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Text files that the user, an editor or another program may have written.

// The file's text: UTF-16 or UTF-32 after its byte-order mark; else UTF-8 after its mark, or
// without a mark UTF-8 when the bytes are that (as Linux editors save), else the ANSI code page of
// the interface language (AnsiCodePage.h), which a program of the user's system writes. UTF-8 marks
// at the start of any line (an editor's behind the file's own, two files joined) are taken away in
// every encoding before it is read, and no byte-order mark is left anywhere in the text (in a code
// page, its bytes stand for one). Nothing when the bytes do not decode whole (a character cut short,
// bytes that are no character, a lone UTF-16 surrogate) or the text holds a NUL, which no text file
// does.
std::optional<QString> DecodeFileText(const QByteArray &bytes);
// Why such a file is not read, in the interface language with its ANSI code page named.
QString UndecodedFileText();

// The bytes of a text the program writes and reads back with DecodeFileText under either interface
// language: ASCII as it stands, any other text UTF-8 behind its mark.
QByteArray FileTextBytes(const QString &text);

// The lines of a text, each ended by CR LF, LF or a CR alone, as editors on Windows, Linux and old
// Macs end them; the text after the last end is a line when it is not empty.
QStringList TextLines(QStringView text);
