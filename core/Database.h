#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

#include "core/VbDate.h"

// One SQLite connection per database file, opened once; "opening the database" elsewhere in the
// program is a cheap lookup of that handle. Every value goes in as a bound parameter.
class Database {
public:
    // The connection for the file at path, opened on first use (the file is created when missing).
    static QSqlDatabase connection(const QString &path, QString *error = nullptr);
    static void close(const QString &path);
    static void closeAll();
    // A statement of db prepared once and kept for the connection's life: a statement run for every
    // stored log is not parsed again each time. Owned by the connection, valid until it is closed;
    // nullptr (and the reason) when the statement cannot be prepared.
    static QSqlQuery *prepared(QSqlDatabase db, const QString &sql, QString *error = nullptr);
    // A mark of the data in db's file: it differs once a change was made through this connection or
    // committed by another (in this program or another), and after the connection was opened again.
    // What was read under an equal mark still holds. Empty inside a DbTransaction (a rollback would
    // take back changes the count has seen) and when the file cannot be asked.
    static QString dataMark(QSqlDatabase db);
};

// All of a store lands, or none: rolls back unless commit() succeeded. Not begun in a file larger than
// the process's file size limit (DbSizeLimitRefusal), the reason in error(). Begun while another
// DbTransaction is open on the same connection, it is a savepoint within that one: its commit is
// kept or dropped with the outer transaction, and its rollback undoes only its own writes. Once
// SQLite has undone the outer transaction by itself (a full disk), no DbTransaction within it begins
// or commits, and the outer one's commit fails: nothing after the failure is stored on its own.
class DbTransaction {
public:
    enum Kind {
        Writing,  // others still read until the commit, which waits for the last of them
        Whole,    // no other program reads either: all waiting is done at the beginning
    };
    explicit DbTransaction(QSqlDatabase db, Kind kind = Writing);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;
    bool ok() const { return m_open; }
    // Not begun because another program holds the database ("database is locked"): after one busy
    // wait, and for a Whole one also when that program only reads.
    bool busy() const { return m_busy; }
    bool commit();
    QString error() const { return m_error; }
    // SQLite undid the outermost transaction by itself after a failure: nothing within it is kept,
    // and each store begun within it fails with the reason that says so.
    bool lost() const;

private:
    bool end(bool keep);

    QSqlDatabase m_db;
    QString m_savepoint;  // empty for the outermost transaction
    bool m_open = false;
    bool m_busy = false;
    bool m_lost = false;
    QString m_error;
};

// Named parameters ":p0", ":p1", ... for the statements run for every stored row: Qt formats a name
// for each value bound by position, which costs more than inserting the value; binding by a name
// made once does not. DbParameters(n) is the list of the first n, comma-separated.
const QString &DbParameter(int i);
QString DbParameters(int n);

// Runs one statement with positional bindings ("?"); on failure returns false and the driver's text.
bool DbExec(QSqlDatabase db, const QString &sql, const QVariantList &binds = {}, QString *error = nullptr);
// Prepares and executes; the query is left positioned before the first row.
bool DbSelect(QSqlQuery &query, const QString &sql, const QVariantList &binds = {}, QString *error = nullptr);
// The same for a statement run once per stored record or row: prepared once for the connection
// (Database::prepared). The query DbSelectPrepared returns (nullptr on failure) must be finish()ed
// once read, before the statement is run again.
bool DbExecPrepared(QSqlDatabase db, const QString &sql, const QVariantList &binds = {}, QString *error = nullptr);
QSqlQuery *DbSelectPrepared(QSqlDatabase db, const QString &sql, const QVariantList &binds = {},
                            QString *error = nullptr);

// Storage conventions: dates as "yyyy-MM-dd HH:mm:ss" text, YesNo as 1/0 (non-zero reads as true).
inline QVariant DbDate(const VbDate &d) { return d.toIso(); }
inline QVariant DbBool(bool b) { return b ? 1 : 0; }
// A text column: an empty text is stored as "", never as Null.
inline QVariant DbText(const QString &t) { return t.isNull() ? QString(QLatin1String("")) : t; }
// Every reader of a stored value takes it by these rules, and refuses (nothing) what does not read so,
// never showing it as another value. Null is no value either: the caller refuses it or shows it
// empty.
// A date: its text as stored, or a day number from 1899-12-30 as some other programs store it, within
// the years 100 to 9999.
std::optional<VbDate> DbReadDate(const QVariant &v);
// The order of rows newest first by their date column, those whose date does not read (DbReadDate)
// last, then by key (where one is given), newest first. column and key are the program's own names,
// never data.
QString DbNewestFirstSql(const QString &column, const QString &key);
// A yes/no: a number, non-zero for yes.
std::optional<bool> DbReadYesNo(const QVariant &v);
