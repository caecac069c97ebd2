#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The station and user list files: plain single-byte text without header, one line per entry,
// the entry number (from 1), a comma and the ID as it is (blanks kept), lines ending in CR LF.
namespace IdListFile {
// Replaces the file only when the whole list was written. False when it could not be written.
bool Write(const QString &path, const QStringList &ids);
// The IDs of the file's first maxLines lines in file order: the fields after the first, split at
// "," or TAB (empty fields dropped), joined again with ","; a line of one field gives "". The
// entry number is not used. Nothing when the file cannot be read.
std::optional<QStringList> Read(const QString &path, int maxLines);
}  // namespace IdListFile
