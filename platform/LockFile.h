#pragma once
#include <QString>

class QFile;

// The single-user lock beside a database: a file holding the computer and user name of the program
// that uses the database, locked (an open-file-description fcntl lock) for as long as it is held.
// Another program reads the holder's names from it without changing it. The lock lives as long as
// the open file, so a holder that ended abruptly leaves a file that the next start simply takes over.
class LockFile {
public:
    enum Result { Acquired, HeldByOther, Failed };

    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // Opens path without truncating it and locks it; on success writes this program's two lines.
    // HeldByOther: another program keeps it locked; holderComputer()/holderUser() give its names.
    // Failed: it cannot be written or locked, and no program holds it (a folder without write
    // permission, a read-only file system, also when a file left behind there names a holder).
    Result acquire(const QString &path);
    // Whether another program holds the lock at path, looked at without making, locking or changing
    // anything; when it does, holderComputer()/holderUser() give its names.
    bool heldByOther(const QString &path);
    // Deletes the file and gives the lock up; a failing deletion is ignored.
    void release();
    bool held() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // The system's reason for the last Failed, and its errno (0 when the system gave none).
    QString failure() const { return m_failure; }
    int failureCode() const { return m_failureCode; }

    QString holderComputer() const { return m_holderComputer; }
    QString holderUser() const { return m_holderUser; }

    // COMPUTERNAME and USERNAME, falling back to the host and login names.
    static QString computerName();
    static QString userName();

private:
    void readHolder(QFile &file);

    int m_fd = -1;
    QString m_path;
    QString m_holderComputer;
    QString m_holderUser;
    QString m_failure;
    int m_failureCode = 0;
};
