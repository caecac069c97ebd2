#pragma once
#include <QByteArray>

// Names as the file system and the command line give them, in bytes. A QString holds a name that is
// not UTF-8 with U+FFFD for each byte it cannot read, and a path built from that text names another
// file: such a name must not be used.

// Whether the name comes back whole from its QString.
bool NameKeptInText(const QByteArray &native);
// The current folder's path as the system gives it.
QByteArray CurrentFolderNative();
