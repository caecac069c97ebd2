#pragma once
#include <QByteArray>
#include <QString>

// A file this process cannot read for as long as the object lives: it has no permission bits, and
// as root (who reads past them) the calling thread's capabilities to do so are lowered meanwhile.
class UnreadableFile {
public:
    explicit UnreadableFile(const QString &path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    // The file is there and an open for reading fails.
    bool isValid() const { return m_valid; }

private:
    QString m_path;
    bool m_lowered = false;
    bool m_valid = false;
};

// A file of these bytes that this process may read but not write for as long as the object lives,
// as a user meets a write-protected file of another: read-only permission bits, and as root the
// calling thread's capabilities to write past them lowered meanwhile.
class WriteProtectedFile {
public:
    WriteProtectedFile(const QString &path, const QByteArray &bytes);
    ~WriteProtectedFile();
    WriteProtectedFile(const WriteProtectedFile &) = delete;
    WriteProtectedFile &operator=(const WriteProtectedFile &) = delete;

    // The file is there and an open for writing fails.
    bool isValid() const { return m_valid; }

private:
    QString m_path;
    bool m_lowered = false;
    bool m_valid = false;
};
