#pragma once
#include <QStringList>

// Tables of the program's database (gDatabasePath) that a test changes, their rows put back when
// it ends.
class KeptTables {
public:
    explicit KeptTables(const QStringList &tables);
    ~KeptTables();
    KeptTables(const KeptTables &) = delete;
    KeptTables &operator=(const KeptTables &) = delete;
    bool ok() const { return m_ok; }

private:
    QStringList m_tables;
    bool m_ok = true;
};
