#pragma once

class QSaveFile;

// Puts a QSaveFile's new bytes in place of the old file only when all of them reached the disk.
// QSaveFile::commit() flushes its buffer without looking at the result, so bytes the disk had no
// room for (the whole of a file smaller than the buffer) would be lost and the old file replaced by
// an empty one. On failure the old file stays, the new one is dropped, and the file keeps the
// system's reason for FileErrorText.
bool CommitSaveFile(QSaveFile &file);
