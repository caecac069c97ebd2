#pragma once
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
