#pragma once
#include <QString>

// A folder on a file system with no room left, for the writers' failure roads. As root it is a
// small tmpfs mounted for the test, filled up by fill(); otherwise a plain temporary folder where,
// after fill(), this process can no longer grow a file (a file size limit), which fails a write
// the same way with its own reason.
class FullDisk {
public:
    // kilobytes: the size of the tmpfs.
    explicit FullDisk(int kilobytes = 512);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // A tmpfs of its own (as root): a disk that fills by itself as files grow.
    bool mounted() const { return m_mounted; }
    // The tmpfs made larger or smaller, its files kept.
    bool resize(int kilobytes);
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    // No room from now on (files written before keep their bytes).
    void fill();
    // Room for about that many bytes more, so that a larger file fills the disk part-way through its
    // writing (without root: a file stops growing at that size).
    void fillLeaving(qint64 bytes);
    // This process can no longer grow a file past that many bytes (a file size limit, ulimit -f),
    // whatever room the disk has.
    void limitFileSize(qint64 bytes);
    // The tmpfs mounted read-only, or writable again (false when it is no tmpfs of its own).
    bool setReadOnly(bool readOnly);
    // Gives the room back and lifts the limit (also done when the object goes).
    void free();
    // The system's reason a write fails with here, as the program words it in the interface language.
    QString reason() const;

private:
    QString m_path;
    bool m_mounted = false;
    bool m_limited = false;
};
