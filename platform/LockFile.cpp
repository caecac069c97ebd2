#include "platform/LockFile.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AnsiCodePage.h"
#include "core/FileErrorText.h"
#include "core/FileText.h"
#include "core/WriteAll.h"

namespace {
bool lockWhole(int fd)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    // An open-file-description lock belongs to this open file alone: closing another descriptor of
    // the same file (reading it, for instance) does not drop it, and a second open in this process
    // is refused as another program's would be.
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

QString envOr(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
}  // namespace

LockFile::~LockFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString LockFile::computerName()
{
    return envOr("COMPUTERNAME", QSysInfo::machineHostName());
}

QString LockFile::userName()
{
    QString login;
    if (const passwd *pw = ::getpwuid(::getuid()))
        login = QString::fromLocal8Bit(pw->pw_name);
    if (login.isEmpty())
        login = qEnvironmentVariable("USER");
    return envOr("USERNAME", login);
}

LockFile::Result LockFile::acquire(const QString &path)
{
    release();
    m_path = path;
    m_holderComputer.clear();
    m_holderUser.clear();
    const QByteArray native = QFile::encodeName(path);
    m_failure.clear();
    m_failureCode = 0;
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && lockWhole(fd)) {
        const QByteArray lines = FileTextBytes(computerName() + QStringLiteral("\r\n") + userName() + QStringLiteral("\r\n"));
        const bool emptied = ::ftruncate(fd, 0) == 0;
        if (emptied && WriteAll(fd, lines.constData(), lines.size()) == lines.size()) {
            // Writable for every user, so that a file left behind by one user's program that ended
            // abruptly does not shut the others out of a shared folder.
            ::fchmod(fd, 0666);
            m_fd = fd;
            return Acquired;
        }
        m_failureCode = errno;
        m_failure = SystemErrorText(m_failureCode);
        // A lock file that names no holder (created or emptied here, then not written: a full disk)
        // is not left behind; removed while still locked, as at release.
        if (emptied)
            QFile::remove(path);
        ::close(fd);
        return Failed;
    }
    if (fd >= 0) {
        error = errno;
        ::close(fd);
    }
    // Another program holds it only while it keeps it locked: a file left behind in a folder that
    // cannot be written (or one whose lock the system refused) names no holder.
    if (heldByOther(path))
        return HeldByOther;
    m_failureCode = error;
    m_failure = SystemErrorText(error);
    return Failed;
}

bool LockFile::heldByOther(const QString &path)
{
    m_holderComputer.clear();
    m_holderUser.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(f.handle(), F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK)
        return false;
    readHolder(f);
    return true;
}

void LockFile::readHolder(QFile &file)
{
    // Read as every text file is; names that do not decode whole are still shown as near as they go.
    const QByteArray bytes = file.readAll();
    const QStringList lines = TextLines(DecodeFileText(bytes).value_or(DecodeAnsi(bytes)));
    m_holderComputer = lines.value(0);
    m_holderUser = lines.value(1);
}

void LockFile::release()
{
    if (m_fd < 0)
        return;
    // Deleted while still locked, so no other program can lock the old file in between.
    QFile::remove(m_path);
    ::close(m_fd);
    m_fd = -1;
}
