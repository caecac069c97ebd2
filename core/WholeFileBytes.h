#pragma once
#include <QByteArray>
#include <QString>

// The whole file of the descriptor from its start; false with errno set when a read fails.
bool ReadWhole(int fd, QByteArray &bytes);
// The bytes as the whole file of the descriptor; 0 or the errno code.
int WriteWhole(int fd, const QByteArray &bytes);
// The folder of the file, with the names in it, on the disk; 0 or the errno code.
int SyncFolder(const QString &file);
