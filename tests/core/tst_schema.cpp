/*
 * Checks the database file that CreateDatabaseFile makes by reading it back through Qt's SQLite
 * driver and, where installed, the sqlite3 tool. It also covers two cases where no schema is
 * written, a file already in place and a folder that does not exist, and the wording DbErrorText
 * gives to engine errors. The tests share one temporary folder, so they use different file names.
 * Qt Test runs the slots in declaration order, and the first one needs the folder to itself.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/DatabaseSchema.h"
#include "core/DbErrorText.h"
#include "core/ResourceStrings.h"
#include "support/InterfaceLanguage.h"

// Column names and declared types of one table, through the engine itself.
static QStringList columnsOf(QSqlDatabase db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db);
    // table_info gives one row per column in declared order, with the name in field 1 and the type
    // in field 2. An unknown table gives no rows, so the caller gets an empty list rather than an
    // error.
    q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (q.next())
        out << (q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString()).toLower();  // the engine may upper-case types
    return out;
}

class TestSchema : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void newDatabaseHasTheSchema()
    {
        const QString path = dir.filePath(QStringLiteral("QM7T.mdb"));
        QString error;
        QVERIFY2(CreateDatabaseFile(path, &error), qPrintable(error));
        QVERIFY(QFile::exists(path));
        // Hidden files are listed too, so a journal or temporary file left beside the database
        // fails here. A test that puts a file into dir must stay below this one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QM7T.mdb")});

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QStringList tables;
        QSqlQuery q(db);
        // Rows join sqlite_master as tables are created, so rowid order is creation order. The
        // type filter keeps out the indexes SQLite adds by itself for keys that are not integers.
        q.exec(QStringLiteral("select name, sql from sqlite_master where type = 'table' order by rowid"));
        QString powerSql;
        while (q.next()) {
            tables << q.value(0).toString();
            if (q.value(0).toString() == QLatin1String("Power_Event"))
                powerSql = q.value(1).toString();
        }
        QCOMPARE(tables, (QStringList{"Log_head", "Interval_Data", "Interval_Event", "Alarm_Data", "SnapShot", "Leak",
                                      "Bump", "cHistory", "cLatestHist", "cLatestBumpHist", "Alarm_Event",
                                      "Trouble_Event", "Power_Event", "Setting_Event", "T_CERTIFICATE",
                                      "M_RIGHTUSE", "SensorHistory"}));
        const QString powerStatement = QStringLiteral("Create Table Power_Event (SeqNo Integer CONSTRAINT SeqNoKey PRIMARY KEY,"
                                          "RelNo Integer,LogCnt Long,Dates Date,Power_Type YesNo);");
        QVERIFY(DatabaseSchemaStatements().contains(powerStatement));
        // "Create Table" is 12 characters long, so mid(12) compares from the blank before the
        // table name. chopped(1) drops the closing semicolon, which the engine does not store.
        QCOMPARE(powerSql.mid(12), powerStatement.mid(12).chopped(1));  // the engine upper-cases its keywords

        const QList<QPair<QString, int>> counts = {{"Log_head", 167}, {"Interval_Data", 16}, {"Interval_Event", 11},
            {"Alarm_Data", 9}, {"SnapShot", 55}, {"Leak", 57}, {"Bump", 111}, {"cHistory", 105},
            {"cLatestHist", 95}, {"cLatestBumpHist", 87}, {"Alarm_Event", 6}, {"Trouble_Event", 6},
            {"Power_Event", 5}, {"Setting_Event", 6}, {"T_CERTIFICATE", 11}, {"M_RIGHTUSE", 2},
            {"SensorHistory", 8}};
        // A failed check leaves the test at once, so the fixed positions used below cannot run
        // past the end of a list.
        for (const auto &[t, n] : counts)
            QVERIFY2(columnsOf(db, t).size() == n, qPrintable(t));

        const QStringList head = columnsOf(db, QStringLiteral("Log_head"));
        QCOMPARE(head.first(), QStringLiteral("seqno integer"));
        // Positions count from 0. The first gas takes 22 to 45, which is 24 columns, so the second
        // starts at 46; a column added or lost in between shifts these names.
        QCOMPARE(head.at(21), QStringLiteral("ah1 integer"));
        QCOMPARE(head.at(22), QStringLiteral("gas1name varchar(20)"));
        QCOMPARE(head.at(45), QStringLiteral("gas1third float"));
        QCOMPARE(head.at(46), QStringLiteral("gas2name varchar(20)"));
        QCOMPARE(head.last(), QStringLiteral("model varchar(20)"));
        // A search in the joined text finds the word inside any column name. It has to be lower
        // case, as columnsOf lowers everything.
        QVERIFY(!head.join(',').contains(QLatin1String("upperlimit")));
        const QStringList latest = columnsOf(db, QStringLiteral("cLatestHist"));
        QCOMPARE(latest.mid(58, 2), (QStringList{"gas4afterunit varchar(5)", "gas5name varchar(20)"}));
        QCOMPARE(latest.mid(71, 2), (QStringList{"gas5afterunit varchar(5)", "gas5autocalislo yesno"}));
        QCOMPARE(latest.last(), QStringLiteral("gas6unit_l varchar(5)"));
        QVERIFY(!columnsOf(db, QStringLiteral("cHistory")).join(',').contains(QLatin1String("judge")));
        QCOMPARE(columnsOf(db, QStringLiteral("M_RIGHTUSE")).first(), QStringLiteral("object varchar(50)"));
        QCOMPARE(columnsOf(db, QStringLiteral("SensorHistory")),
                 (QStringList{"relno integer", "dates date", "sensorno integer", "gasname varchar(20)",
                              "fullscale float", "serialno varchar(20)", "userid varchar(20)",
                              "stationid varchar(20)"}));
        // Primary keys: SeqNo, C_NUMBER, OBJECT.
        QVERIFY(q.exec(QStringLiteral("insert into M_RIGHTUSE values ('a', 'x')")));
        // The second value differs from the row above, so only the repeated key can cause the
        // refusal.
        QVERIFY(!q.exec(QStringLiteral("insert into M_RIGHTUSE values ('a', 'y')")));
        QVERIFY(q.exec(QStringLiteral("insert into Power_Event (SeqNo, RelNo) values (1, 1)")));
        QVERIFY(!q.exec(QStringLiteral("insert into Power_Event (SeqNo, RelNo) values (1, 2)")));
        db.close();
    }

    void sqliteToolSeesTheTables()
    {
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite3.isEmpty())
            QSKIP("sqlite3 tool not installed");
        const QString path = dir.filePath(QStringLiteral("tool.mdb"));
        QVERIFY(CreateDatabaseFile(path));
        QProcess p;
        p.start(sqlite3, {path, QStringLiteral(".tables")});
        // -1 waits without a time limit; the result is false if the tool could not be started.
        QVERIFY(p.waitForFinished(-1));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(out.contains(QLatin1String("Log_head")) && out.contains(QLatin1String("SensorHistory")));
    }

    void existingFileIsLeftAlone()
    {
        const QString path = dir.filePath(QStringLiteral("existing.mdb"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        // Success here means only that a file is present: the call returns true even though the
        // content is no database.
        QVERIFY(CreateDatabaseFile(path));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a database"));
    }

    // A failure without a text of its own (a key already stored, any other) carries the engine's
    // words in either language, so that the user can say what went wrong.
    void failuresCarryTheEnginesWords_data() { TestSupport::addLanguageRows(); }
    void failuresCarryTheEnginesWords()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        const QString path = dir.filePath(QStringLiteral("failures.mdb"));
        // Each language row uses the same path, and Create Table T would fail on a file left by
        // the row before.
        QFile::remove(path);
        {
            // The block ends the life of db and q before removeDatabase, which warns about a
            // connection still in use. The next row then adds the same connection name again.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("failures"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("Create Table T (K Integer Primary Key)")));
            QVERIFY(q.exec(QStringLiteral("Insert Into T Values (1)")));
            QVERIFY(!q.exec(QStringLiteral("Insert Into T Values (1)")));
            const QString twice = DbErrorText(q.lastError());
            // The last character of the resource text is left out of the comparison, so the
            // engine's words may take its place.
            QVERIFY2(twice.startsWith(GetResText(30027).chopped(1)), qPrintable(twice));
            QVERIFY2(twice.contains(QLatin1String("UNIQUE constraint failed: T.K")), qPrintable(twice));
            QVERIFY(!q.exec(QStringLiteral("Select K From Nowhere")));
            const QString other = DbErrorText(q.lastError());
            QVERIFY2(other.startsWith(GetResText(30020).chopped(1)), qPrintable(other));
            QVERIFY2(other.contains(QLatin1String("no such table: Nowhere")), qPrintable(other));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("failures"));
    }

    void failureLeavesNoFile()
    {
        QString error;
        // The folder "missing" is never created, so the file cannot be opened there.
        const QString path = dir.filePath(QStringLiteral("missing/QM7T.mdb"));
        QVERIFY(!CreateDatabaseFile(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));

        // The pattern matches only names that begin with a dot, so the files the other tests left
        // in dir do not count, while a hidden leftover of the failed call does.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
    }
};

// The guiless main creates a QCoreApplication, enough for loading the SQL driver plugin, so the
// tests run without a display.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
