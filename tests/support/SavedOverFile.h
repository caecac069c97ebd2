#pragma once
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <utility>

// A user's file that a save goes over, made with one of the things such a file may carry beside its
// bytes, and what of them the file at that name has after the save.
namespace TestSupport {
enum class Carries {
    Nothing,
    AccessList,  // an access control list giving a further user read and write
    Attribute,   // an extended attribute of the user's own ("user.")
    SecondName,  // a hard link in another folder
    OtherGroup,  // a group the saving process is no member of (the caller gives it)
    SetIds,      // the set-user-ID and set-group-ID bits
    WriteOnly,   // a mode that lets its owner write it, not read it
};

// A group no user is a member of, for a file of another group saved as root.
inline constexpr gid_t kAnotherGroup = 4242;

// Every case, with its name for a table row.
inline constexpr std::pair<Carries, const char *> kCarried[] = {
    {Carries::Nothing, "nothing more"},      {Carries::AccessList, "access list"},
    {Carries::Attribute, "user attribute"},  {Carries::SecondName, "second name"},
    {Carries::OtherGroup, "another group"},  {Carries::SetIds, "set-id bits"},
    {Carries::WriteOnly, "write, not read"}};

class SavedOverFile {
public:
    // Makes path, holding "earlier", and gives it to owner and group with what it carries. The folder
    // of path is given to owner as well, so that the owner may save there; a second name goes in a
    // folder beside it, which goes with the object. mode, when given, is the file's mode, set last (an
    // access list then takes its owner, group and other entries from it).
    SavedOverFile(const QString &path, Carries carries, uid_t owner, gid_t group, mode_t mode = 0);
    // The same, another user's ("nobody"'s, of that user's group or of kAnotherGroup), for a test that
    // saves as root; skipped where the process is no root or there is no such user.
    SavedOverFile(const QString &path, Carries carries);
    // Removes the second name's folder.
    ~SavedOverFile();
    SavedOverFile(const SavedOverFile &) = delete;
    SavedOverFile &operator=(const SavedOverFile &) = delete;

    // Why the file could not be made as asked (a file system without extended attributes); empty
    // when it was.
    const QString &unmade() const { return m_unmade; }
    // Why the case is to be skipped (the file system keeps no extended attributes); empty when not.
    const QString &skipped() const { return m_skipped; }
    // What the file at path has lost against what it had, in words; empty when it keeps all of it and
    // its bytes (and those of every other name it has) are no longer the earlier ones.
    QString lost() const;

private:
    QString make(Carries carries, uid_t owner, gid_t group, mode_t mode = 0);

    QString m_path;
    QString m_secondName;
    QString m_unmade;
    QString m_skipped;
    struct stat m_before {};
    QByteArray m_accessList;
    QByteArray m_attribute;
};
}  // namespace TestSupport
