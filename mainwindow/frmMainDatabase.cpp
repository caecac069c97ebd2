// Opening the database: data folder, creation, upgrade of older files, identity, lock file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/DbErrorText.h"
#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/SettingsFile.h"
#include "logs/trend/StrayTrendFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

namespace {
QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Makes the folder unless it is there; false with the file system's reason.
bool makeFolder(const QString &folder, QString *reason)
{
    if (QFileInfo(folder).isDir())
        return true;
    std::error_code ec;
    if (std::filesystem::create_directory(std::filesystem::path(QFile::encodeName(folder).toStdString()), ec))
        return true;
    *reason = ec && ec.value() != EEXIST ? SystemErrorText(ec.value()) : GetResText(30415);
    return false;
}

// A data folder or database the program cannot use, said at start: what is wrong, the file, the
// system's reason when there is more to say, what to do, and a long list in the details.
void tellUnusable(QWidget *parent, const QString &what, const QString &file, const QString &reason, int advice,
                  const QString &details = QString())
{
    QString text = what + QStringLiteral("\n") + QDir::toNativeSeparators(file);
    for (const QString &part : {ReasonBeyondFile(file, reason), advice ? GetResText(advice) : QString()})
        if (!part.isEmpty())
            text += QStringLiteral("\n\n") + part;
    Dialogs::message(text, int(Dialogs::OkOnly) + int(Dialogs::Critical), QStringLiteral("QM-7T"), parent, details);
}

// A write that is undone at once: a read-only file, or a folder where no journal can be made, fails
// it. A database that another program holds just now is not read-only, but in use. A file larger
// than the process's file size limit is not written at all. The reason is given only when it is not
// that the file or folder is read-only, which the caller says itself.
bool writable(QSqlDatabase db, QString *reason, bool *inUse)
{
    *inUse = false;
    *reason = DbSizeLimitRefusal(db.databaseName());
    if (!reason->isEmpty())
        return false;
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("Begin Immediate"));
    if (ok) {
        ok = q.exec(QStringLiteral("Create Table WriteCheck (x Integer)"));
        QSqlQuery(db).exec(QStringLiteral("Rollback"));
    }
    const int code = DbResultCode(q.lastError());
    *reason = code == DbResult::ReadOnly ? QString() : DbErrorText(q.lastError(), db);
    *inUse = !ok && code == DbResult::Busy;
    return ok;
}

// The upgrade's writes. The first that the file refused for a reason of its own (its disk full, a
// file size limit, an I/O error), and not because of the tables it holds, is kept: the start says
// that reason, not the tables and columns the upgrade could then not add.
class UpgradeWrites {
public:
    explicit UpgradeWrites(QSqlDatabase db) : m_db(db) {}
    QSqlDatabase db() const { return m_db; }
    QString failure() const { return m_failure; }

    bool exec(const QString &sql, const QVariantList &binds = {})
    {
        QSqlQuery q(m_db);
        if (DbSelect(q, sql, binds))
            return true;
        constexpr int statementRefused = 1;  // SQLITE_ERROR: no such table, a column already there
        if (DbResultCode(q.lastError()) != statementRefused)
            note(DbErrorText(q.lastError(), m_db));
        return false;
    }
    bool ended(DbTransaction &tx, bool commit)
    {
        if (commit && tx.commit())
            return true;
        if (commit || !tx.ok())
            note(tx.error());
        return false;
    }

private:
    void note(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
    }

    QSqlDatabase m_db;
    QString m_failure;
};

// A probe that fails tells that a table or column is missing.
bool probe(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    return DbSelect(q, sql);
}

// Runs the statements as one transaction: an upgrade lands whole or is retried at the next start.
bool runAll(UpgradeWrites &writes, const QStringList &statements)
{
    DbTransaction tx(writes.db());
    bool ok = tx.ok();
    for (qsizetype i = 0; ok && i < statements.size(); ++i)
        ok = writes.exec(statements.at(i));
    return writes.ended(tx, ok);
}

// Only the columns the table lacks, so that a file that an earlier version upgraded in part is
// completed rather than refused.
QStringList addColumns(QSqlDatabase db, const QString &table, const QStringList &columns)
{
    QSet<QString> present;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        while (q.next())
            present.insert(q.value(1).toString().toLower());
    QStringList out;
    for (const QString &c : columns)
        if (!present.contains(c.section(QLatin1Char(' '), 0, 0).toLower()))
            out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, c);
    return out;
}

QStringList perGas(const QStringList &patterns, int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        for (const QString &p : patterns)
            out << QString(p).replace(QLatin1String("{n}"), QString::number(n));
    return out;
}

// Long texts as in a new database (LongText keeps a text of digits a text).
void upgradeCertificates(UpgradeWrites &writes)
{
    const QSqlDatabase db = writes.db();
    // Each table on its own: a file that has one of the two still gets the other.
    if (!probe(db, QStringLiteral("Select count(*) From T_CERTIFICATE")))
        runAll(writes, {QStringLiteral("Create Table T_CERTIFICATE (C_NUMBER Integer CONSTRAINT C_NUMBER PRIMARY KEY,"
                               "CERTIFICATE VarChar(50),SeqNo Integer ,RelNo Integer,LABO_NAME LongText,"
                               "LABO_ADDRESS LongText,STANDARD LongText, TRACEABILITY LongText,"
                               "ENVIRONMENTAL LongText, OBSERVATIONS LongText, EXECUTOR VarChar(40));")});
    if (!probe(db, QStringLiteral("Select count(*) From M_RIGHTUSE")))
        runAll(writes, {QStringLiteral("Create Table M_RIGHTUSE ([OBJECT] VarChar(50) CONSTRAINT [OBJECT] PRIMARY KEY,"
                               "ADMIN VarChar(12));")});
}

QString storedIdentity(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbSelect(q, QStringLiteral("SELECT MR.OBJECT FROM M_RIGHTUSE AS MR WHERE MR.ADMIN='CERTIFICATE' ")) && q.next())
        return q.value(0).toString();
    return QString();
}

QString readOrCreateIdentity(UpgradeWrites &writes)
{
    if (const QString stored = storedIdentity(writes.db()); !stored.isEmpty())
        return stored;
    const QString guid = NewGuidText();
    DbTransaction tx(writes.db());
    const bool stored = writes.ended(
        tx, tx.ok()
                && writes.exec(QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES (?, 'CERTIFICATE')"), {guid})
                && writes.exec(QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES ('CERTIFICATE_COUNT','0')")));
    // An identity that is stored nowhere would put numbers on certificates that no database knows.
    return stored ? guid : QString();
}

// Only values that were never set take their starting value; a stored one stays.
QStringList fillNulls(const QString &table, const QStringList &columns, const QString &value)
{
    QStringList out;
    for (const QString &c : columns)
        out << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(table, c, value);
    return out;
}

void upgradeLoFlags(UpgradeWrites &writes)
{
    const QSqlDatabase db = writes.db();
    const QString table = QStringLiteral("Log_head");
    QStringList statements;
    if (!probe(db, QStringLiteral("Select Gas6LoFlag From Log_head ")))
        statements << addColumns(db, table, perGas({QStringLiteral("Gas{n}LoFlag Integer")}, 1, 6));
    runAll(writes, statements << fillNulls(table, perGas({QStringLiteral("Gas{n}LoFlag")}, 1, 6), QStringLiteral("0")));
}

// The flags of channels 5 and 6 in their column order, then the low-range decimals and unit.
void upgradeLatestList(UpgradeWrites &writes, const QString &table, const QString &probeColumn, const QStringList &flags)
{
    const QSqlDatabase db = writes.db();
    if (probe(db, QStringLiteral("Select %1 From %2 ").arg(probeColumn, table)))
        return;
    QStringList columns;
    for (const QString &f : flags)
        columns << QStringLiteral("Gas{n}") + f + QStringLiteral(" YesNo");
    columns << QStringLiteral("Gas{n}Point_l Integer") << QStringLiteral("Gas{n}Unit_l Varchar(5)");
    QStringList names;
    for (const QString &f : flags)
        names << QStringLiteral("Gas{n}") + f;
    runAll(writes, addColumns(db, table, perGas(columns, 5, 6)) << fillNulls(table, perGas(names, 5, 6), QStringLiteral("0"))
                   << fillNulls(table, perGas({QStringLiteral("Gas{n}Point_l")}, 5, 6), QStringLiteral("0"))
                   << fillNulls(table, perGas({QStringLiteral("Gas{n}Unit_l")}, 5, 6), QStringLiteral("''")));
}

void upgradeLatestLists(UpgradeWrites &writes)
{
    upgradeLatestList(writes, QStringLiteral("cLatestHist"), QStringLiteral("Gas5BeforeLoFlag"),
                      {QStringLiteral("AutoCalisLo"), QStringLiteral("BeforeLoFlag"), QStringLiteral("AfterLoFlag")});
    upgradeLatestList(writes, QStringLiteral("cLatestBumpHist"), QStringLiteral("Gas5ConcentrationLoFlag"),
                      {QStringLiteral("ConcentrationLoFlag"), QStringLiteral("ResultLoFlag")});
}

void upgradeUpperLimits(UpgradeWrites &writes)
{
    const QSqlDatabase db = writes.db();
    if (!probe(db, QStringLiteral("Select Gas1UpperLimit From Log_head ")))
        runAll(writes, addColumns(db, QStringLiteral("Log_head"), perGas({QStringLiteral("Gas{n}UpperLimit Float")}, 1, 6)));
}

// The duplicate check of every stored log looks Log_head up by date, and every view or deletion of a
// log reads its rows by RelNo: without these each lookup reads the whole table, and a download of a
// database that has held a few thousand logs slows down log by log. The browse tree reads what it
// groups by from an index of its own, narrow beside the table's rows. Each on its own, so that a file
// lacking a table still gets the others.
void addLookupIndexes(UpgradeWrites &writes)
{
    runAll(writes, {QStringLiteral("Create Index If Not Exists Log_headDates On Log_head(Dates)")});
    runAll(writes, {QStringLiteral("Create Index If Not Exists Log_headTree"
                               " On Log_head(Model, SerialNo, StationID, UserID, FolderID, Types)")});
    for (const char *table : {"Interval_Data", "Interval_Event", "Alarm_Data", "SnapShot", "Leak", "Bump", "cHistory",
                              "Alarm_Event", "Trouble_Event", "Power_Event", "Setting_Event", "SensorHistory"})
        runAll(writes, {QStringLiteral("Create Index If Not Exists %1RelNo On %1(RelNo)").arg(QLatin1String(table))});
    // Each event and history block of a download finds the row of its instrument's kind by the IDs
    // (the serial number as it is spelt): without this every block reads the whole of Log_head.
    runAll(writes, {QStringLiteral("Create Index If Not Exists Log_headIdentity On Log_head(SerialNo, Types)")});
    // A download looks up each event and history entry among those of its log before storing it:
    // by RelNo alone that walks every row the instrument ever stored, once per row stored.
    for (const auto &[table, columns] : {std::pair{"Alarm_Event", "RelNo, GasNo, Alarm_Type, Dates"},
                                         std::pair{"Trouble_Event", "RelNo, GasNo, Alarm_Type, Dates"},
                                         std::pair{"Power_Event", "RelNo, Dates"},
                                         std::pair{"Setting_Event", "RelNo, ChangeDate"},
                                         std::pair{"cHistory", "RelNo, Dates"}, std::pair{"Bump", "RelNo, Dates"}})
        runAll(writes, {QStringLiteral("Create Index If Not Exists %1Stored On %1(%2)")
                        .arg(QLatin1String(table), QLatin1String(columns))});
}

// The browser lists a log under its model and kind: one stored without either (by another program)
// cannot be found there, and is said once at start rather than left out without a word.
void sayUnlistedLogs(QWidget *window)
{
    QSqlQuery q(Database::connection(gDatabasePath));
    if (!DbSelect(q, QStringLiteral("Select Count(*) From Log_head Where Model Is Null Or Types Is Null")) || !q.next())
        return;  // a database without the table is said as such
    const qint64 unlisted = q.value(0).toLongLong();
    if (unlisted > 0)
        Dialogs::message(GetCountResText(unlisted, 30938, 30937, {unlisted}),
                         int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QStringLiteral("QM-7T"), window);
}

QString baseFolder()
{
    return !gDataLocationOverride.isEmpty() ? gDataLocationOverride : gDataLocation;
}

// The settings file names a folder that cannot be read from it, or could not be read at all: no
// other folder is used instead.
bool dataFolderUnread()
{
    return gDataLocationOverride.isEmpty()
           && (!UnreadableDataLocation().isEmpty() || !UnreadSettingsFile().isEmpty());
}
}  // namespace

bool frmMain::DatabaseFree()
{
    if (dataFolderUnread() || !m_lock.heldByOther(joinPath(baseFolder(), QStringLiteral("QM7T.LCK"))))
        return true;
    Dialogs::message(GetResText(300, {m_lock.holderComputer(), m_lock.holderUser()}), Dialogs::OkOnly,
                     QStringLiteral("QM-7T"), this);
    return false;
}

bool frmMain::PrepareDatabase()
{
    const QString base = baseFolder();
    // One level only: a folder whose parent is missing is not made.
    QString reason;
    StoreRefusal.clear();
    // Said once; downloads then say why they do not start.
    const auto unusable = [this](int what, const QString &file, const QString &why, int advice,
                                 const QString &details = QString()) {
        tellUnusable(this, GetResText(what), file, why, advice, details);
        // The pane's line is all a user of a later download sees: whole, on one line.
        StoreRefusal = GetResText(what) + u' ' + QDir::toNativeSeparators(file);
        // a reason that names the file already ("<file>: <reason>") names it once
        if (const QString reason = ReasonBeyondFile(file, why); !reason.isEmpty())
            StoreRefusal += QStringLiteral(": ") + QString(reason).replace(u'\n', QStringLiteral("; "));
    };
    if (!UnreadSettingsFile().isEmpty()) {
        if (dataFolderUnread()) {
            unusable(30381, SettingsFilePath(), UnreadSettingsFile(), 30382);
            return true;
        }
        // The switch names the data folder; only the settings are the defaults.
        tellUnusable(this, GetResText(30381), SettingsFilePath(), UnreadSettingsFile(), 30383);
    }
    if (dataFolderUnread()) {
        unusable(30363, SettingsFilePath(), UnreadableDataLocation(), 30364);
        return true;
    }
    if (!makeFolder(base, &reason)) {
        if (gDataLocationOverride.isEmpty())
            unusable(30216, base, reason, 30409);
        else
            unusable(30224, base, reason, 30408);
        return true;
    }
    gDataFolder = joinPath(base, QStringLiteral("Data"));
    // Only the trend files go there: when it cannot be made, the trend steps say why and every other
    // kind is still stored.
    QDir().mkdir(gDataFolder);
    gDatabasePath = joinPath(base, QStringLiteral("QM7T.mdb"));
    QString error;
    if (!QFileInfo::exists(gDatabasePath) && !CreateDatabaseFile(gDatabasePath, &error)) {
        unusable(30217, gDatabasePath, error, 30874);
        // Left empty, so that no later user makes an empty file in its place.
        gDatabasePath.clear();
        return true;
    }

    gDatabaseGuid.clear();
    bool inUse = false;
    bool unopened = false;
    const bool readable = CheckDatabaseFile(gDatabasePath, &reason, &inUse, &unopened);
    // A writer that took the file since is found here, before an upgrade would wait on it step by step.
    QString writeReason;
    const bool canWrite = readable && writable(Database::connection(gDatabasePath), &writeReason, &inUse);
    // One that began to read or write it since is met once, by the upgrade.
    QString upgradeFailure;
    QStringList lacking, wrongKeys;
    if (canWrite && !UpgradeDatabase(upgradeFailure, lacking, wrongKeys))
        inUse = true;
    if (!readable || inUse) {
        // A healthy file that another program holds is not to be moved aside or replaced; one that
        // cannot be opened says nothing of what it holds.
        if (inUse)
            unusable(30406, gDatabasePath, QString(), 30407);
        else if (unopened)
            unusable(30026, gDatabasePath, reason, 30874);
        else
            unusable(30218, gDatabasePath, reason, 30221);
        // Nothing is read from or written into a file the engine cannot take whole.
        Database::close(gDatabasePath);
        gDatabasePath.clear();
        return true;
    }

    // The stored logs of a database that cannot be written can still be read; nothing can be stored.
    // A write that failed for the file's own reason (its disk full, a size limit) is said as such,
    // never as tables missing that the upgrade could not add.
    if (!canWrite || !upgradeFailure.isEmpty()) {
        const QString why = canWrite ? upgradeFailure : writeReason;
        if (why.isEmpty())
            unusable(30219, gDatabasePath, why, 30410);
        else
            unusable(30872, gDatabasePath, why, 30873);
    } else {
        // The tables it has stay readable; a download that would fail in the missing ones does not start.
        QStringList why;
        if (!lacking.isEmpty())
            why << GetCountResText(lacking.size(), 30474, 30411, {lacking.size()});
        if (!wrongKeys.isEmpty())
            why << GetCountResText(wrongKeys.size(), 30473, 30471, {wrongKeys.size()});
        if (!why.isEmpty())
            unusable(30220, gDatabasePath, why.join(u'\n'), 30221, (lacking + wrongKeys).join(u'\n'));
    }

    switch (m_lock.acquire(gDatabasePath.left(gDatabasePath.size() - 4) + QStringLiteral(".LCK"))) {
    case LockFile::Acquired:
        gLockFileNumber = 1;
        RemoveStrayTrendFiles();
        sayUnlistedLogs(this);
        return true;
    case LockFile::HeldByOther:
        Dialogs::message(GetResText(300, {m_lock.holderComputer(), m_lock.holderUser()}), Dialogs::OkOnly,
                         QStringLiteral("QM-7T"), this);
        return false;
    case LockFile::Failed:
        if (StoreRefusal.isEmpty()) {
            const int code = m_lock.failureCode();
            if (code == EACCES || code == EPERM || code == EROFS)
                unusable(30219, m_lock.path(), m_lock.failure(), 30410);
            else
                unusable(30872, m_lock.path(), m_lock.failure(), 30873);
        }
        sayUnlistedLogs(this);
        break;
    }
    return true;
}

bool frmMain::UpgradeDatabase(QString &failure, QStringList &lacking, QStringList &wrongKeys)
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    bool kept = false;
    {
        // One transaction that holds the file whole from its beginning, each step within it undone
        // alone when it fails: a program that began to read the file since it was checked is met
        // once, here, and not by the commit of every step.
        DbTransaction upgrade(db, DbTransaction::Whole);
        if (upgrade.busy())
            return false;
        if (!upgrade.ok()) {
            // its steps would each be stored on their own
            failure = upgrade.error();
            gDatabaseGuid = storedIdentity(db);
            return true;
        }
        UpgradeWrites writes(db);
        upgradeCertificates(writes);
        gDatabaseGuid = readOrCreateIdentity(writes);
        upgradeLoFlags(writes);
        upgradeLatestLists(writes);
        upgradeUpperLimits(writes);
        addLookupIndexes(writes);
        lacking = MissingTables(db) + MissingColumns(db);
        wrongKeys = WrongKeyColumns(db);
        // A file the start refuses keeps nothing of it, byte for byte.
        kept = writes.ended(upgrade, writes.failure().isEmpty() && lacking.isEmpty() && wrongKeys.isEmpty());
        failure = writes.failure();
    }
    // An identity made within an upgrade that was not kept is stored nowhere.
    if (!kept)
        gDatabaseGuid = storedIdentity(db);
    return true;
}
