#pragma once
#include <QProcess>
#include <QString>

namespace TestSupport {
// Another program, the sqlite3 shell, holding the database file inside a transaction for as long as
// the object lives; held() tells whether it got the file.
class DatabaseHolder {
public:
    enum Hold {
        Exclusive,  // "BEGIN EXCLUSIVE": no other program reads or writes
        Immediate,  // "BEGIN IMMEDIATE": a writer; others still read, but write nothing
        Reader,     // "BEGIN" and a read: others read and write, but commit nothing
    };
    explicit DatabaseHolder(const QString &path, Hold hold = Exclusive);
    ~DatabaseHolder();
    DatabaseHolder(const DatabaseHolder &) = delete;
    DatabaseHolder &operator=(const DatabaseHolder &) = delete;
    bool held() const { return m_held; }
    // The other program ends its transaction by itself ms from now, whatever this one does meanwhile.
    void letGoAfter(int ms);

private:
    QProcess m_shell;
    bool m_held = false;
};
}  // namespace TestSupport
