#pragma once
#include <QStringList>

// Puts on the disk whatever was written into the file systems that hold these folders, so that it
// survives a power cut. A folder that does not exist holds nothing to put there and is passed over.
// False and the reason when a file system reports that its data could not be written.
bool SyncFolders(const QStringList &folders, QString *error = nullptr);
