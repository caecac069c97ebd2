/*
 * Repeats write from where the last call stopped, since one call may take only part; a result
 * below size means failure.
 */
#include "core/WriteAll.h"

#include <cerrno>
#include <unistd.h>

qsizetype WriteAll(int fd, const char *data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            break;
        }
        done += n;
    }
    return done;
}
