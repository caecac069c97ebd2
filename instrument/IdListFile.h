#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The station and user list files: plain text in the interface language's ANSI code page (in UTF-8
// behind a byte-order mark when that code page cannot hold an ID, or its bytes would read as other
// UTF-8 text), without header, one line per entry, the entry number (from 1), a comma and the ID as
// it is (blanks kept, commas and quotes too), lines ending in CR LF. Read also as an editor saves them: UTF-8 without its mark, UTF-16, any line
// ends (DecodeFileText, TextLines). Only an ID that would not read back so (a comma at its start or
// end, two in a row, a TAB) is written in double quotes with its inner quotes doubled.
namespace IdListFile {
// Replaces the file only when the whole list was written. False with the file's name and the reason
// when it could not be written.
bool Write(const QString &path, const QStringList &ids, QString *error = nullptr);
// The IDs of the file's first maxLines lines in file order: the fields after the first, split at
// "," or TAB (empty fields dropped), joined again with ","; a line of one field gives "". A leading
// quote is the ID's own, but for an ID in quotes that only quotes would bring back whole. The entry
// number is not used.
// Nothing, with the file's name and the reason, when the file cannot be read or does not decode whole.
std::optional<QStringList> Read(const QString &path, int maxLines, QString *error = nullptr);
}  // namespace IdListFile
