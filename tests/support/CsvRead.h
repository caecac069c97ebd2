#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads delimited text as a spreadsheet does: cells split at the separator, a cell that opens with a
// double quote taken whole up to its closing quote (separators, line breaks and doubled quotes inside
// it), records ended by CR LF or LF. An empty record is an empty list.
QList<QStringList> ReadCsv(const QString &text, const QString &separator);
// Bytes of code page 932 decoded by the C library's converter, apart from the program's own;
// nothing when the bytes are no valid code page 932.
std::optional<QString> DecodeCp932(const QByteArray &bytes);
// An exported file as a spreadsheet reads it: UTF-8 behind a byte-order mark, otherwise the code
// page of the interface (932 for Japanese, else Windows-1252), by the C library's converter.
std::optional<QString> DecodeExport(const QByteArray &bytes, bool japanese);
