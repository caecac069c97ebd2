#include "core/ReplacedFile.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

void TakeReplacedAttributes(int fd, const QString &replaced)
{
    struct stat old {};
    if (::lstat(QFile::encodeName(replaced).constData(), &old) != 0 || !S_ISREG(old.st_mode)) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        return;
    }
    // Only root may give the file to its old owner; another user keeps at least the group where a
    // member of it. The set-user and set-group bits go only with the owner and group they name, and
    // are set after them, as a change of owner clears them.
    const bool owned = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    const bool grouped = owned || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
    const mode_t kept = 01777 | (grouped ? S_ISGID : 0) | (owned ? S_ISUID : 0);
    ::fchmod(fd, old.st_mode & kept);
}
