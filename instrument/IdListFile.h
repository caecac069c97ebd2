#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The station and user list files: plain text in the interface language's ANSI code page (in UTF-8
// behind a byte-order mark when that code page cannot hold an ID; both are read), without header,
// one line per entry, the entry number (from 1), a comma and the ID as it is (blanks kept), lines
// ending in CR LF. An ID that holds a comma or a double quote is written in double quotes with its
// inner quotes doubled, so that a spreadsheet and the import read it whole.
namespace IdListFile {
// Replaces the file only when the whole list was written. False with the file's name and the reason
// when it could not be written.
bool Write(const QString &path, const QStringList &ids, QString *error = nullptr);
// The IDs of the file's first maxLines lines in file order: the fields after the first, split at
// "," or TAB (empty fields dropped), joined again with ","; a line of one field gives "". A field in
// double quotes is taken whole, its doubled quotes read as one. The entry number is not used.
// Nothing when the file cannot be read.
std::optional<QStringList> Read(const QString &path, int maxLines);
}  // namespace IdListFile
