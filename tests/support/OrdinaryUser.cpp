/*
 * Lowers the process's effective user, group and supplementary groups to those of "nobody" in the
 * constructor and takes them back in the destructor. The static helpers find that user, hand files
 * over to it, or wrap a callback in such an object.
 */
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

bool OrdinaryUser::find(uid_t *uid, gid_t *gid)
{
    const passwd *pw = ::getpwnam("nobody");
    if (!pw || pw->pw_uid == 0)
        return false;
    *uid = pw->pw_uid;
    *gid = pw->pw_gid;
    return true;
}

bool OrdinaryUser::run(bool ordinary, const std::function<bool()> &act)
{
    if (!ordinary)
        return act();
    const OrdinaryUser user;
    return user.isValid() && act();
}

bool OrdinaryUser::available()
{
    uid_t uid = 0;
    gid_t gid = 0;
    return ::geteuid() == 0 && find(&uid, &gid);
}

bool OrdinaryUser::giveFolder(const QString &folder)
{
    uid_t uid = 0;
    gid_t gid = 0;
    if (!find(&uid, &gid))
        return false;
    const QDir dir(folder);
    QStringList paths{dir.path()};
    // Files directly in the folder only: subfolders and what they hold keep their owner.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        paths << dir.filePath(name);
    return std::all_of(paths.cbegin(), paths.cend(), [&](const QString &path) {
        return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
    });
}

OrdinaryUser::OrdinaryUser()
{
    uid_t uid = 0;
    gid_t gid = 0;
    if (::geteuid() != 0 || !find(&uid, &gid))
        return;
    // The call with size 0 only asks for the number of groups; a failure (-1) counts as 0.
    m_groups.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
    if (::getgroups(int(m_groups.size()), m_groups.data()) < 0)
        return;
    m_group = ::getegid();
    // Set before the three calls, so that the destructor also undoes a change that stopped
    // halfway, when m_valid stays false.
    m_changed = true;
    // the groups first: once the user is no longer root it may not change them
    m_valid = ::setgroups(0, nullptr) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
}

OrdinaryUser::~OrdinaryUser()
{
    // root again (the saved user stays root), then its own group and groups
    if (m_changed && (::seteuid(0) != 0 || ::setegid(m_group) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0))
        qFatal("the test process could not act as root again");
}
