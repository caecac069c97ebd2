// Opening the database: data folder, creation, upgrade of older files, identity, lock file.
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

namespace {
QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A probe that fails tells that a table or column is missing.
bool probe(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    return DbSelect(q, sql);
}

// Runs the statements as one transaction: an upgrade lands whole or is retried at the next start.
bool runAll(QSqlDatabase db, const QStringList &statements)
{
    DbTransaction tx(db);
    if (!tx.ok())
        return false;
    for (const QString &sql : statements)
        if (!DbExec(db, sql))
            return false;
    return tx.commit();
}

QStringList addColumns(const QString &table, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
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
void upgradeCertificates(QSqlDatabase db)
{
    if (probe(db, QStringLiteral("Select count(*) From T_CERTIFICATE")))
        return;
    runAll(db, {QStringLiteral("Create Table T_CERTIFICATE (C_NUMBER Integer CONSTRAINT C_NUMBER PRIMARY KEY,"
                               "CERTIFICATE VarChar(50),SeqNo Integer ,RelNo Integer,LABO_NAME LongText,"
                               "LABO_ADDRESS LongText,STANDARD LongText, TRACEABILITY LongText,"
                               "ENVIRONMENTAL LongText, OBSERVATIONS LongText, EXECUTOR VarChar(40));"),
                QStringLiteral("Create Table M_RIGHTUSE ([OBJECT] VarChar(50) CONSTRAINT [OBJECT] PRIMARY KEY,"
                               "ADMIN VarChar(12));")});
}

QString readOrCreateIdentity(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbSelect(q, QStringLiteral("SELECT MR.OBJECT FROM M_RIGHTUSE AS MR WHERE MR.ADMIN='CERTIFICATE' ")) && q.next())
        return q.value(0).toString();
    const QString guid = NewGuidText();
    DbTransaction tx(db);
    const bool stored =
        tx.ok() && DbExec(db, QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES (?, 'CERTIFICATE')"), {guid})
        && DbExec(db, QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES ('CERTIFICATE_COUNT','0')"))
        && tx.commit();
    // An identity that is stored nowhere would put numbers on certificates that no database knows.
    return stored ? guid : QString();
}

void upgradeLoFlags(QSqlDatabase db)
{
    const QStringList flags = perGas({QStringLiteral("Gas{n}LoFlag")}, 1, 6);
    QStringList statements;
    if (!probe(db, QStringLiteral("Select Gas6LoFlag From Log_head ")))
        statements << addColumns(QStringLiteral("Log_head"), perGas({QStringLiteral("Gas{n}LoFlag Integer")}, 1, 6));
    // Only flags that were never set become 0; a stored flag is the instrument's and stays.
    for (const QString &f : flags)
        statements << QStringLiteral("UPDATE Log_head SET %1 = 0 WHERE %1 IS NULL").arg(f);
    runAll(db, statements);
}

void upgradeLatestLists(QSqlDatabase db)
{
    if (!probe(db, QStringLiteral("Select Gas5BeforeLoFlag From cLatestHist ")))
        runAll(db, addColumns(QStringLiteral("cLatestHist"),
                              perGas({QStringLiteral("Gas{n}AutoCalisLo YesNo"), QStringLiteral("Gas{n}BeforeLoFlag YesNo"),
                                      QStringLiteral("Gas{n}AfterLoFlag YesNo"), QStringLiteral("Gas{n}Point_l Integer"),
                                      QStringLiteral("Gas{n}Unit_l Varchar(5)")},
                                     5, 6))
                       << QStringLiteral("update cLatestHist set  Gas5AutoCalisLo=0, Gas5BeforeLoFlag=0, "
                                         "Gas5AfterLoFlag=0, Gas5Point_l=0, Gas5Unit_l='', Gas6AutoCalisLo=0, "
                                         "Gas6BeforeLoFlag=0, Gas6AfterLoFlag=0, Gas6Point_l=0, Gas6Unit_l='';"));
    if (!probe(db, QStringLiteral("Select Gas5ConcentrationLoFlag From cLatestBumpHist ")))
        runAll(db, addColumns(QStringLiteral("cLatestBumpHist"),
                              perGas({QStringLiteral("Gas{n}ConcentrationLoFlag YesNo"),
                                      QStringLiteral("Gas{n}ResultLoFlag YesNo"), QStringLiteral("Gas{n}Point_l Integer"),
                                      QStringLiteral("Gas{n}Unit_l Varchar(5)")},
                                     5, 6))
                       << QStringLiteral("update cLatestBumpHist set  Gas5ConcentrationLoFlag=0, Gas5ResultLoFlag=0, "
                                         "Gas5Point_l=0, Gas5Unit_l='', Gas6ConcentrationLoFlag=0, "
                                         "Gas6ResultLoFlag=0, Gas6Point_l=0, Gas6Unit_l='';"));
}

void upgradeUpperLimits(QSqlDatabase db)
{
    if (!probe(db, QStringLiteral("Select Gas1UpperLimit From Log_head ")))
        runAll(db, addColumns(QStringLiteral("Log_head"), perGas({QStringLiteral("Gas{n}UpperLimit Float")}, 1, 6)));
}
}  // namespace

bool frmMain::PrepareDatabase()
{
    const QString base = !gDataLocationOverride.isEmpty() ? gDataLocationOverride : gDataLocation;
    // One level only: a folder whose parent is missing is not made.
    if (!QFileInfo(base).isDir() && !QDir().mkdir(base))
        return true;
    gDataFolder = joinPath(base, QStringLiteral("Data"));
    if (!QFileInfo(gDataFolder).isDir() && !QDir().mkdir(gDataFolder))
        return true;
    gDatabasePath = joinPath(base, QStringLiteral("QM7T.mdb"));
    QString error;
    if (!QFileInfo::exists(gDatabasePath) && !CreateDatabaseFile(gDatabasePath, &error)) {
        Dialogs::message(error, Dialogs::OkOnly, QString(), this);
        // Left empty, so that no later user makes an empty file in its place.
        gDatabasePath.clear();
        return true;
    }

    gDatabaseGuid.clear();
    if (Database::connection(gDatabasePath).isOpen())
        UpgradeDatabase();

    switch (m_lock.acquire(gDatabasePath.left(gDatabasePath.size() - 4) + QStringLiteral(".LCK"))) {
    case LockFile::Acquired:
        gLockFileNumber = 1;
        return true;
    case LockFile::HeldByOther:
        Dialogs::message(GetResText(300, {m_lock.holderComputer(), m_lock.holderUser()}), Dialogs::OkOnly,
                         QStringLiteral("QM-7T"), this);
        return false;
    case LockFile::Failed:
        break;
    }
    return true;
}

void frmMain::UpgradeDatabase()
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    upgradeCertificates(db);
    gDatabaseGuid = readOrCreateIdentity(db);
    upgradeLoFlags(db);
    upgradeLatestLists(db);
    upgradeUpperLimits(db);
}
