#pragma once
#include <QString>
#include <QStringList>

// A cell of a delimited text file as spreadsheets read it. The text goes out character for
// character: a stored text as it was stored, the numbers the program formed already plain
// (NumberDigits::Plain). A cell that holds the separator, a double quote, CR or LF is written in
// double quotes with its inner quotes doubled; any other cell as it is, so that ordinary lines keep
// their plain form.
QString CsvCell(const QString &text, const QString &separator);
// The cells joined by the separator, each written as above.
QString CsvLine(const QStringList &cells, const QString &separator);
