#pragma once
#include <QString>

#include <functional>

#include <sys/stat.h>

class SaveJournal;

// The file a save replaces, taken once, when the save resolves its name: every save that writes a
// file aside and puts it in an older one's place goes through here, so that the file saved over
// keeps everything it had (owner, group, mode with its set-id bits, access control list, extended
// attributes, every name it has) whatever happens at that name meanwhile.
class ReplacedFile {
public:
    // target: the file the save writes, links already followed where the save follows them; a link
    // still there is itself replaced, and a new file takes what one created at that name would get.
    explicit ReplacedFile(const QString &target);
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile &) = delete;
    ReplacedFile &operator=(const ReplacedFile &) = delete;

    // Puts the complete file written at aside in the target's place and removes it. The new file
    // takes the old one's attributes and is renamed over it; where it cannot take all of them (another
    // owner, a group the process is no member of, an attribute it may not set or may not read), where
    // the old file has further names, or where aside lies in another folder (SaveAside.h), the old
    // file takes the new bytes itself, so that it keeps its attributes and every name sees the new
    // bytes; synced, its old bytes lie meanwhile in a copy beside aside, "<name>.earlier.XXXXXX", and
    // a note in the program's folder names both (SaveJournal), which a crash leaves for the next
    // start. synced: the file and its name are on the disk before it returns. 0, or the errno code of
    // the failure (the refusal below; EEXIST for a file that came to a name where there was none): the
    // old file is then left as it was and aside is kept.
    // journal: the note of the save begun as aside was made, which an in-place write takes on.
    int replaceWith(const QString &aside, bool synced = true, SaveJournal *journal = nullptr);

    // Why what was found at the name is never replaced, known before anything is written: the errno
    // code of a file the process may not write (EACCES, EROFS), kNoRegularFileCode for a pipe or a
    // device, EISDIR for a folder; 0 when it may be replaced or nothing is there.
    int refusal() const { return m_refusal; }

    // Told what a file saved over could not keep (the words the user reads, in the interface
    // language): the set-id bits that the system clears when a user who does not own the file writes
    // it. Nobody hears it unless one is set.
    static void setNotice(std::function<void(const QString &)> notice);

private:
    int putInPlace(int asideFd, const QString &aside, bool synced, SaveJournal *journal);
    int renameOver(const QByteArray &aside) const;
    bool giveAttributes(int asideFd) const;

    QString m_target;
    int m_fd = -1;  // the old file, open since the save resolved it; -1 when there was none
    bool m_readable = false;  // m_fd reads: a file may let the process write it, not read it
    int m_refusal = 0;        // why what was found at the name is not replaced
    bool m_absent = false;    // nothing was at the name
    struct stat m_old {};
};
