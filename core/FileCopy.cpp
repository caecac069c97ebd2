/*
 * Copies a file block by block through raw descriptors. The path and errno of a failing call are
 * noted before the clean-up, whose own calls could change errno.
 */
#include "core/FileCopy.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/WriteAll.h"

bool CopyWholeFile(const QString &from, const QString &to, QString &failed, int &code)
{
    const auto fail = [&](const QString &path) {
        failed = path;
        code = errno;
        return false;
    };
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        fail(from);
        if (in >= 0)
            ::close(in);
        return false;
    }
    const QByteArray target = QFile::encodeName(to);
    // O_EXCL refuses a name already taken, so the unlink at the end removes only a file made here.
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        fail(to);
        ::close(in);
        return false;
    }
    bool copied = true;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            copied = n == 0 || fail(from);
            break;
        }
        if (WriteAll(out, block, n) < n) {
            copied = fail(to);
            break;
        }
    }
    // close can be the first call to report a failed write; an earlier failure keeps its own
    // reason.
    if (::close(out) != 0 && copied)
        copied = fail(to);
    ::close(in);
    if (!copied)
        ::unlink(target.constData());
    return copied;
}
