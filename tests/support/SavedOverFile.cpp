/*
 * Makes a file with a given owner, mode and one extra property, then tells what a save over it has
 * changed. The constructors run make(), which ends by recording the file's state in the members;
 * the save comes next, and lost() reads the same things again and compares. A test has to look at
 * skipped() and unmade() before it saves, since after a failed make() the record is incomplete.
 */
#include "support/SavedOverFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <sys/xattr.h>
#include <unistd.h>

#include "support/OrdinaryUser.h"

namespace TestSupport {
namespace {
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kAttribute[] = "user.note";
constexpr uid_t kFurtherUser = 4343;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be read gives this marker instead of nothing, so lost() does not take it
    // for an empty or unchanged one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// The attribute's value; empty when the file has none.
QByteArray attribute(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    // Does not follow a symbolic link. A value above 4096 bytes fails to fit and reads as none.
    const ssize_t size = ::lgetxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

// A list as the kernel keeps it: version 2, then tag, rights and id of each entry, in tag order.
QByteArray accessList()
{
    struct Entry {
        quint16 tag, rights;
        quint32 id;
    };
    constexpr quint32 none = 0xFFFFFFFF;
    // Owner, named user, group, mask and other, in that order; 6 is read and write, 4 read. Only
    // the named user carries an id. With the 4 bytes of the version, five entries of 8 bytes make
    // 44.
    const Entry entries[] = {{0x01, 6, none}, {0x02, 6, kFurtherUser}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}};
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(2, bytes.data());
    for (const Entry &e : entries) {
        char entry[8];
        // Written field by field in little-endian order, so neither the host's byte order nor the
        // struct's padding gets into the list.
        qToLittleEndian<quint16>(e.tag, entry);
        qToLittleEndian<quint16>(e.rights, entry + 2);
        qToLittleEndian<quint32>(e.id, entry + 4);
        bytes.append(entry, 8);
    }
    return bytes;
}
}  // namespace

SavedOverFile::SavedOverFile(const QString &path, Carries carries, uid_t owner, gid_t group, mode_t mode)
    : m_path(path)
{
    m_unmade = make(carries, owner, group, mode);
}

SavedOverFile::SavedOverFile(const QString &path, Carries carries) : m_path(path)
{
    uid_t uid = 0;
    gid_t gid = 0;
    // Giving a file to another user takes root. On this way out make() does not run and unmade()
    // stays empty, so only skipped() tells that there is no file.
    if (::geteuid() != 0 || !OrdinaryUser::find(&uid, &gid))
        m_skipped = QStringLiteral("needs root and a user \"nobody\": the earlier file is given to another user");
    else
        m_unmade = make(carries, uid, carries == Carries::OtherGroup ? kAnotherGroup : gid);
}

SavedOverFile::~SavedOverFile()
{
    // The folder lies beside the one of path, so removing the latter would leave it behind.
    if (!m_secondName.isEmpty())
        QDir(QFileInfo(m_secondName).absolutePath()).removeRecursively();
}

QString SavedOverFile::make(Carries carries, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray name = QFile::encodeName(m_path);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    const auto failed = [this](const char *what) {
        // A file system without extended attributes sets both texts: the case counts as skipped as
        // well as unmade, so skipped() is the one to ask first.
        if (errno == EOPNOTSUPP)
            m_skipped = QStringLiteral("the test's file system keeps no extended attributes");
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(strerror(errno)));
    };
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write("earlier") != 7)
        return failed("write");
    f.close();
    if (::chown(folder.constData(), owner, group) != 0 || ::chown(name.constData(), owner, group) != 0)
        return failed("chown");
    // Set after chown, because a change of owner can clear the set-ID bits.
    const mode_t given = carries == Carries::SetIds ? 06775 : carries == Carries::WriteOnly ? 0200 : 0640;
    if (::chmod(name.constData(), given) != 0)
        return failed("chmod");
    if (carries == Carries::AccessList) {
        const QByteArray list = accessList();
        if (::setxattr(name.constData(), kAccessList, list.constData(), size_t(list.size()), 0) != 0)
            return failed("access list");
    }
    if (mode && ::chmod(name.constData(), mode) != 0)
        return failed("chmod");
    // Read back after the last chmod, which rewrites entries of an access list; the bytes passed
    // in could differ from what the file now holds.
    if (carries == Carries::AccessList)
        m_accessList = attribute(m_path, kAccessList);
    if (carries == Carries::Attribute) {
        // 16 is the length of the text without its closing zero.
        if (::setxattr(name.constData(), kAttribute, "kept by the save", 16, 0) != 0)
            return failed("user attribute");
        m_attribute = attribute(m_path, kAttribute);
    }
    if (carries == Carries::SecondName) {
        // For "/tmp/a/f" the link is "/tmp/a other names/second name". A hard link cannot cross
        // file systems, so its folder is made next to the file's.
        const QString others = QFileInfo(m_path).absolutePath() + QStringLiteral(" other names");
        m_secondName = others + QStringLiteral("/second name");
        if (!QDir().mkpath(others) || ::link(name.constData(), QFile::encodeName(m_secondName).constData()) != 0)
            return failed("link");
    }
    // Taken last, when owner, group and mode are final.
    return ::lstat(name.constData(), &m_before) == 0 ? QString() : failed("lstat");
}

QString SavedOverFile::lost() const
{
    QStringList lost;
    struct stat now {};
    // lstat looks at the name itself: a symbolic link left there is no regular file and is
    // reported as such.
    if (::lstat(QFile::encodeName(m_path).constData(), &now) != 0 || !S_ISREG(now.st_mode))
        return QStringLiteral("no file at its name");
    const QByteArray bytes = readAll(m_path);
    if (bytes == "earlier" || bytes.isEmpty())
        lost << QStringLiteral("its new bytes");
    if (now.st_uid != m_before.st_uid)
        lost << QStringLiteral("its owner %1 (now %2)").arg(m_before.st_uid).arg(now.st_uid);
    if (now.st_gid != m_before.st_gid)
        lost << QStringLiteral("its group %1 (now %2)").arg(m_before.st_gid).arg(now.st_gid);
    // The whole mode is compared, but the permission and set-ID bits alone are shown, in octal:
    // 0640 reads "640".
    if (now.st_mode != m_before.st_mode)
        lost << QStringLiteral("its mode %1 (now %2)").arg(m_before.st_mode & 07777, 0, 8).arg(now.st_mode & 07777, 0, 8);
    // Compared in every case: a file that had no list must not have gained one either.
    if (attribute(m_path, kAccessList) != m_accessList)
        lost << QStringLiteral("its access list");
    if (attribute(m_path, kAttribute) != m_attribute)
        lost << QStringLiteral("its attribute");
    struct stat other {};
    // A save that puts a new file at the name leaves the second name on the old inode with the old
    // bytes. Both the inode and the content must therefore agree.
    if (!m_secondName.isEmpty()
        && (::stat(QFile::encodeName(m_secondName).constData(), &other) != 0 || other.st_ino != now.st_ino
            || readAll(m_secondName) != bytes))
        lost << QStringLiteral("its second name");
    return lost.join(QStringLiteral(", "));
}
}  // namespace TestSupport
