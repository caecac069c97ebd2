#include "core/DbErrorText.h"

#include <QFileInfo>

#include <cerrno>

#include "core/FileErrorText.h"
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

QString DbErrorText(const QSqlError &error, const QSqlDatabase &db)
{
    constexpr int Full = 13;        // SQLITE_FULL: a write cut short
    constexpr int WriteError = 778;  // SQLITE_IOERR_WRITE: a write that took nothing
    const int code = DbResultCode(error);
    const QString file = db.databaseName();
    if (file.isEmpty() || (code != Full && error.nativeErrorCode().toInt() != WriteError))
        return DbErrorText(error);
    const qint64 size = qMax(QFileInfo(file).size(), QFileInfo(file + QStringLiteral("-journal")).size());
    int why = WriteLimitCode(file, size);
    // The file is back at its size once SQLite undid the write: under a size limit, a write that
    // failed on a disk with room left met the limit (one that met a full disk or a bad one while a
    // limit is set, the room given back when it was undone, is told so too).
    if (!why && FileSizeLimit() >= 0)
        why = EFBIG;
    // named with its whole path: the data folder may be on another disk than the program
    if (why == EFBIG)
        return FileFailureText(file, GetResText(30871, {FileSizeLimit()}));
    // a full disk SQLite met, also when the room came back as it undid the write
    if (why == ENOSPC || code == Full)
        return FileFailureText(file, ENOSPC);
    return FileFailureText(file, DbErrorText(error));
}

QString DbSizeLimitRefusal(const QString &file)
{
    const qint64 limit = FileSizeLimit();
    return limit >= 0 && QFileInfo(file).size() > limit ? FileFailureText(file, GetResText(30871, {limit})) : QString();
}

void NameMissingTable(const QSqlDatabase &db, const QString &table, QString *error)
{
    if (error && !db.tables().contains(table, Qt::CaseInsensitive))
        *error = GetResText(30713, {table});
}
