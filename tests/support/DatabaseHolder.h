#pragma once
#include <QString>

namespace TestSupport {
// Another program holding the database file inside "BEGIN EXCLUSIVE" (as the sqlite3 shell does) for
// as long as the object lives; held() tells whether it got the file.
class DatabaseHolder {
public:
    explicit DatabaseHolder(const QString &path);
    ~DatabaseHolder();
    DatabaseHolder(const DatabaseHolder &) = delete;
    DatabaseHolder &operator=(const DatabaseHolder &) = delete;
    bool held() const { return m_held; }

private:
    bool m_held = false;
};
}  // namespace TestSupport
