#pragma once
#include <QByteArray>
#include <QString>
#include <QTime>

// "SerialLog.log" in the program folder: one line per entry, "hh:nn:ss", a blank, the text, CR LF.
// The text is in the code page of the interface language (core/AnsiCodePage.h); digits and marks that
// code page lacks are written in ASCII (PlainDigits).
// The file is opened and closed for every write, so others may append to it or rename it between two.
namespace SerialLog {
QString path();
// False when the file could not be opened or written.
bool writeLine(const QString &text);
// A line without the time in front.
bool appendLine(const QString &text);
// The bytes of a line with the time in front as writeLine writes them, and such lines written
// together (a line may be stamped with the time it happened and written a little later).
QByteArray stampedLine(const QString &text, const QTime &at = QTime::currentTime());
bool append(const QByteArray &lines);
}  // namespace SerialLog
