#pragma once
#include <QString>

#include <functional>

class QIODevice;

// A file the user keeps, written whole or not at all: written aside (SaveAside.h), put on the disk, and
// only then put in place of an old file of that name, which keeps everything it had (ReplacedFile). One that
// may not be written, or a name that cannot be followed (a loop of links), is refused untouched.
// False with the reason on failure, the old file left as it was: the file's name and the system's
// reason in the interface language, unless write gave its own (error is set only when empty).
bool WriteFileWhole(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error);
