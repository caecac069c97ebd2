#pragma once
#include <QString>

#include <functional>

class QSaveFile;

// Puts a QSaveFile's new bytes in place of the old file only when all of them reached the disk.
// QSaveFile::commit() flushes its buffer without looking at the result, so bytes the disk had no
// room for (the whole of a file smaller than the buffer) would be lost and the old file replaced by
// an empty one. On failure the old file stays, the new one is dropped, and the file keeps the
// system's reason for FileErrorText. The new file takes the old one's owner and mode.
bool CommitSaveFile(QSaveFile &file);
// A file the user keeps, written whole or not at all: an old file of that name stays until the new
// one is complete, and one that may not be written, or a name that cannot be followed (a loop of
// links), is refused untouched. False with the reason on failure: the file's name and the system's
// reason in the interface language, unless write gave its own (error is set only when empty).
bool WriteFileWhole(const QString &path, const std::function<bool(QSaveFile &)> &write, QString *error);
