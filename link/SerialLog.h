#pragma once
#include <QString>

// "SerialLog.log" in the program folder: one line per entry, "hh:nn:ss", a blank, the text, CR LF.
// The text is in the code page of the interface language (core/AnsiCodePage.h).
// The file is opened and closed for every line, so others may append to it or rename it between two.
namespace SerialLog {
QString path();
// False when the file could not be opened or written.
bool writeLine(const QString &text);
// A line without the time in front.
bool appendLine(const QString &text);
}  // namespace SerialLog
