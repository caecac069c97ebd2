/*
 * Makes files that even root cannot read or write, by combining permission bits with lowered
 * thread capabilities. The constructors write the file, set its bits, lower the capabilities and
 * then probe with a real open, whose failure sets m_valid. The destructors undo this, and must run
 * on the constructing thread because capabilities belong to a thread.
 */
#include "support/UnreadableFile.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
using CapabilitySets = __user_cap_data_struct[_LINUX_CAPABILITY_U32S_3];

bool capabilities(CapabilitySets &sets, bool set)
{
    // Process id 0 stands for the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, sets) == 0;
}

// Reading past the permission bits: overriding them, and reading and searching past them.
constexpr __u32 kReadPastBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Raises or lowers those two in the effective set; they stay permitted, so they can come back.
bool setReadPastBits(bool on)
{
    CapabilitySets sets{};
    if (!capabilities(sets, false))
        return false;
    // Both capability numbers are below 32, so their bits lie in the first element. Raising is
    // masked with the permitted set, as the kernel refuses effective bits outside it.
    sets[0].effective = on ? sets[0].effective | (sets[0].permitted & kReadPastBits) : sets[0].effective & ~kReadPastBits;
    return capabilities(sets, true);
}
}  // namespace

UnreadableFile::UnreadableFile(const QString &path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("1,ID\r\n") != 6)
        return;
    file.close();
    if (!file.setPermissions(QFileDevice::Permissions()))
        return;
    // Stays false for an ordinary user or a failed lowering, so the destructor raises nothing that
    // was not lowered here.
    m_lowered = ::geteuid() == 0 && setReadPastBits(false);
    QFile probe(path);
    m_valid = !probe.open(QIODevice::ReadOnly);
}

UnreadableFile::~UnreadableFile()
{
    if (m_lowered)
        setReadPastBits(true);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

WriteProtectedFile::WriteProtectedFile(const QString &path, const QByteArray &bytes) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    file.close();
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther))
        return;
    m_lowered = ::geteuid() == 0 && setReadPastBits(false);
    QFile probe(path);
    // Append keeps the contents should the open succeed; WriteOnly alone would truncate the file.
    m_valid = !probe.open(QIODevice::WriteOnly | QIODevice::Append);
}

WriteProtectedFile::~WriteProtectedFile()
{
    if (m_lowered)
        setReadPastBits(true);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
