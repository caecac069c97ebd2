#include "core/DbErrorText.h"

#include "core/ResourceStrings.h"

namespace {
// SQLite's primary result codes; of a broken constraint only a key already stored is said as such
// (SQLITE_CONSTRAINT without more, or its PRIMARYKEY, UNIQUE and ROWID kinds).
int resourceOf(int code, int extended)
{
    switch (code) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return 30021;
    case 8:   // SQLITE_READONLY
        return 30022;
    case 10:  // SQLITE_IOERR
        return 30023;
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return 30024;
    case 13:  // SQLITE_FULL
        return 30025;
    case 14:  // SQLITE_CANTOPEN
        return 30026;
    case 19:  // SQLITE_CONSTRAINT
        return extended == 19 || extended == 1555 || extended == 2067 || extended == 2579 ? 30027 : 30020;
    default:
        return 30020;
    }
}
}  // namespace

int DbResultCode(const QSqlError &error)
{
    return error.nativeErrorCode().toInt() & 0xFF;
}

QString DbErrorText(const QSqlError &error)
{
    bool numeric = false;
    error.nativeErrorCode().toInt(&numeric);
    const QString driver = error.text().trimmed();
    if (!numeric)
        return GetResText(30020, {QString(), driver});
    const int code = DbResultCode(error);
    return GetResText(resourceOf(code, error.nativeErrorCode().toInt()), {code, driver});
}

void NameMissingTable(const QSqlDatabase &db, const QString &table, QString *error)
{
    if (error && !db.tables().contains(table, Qt::CaseInsensitive))
        *error = GetResText(30713, {table});
}
