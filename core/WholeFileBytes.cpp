/*
 * Reads or replaces a file's content through a descriptor the caller keeps open, and syncs the
 * directory that holds a file.
 */
#include "core/WholeFileBytes.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/WriteAll.h"

bool ReadWhole(int fd, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        bytes.append(buffer, n);
        at += n;
    }
}

int WriteWhole(int fd, const QByteArray &bytes)
{
    // The cut comes last: 4 bytes written over a 10-byte file leave old bytes 4 to 9 until
    // ftruncate drops them.
    if (::lseek(fd, 0, SEEK_SET) != 0 || WriteAll(fd, bytes.constData(), bytes.size()) < bytes.size()
        || ::ftruncate(fd, bytes.size()) != 0)
        return errno;
    return 0;
}

int SyncFolder(const QString &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // errno is taken here because the close below may change it.
    const int code = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    return code;
}
