#pragma once
#include <QString>

#include <sys/types.h>

// What a name a file is saved to leads to at one moment: the file at the end of its links
// (SaveTarget), told by the file itself, not by its name, so that another file put in its place, or
// a link pointed elsewhere, is another.
class FileAtName {
public:
    explicit FileAtName(const QString &path);

    // A file (or anything else) is there.
    bool exists() const { return m_exists; }
    // The file the name leads to, with its whole path.
    const QString &target() const { return m_target; }
    bool operator==(const FileAtName &other) const = default;

private:
    QString m_target;
    bool m_exists = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
