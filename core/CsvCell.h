#pragma once
#include <QString>
#include <QStringList>

// A cell of a delimited text file as spreadsheets read it, from the text as the program shows it:
// its numbers in ASCII digits with a plain minus and no direction marks (PlainDigits), whatever the
// user's locale shows on screen. A cell that holds the separator, a double quote, CR or LF is written
// in double quotes with its inner quotes doubled; any other cell as it is, so that ordinary lines
// keep their plain form.
QString CsvCell(const QString &shown, const QString &separator);
// The cells joined by the separator, each written as above.
QString CsvLine(const QStringList &cells, const QString &separator);
