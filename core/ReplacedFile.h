#pragma once
#include <QString>

#include <functional>

#include <sys/stat.h>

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
    // owner, a group the process is no member of, an attribute it may not set) or where the old file
    // has further names, the old file takes the new bytes itself, so that it keeps its attributes and
    // every name sees the new bytes. synced: the file and its name are on the disk before it returns.
    // 0, or the errno code of the failure: the old file is then left as it was and aside is kept.
    int replaceWith(const QString &aside, bool synced = true);

    // Told what a file saved over could not keep (the words the user reads, in the interface
    // language): the set-id bits that the system clears when a user who does not own the file writes
    // it. Nobody hears it unless one is set.
    static void setNotice(std::function<void(const QString &)> notice);

private:
    int putInPlace(int asideFd, bool synced);
    bool giveAttributes(int asideFd) const;

    QString m_target;
    int m_fd = -1;  // the old file, open since the save resolved it; -1 when there was none
    struct stat m_old {};
};
