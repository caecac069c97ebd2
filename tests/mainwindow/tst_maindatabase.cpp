// The main window's start and end on a real data folder: database creation and upgrade, identity,
// the lock file between two programs, closing with "End ?" and on SIGTERM.
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <span>
#include <tuple>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "platform/Twips.h"
#include "support/DatabaseHolder.h"
#include "support/InterfaceLanguage.h"

namespace {
QStringList columns(const QString &dbPath, const QString &table)
{
    QSqlQuery q(Database::connection(dbPath));
    QStringList out;
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return out;
    while (q.next())
        out << q.value(1).toString();
    return out;
}

QVariantList column(const QString &dbPath, const QString &sql)
{
    QSqlQuery q(Database::connection(dbPath));
    QVariantList out;
    if (q.exec(sql))
        while (q.next())
            out << q.value(0);
    return out;
}

// What SQLite will do for the query, its steps joined by ";".
QString queryPlan(const QString &dbPath, const char *sql)
{
    QSqlQuery q(Database::connection(dbPath));
    QString text;
    if (q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(sql)))
        while (q.next())
            text += q.value(3).toString() + u';';
    return text;
}

// A database whose tables an earlier version made: the schema's, each without the column
// definitions given for it (as "Gas5Unit_l Varchar(5)"), and no table at all in place of those named.
bool makeEarlierFile(const QString &path, const QHash<QString, QStringList> &lackedColumns,
                     const QStringList &lackedTables = {})
{
    bool made = true;
    {
        const QSqlDatabase db = Database::connection(path);
        for (QString statement : DatabaseSchemaStatements()) {
            const QString table = statement.section(QLatin1Char(' '), 2, 2);
            if (lackedTables.contains(table))
                continue;
            for (const QString &column : lackedColumns.value(table))
                statement.remove(QLatin1Char(',') + column);
            made = made && DbExec(db, statement);
        }
    }
    Database::closeAll();
    return made;
}

QStringList perChannel(const QString &column, int first = 1, int last = 6)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << QString(column).replace(QLatin1String("{n}"), QString::number(n));
    return out;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder turned read-only for as long as the object lives: a read-only mount of it over itself
// (root may write into any folder whatever its permissions), else its permissions.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() == 0) {
            m_mounted = ::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr) == 0;
            m_valid = m_mounted
                      && ::mount(nullptr, m_folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        } else {
            m_valid = ::chmod(m_folder.constData(), 0555) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
        else
            ::chmod(m_folder.constData(), 0755);
    }
    bool isValid() const { return m_valid; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_valid = false;
};

// A program start in the test's folder, as the start-up window hands over.
struct Start {
    explicit Start(const QString &folder, const QString &dataOverride = {}, const std::function<void()> &before = {})
    {
        ResetGlobals();
        QDir::setCurrent(folder);
        gDataLocationOverride = dataOverride;
        if (before)
            before();
        window = std::make_unique<frmMain>();
        loaded = window->Form_Load();
    }
    ~Start() { Database::closeAll(); }
    std::unique_ptr<frmMain> window;
    bool loaded = false;
};
}  // namespace

class TestMainDatabase : public QObject {
    Q_OBJECT
    std::unique_ptr<ReadOnlyFolder> readOnly;
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
        qputenv("COMPUTERNAME", "HOSTX");
        qputenv("USERNAME", "USERY");
    }

    void init()
    {
        Dialogs::clearAnswers();
        Dialogs::clearShown();
    }

    void dataFolderIsCreatedAndIdentityStays()
    {
        QTemporaryDir program;
        const QString base = program.filePath(QStringLiteral("store"));
        QString guid;
        {
            Start s(program.path(), base + QLatin1Char('/'));  // a trailing "/" gives the same paths
            QVERIFY(s.loaded);
            QCOMPARE(gDatabasePath, base + QStringLiteral("/QM7T.mdb"));
            QCOMPARE(gDataFolder, base + QStringLiteral("/Data"));
            QVERIFY(QFileInfo(gDataFolder).isDir());
            QVERIFY(QFile::exists(gDatabasePath));
            QVERIFY(QFile::exists(base + QStringLiteral("/QM7T.LCK")));
            QCOMPARE(readAll(base + QStringLiteral("/QM7T.LCK")), QByteArray("HOSTX\r\nUSERY\r\n"));
            QVERIFY(columns(gDatabasePath, QStringLiteral("Log_head")).contains(QStringLiteral("Gas6UpperLimit")));
            guid = gDatabaseGuid;
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                        .match(guid)
                        .hasMatch());
            QCOMPARE(column(gDatabasePath, QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT]='CERTIFICATE_COUNT'")),
                     QVariantList{QStringLiteral("0")});
            QCOMPARE(s.window->DumpFilePath, QDir(program.path()).filePath(QStringLiteral("QM7T.DAT")));
            Dialogs::queueAnswer(Dialogs::Yes);
            QVERIFY(s.window->close());
            QVERIFY(!QFile::exists(base + QStringLiteral("/QM7T.LCK")));
        }
        Start again(program.path(), base);
        QVERIFY(again.loaded);
        // the second start (count 1 in the settings file) sizes the window to the screen, at least 11640 wide
        QCOMPARE(gExecuteCount, 1);
        QVERIFY(qAbs(Twips::fromPixelsX(again.window->frameGeometry().width()) - 11640) <= 5 * Twips::perPixelX());
        QCOMPARE(gDatabaseGuid, guid);
        QCOMPARE(column(gDatabasePath, QStringLiteral("SELECT count(*) FROM M_RIGHTUSE")), QVariantList{2});

        // a folder below a missing parent is not made: the program goes on without a database
        again.window->close();
        Start missing(program.path(), program.filePath(QStringLiteral("no/such")));
        QVERIFY(missing.loaded);
        QVERIFY(gDatabasePath.isEmpty());
        QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("no"))));
    }

    // The lookups every download and every view make find their rows through an index, not by
    // reading the whole table, in a new file and in one that an older version made.
    void lookupsUseIndexes_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("new file") << false;
        QTest::newRow("older file") << true;
    }
    void lookupsUseIndexes()
    {
        QFETCH(bool, olderFile);
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("QM7T.mdb"));
        if (olderFile)
            QVERIFY(makeEarlierFile(path, {{QStringLiteral("Log_head"), perChannel(QStringLiteral("Gas{n}LoFlag Integer"))}}));
        Start s(program.path());
        QVERIFY(s.loaded);
        const QString storedLogCheck = queryPlan(path, "Select Count(*) From Log_Head Where Dates = '2024-03-01 10:00:00'"
                                                       " And UserID = 'U' COLLATE NOCASE And Types = 1");
        QVERIFY2(storedLogCheck.contains(QStringLiteral("Log_headDates")), qPrintable(storedLogCheck));
        const QString events = queryPlan(path, "Select * From Interval_Event Where RelNo = 7"
                                               " And BaseDate = '2024-03-01 10:00:00' Order By SeqNo");
        QVERIFY2(events.contains(QStringLiteral("Interval_EventRelNo")), qPrintable(events));
        // the browse tree reads what it groups by from its index alone
        const QString tree = queryPlan(path, "SELECT DISTINCT SerialNo, StationID, UserID, FolderID, Types FROM Log_head"
                                             " WHERE Model = 'QM-7T'");
        QVERIFY2(tree.contains(QStringLiteral("COVERING INDEX Log_headTree")), qPrintable(tree));
        QVERIFY(queryPlan(path, "Select Dates From Power_Event Where RelNo = 7").contains(QStringLiteral("INDEX Power_Event")));
        s.window->closeWithoutQuestion();
    }

    void databaseThatCannotBeMadeIsReported()
    {
        QTemporaryDir program;
        // a link into a missing folder stands where the database would be made
        QVERIFY(QFile::link(program.filePath(QStringLiteral("gone/QM7T.mdb")), program.filePath(QStringLiteral("QM7T.mdb"))));
        Start s(program.path());
        QVERIFY(s.loaded);
        QVERIFY(gDatabasePath.isEmpty());
        QVERIFY(gDatabaseGuid.isEmpty());
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.contains(program.filePath(QStringLiteral("QM7T.mdb"))));
        QCOMPARE(shown.first().style, int(Dialogs::OkOnly) + int(Dialogs::Critical));
        // nothing half-made is left beside it
        QCOMPARE(QDir(program.path()).entryList({QStringLiteral("*QM7T.mdb*")}, QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("QM7T.mdb")});
        s.window->closeWithoutQuestion();
    }

    // A database or data folder the program cannot use is said at start, naming the file and the
    // reason; a file the engine cannot take whole is left as it is and nothing uses it.
    void anUnusableDatabaseIsSaidAtStart_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("used");
        QTest::addColumn<int>("advice");  // what to do, the message's last words
        QTest::newRow("not a database") << "garbage" << "QM7T.mdb" << "damaged" << false << 30221;
        QTest::newRow("empty") << "empty" << "QM7T.mdb" << "empty" << false << 30221;
        QTest::newRow("Access file") << "jet" << "QM7T.mdb" << "SQLite" << false << 30221;
        QTest::newRow("cut at a page") << "half" << "QM7T.mdb" << "damaged" << false << 30221;
        QTest::newRow("cut within a page") << "short" << "QM7T.mdb" << "cut short" << false << 30221;
        QTest::newRow("a page overwritten inside") << "inside" << "QM7T.mdb" << "quick check" << false << 30221;
        QTest::newRow("lacks tables") << "tables" << "QM7T.mdb" << "Bump\ncHistory" << true << 30221;
        QTest::newRow("wrong columns") << "columns" << "QM7T.mdb" << "Alarm_Event.GasNo" << true << 30221;
        QTest::newRow("key columns of other types")
            << "keys" << "QM7T.mdb" << "Log_head.SeqNo is of type Text, not Integer\nInterval_Event.RelNo is of type VarChar(10), not Integer" << true << 30221;
        QTest::newRow("one key column of another type")
            << "key" << "QM7T.mdb" << "Log_head.SeqNo is of type Text, not Integer" << true << 30221;
        QTest::newRow("read-only folder") << "read-only" << "QM7T.mdb" << "read-only" << true << 30410;
        // a lock that no program holds names no one: only the folder is said, the logs stay readable
        QTest::newRow("read-only folder, a lock file left behind")
            << "stale lock" << "QM7T.mdb" << "read-only" << true << 30410;
        // no file to judge: what stands in its place is said, never damage nor a read-only file
        QTest::newRow("a folder in its place") << "folder" << "QM7T.mdb" << "Is a directory" << false << 30874;
        QTest::newRow("a folder in the lock file's place") << "lock" << "QM7T.LCK" << "Is a directory" << true << 30873;
    }
    void anUnusableDatabaseIsSaidAtStart()
    {
        QFETCH(QString, damage);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        QFETCH(bool, used);
        QFETCH(int, advice);
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("QM7T.mdb"));
        if (damage == "half" || damage == "short") {
            {
                Start first(program.path());
                QVERIFY(first.loaded);
                first.window->closeWithoutQuestion();
            }
            QFile::remove(program.filePath(QStringLiteral("QM7T.LCK")));
            QFile file(path);
            QVERIFY(file.size() > 8 * 4096);
            QVERIFY(file.resize(damage == "half" ? file.size() / 2 / 4096 * 4096 : file.size() - 100));
        } else if (damage == "inside") {
            {
                Start first(program.path());
                QVERIFY(first.loaded);
                first.window->closeWithoutQuestion();
            }
            QFile::remove(program.filePath(QStringLiteral("QM7T.LCK")));
            // rows enough that Log_head's first page leads to others; then 4 KB over that page
            const QSqlDatabase db = Database::connection(path);
            for (int i = 0; i < 300; ++i)
                QVERIFY(DbExec(db, QStringLiteral("INSERT INTO Log_head (SerialNo, Names) VALUES (?, 'a log')"), {i}));
            const QVariantList root = column(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Log_head'"));
            QCOMPARE(root.size(), 1);
            Database::closeAll();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.size() > 8 * 4096);
            QVERIFY(file.seek((root.first().toLongLong() - 1) * 4096));
            QCOMPARE(file.write(QByteArray(4096, 'x')), 4096);
        } else if (damage == "tables") {
            QVERIFY(DbExec(Database::connection(path), "CREATE TABLE Log_head (SeqNo Integer, Model VarChar(20))"));
            Database::closeAll();
        } else if (damage == "columns" || damage == "read-only" || damage == "stale lock"
                   || damage.startsWith(QLatin1String("key"))) {
            {
                Start first(program.path());
                QVERIFY(first.loaded);
                first.window->closeWithoutQuestion();
            }
            if (damage == "columns") {
                // a row of an earlier version, whose flags the upgrade fills
                QVERIFY(DbExec(Database::connection(path), "INSERT INTO Log_head (SeqNo, Types, Model) VALUES (1, 5, 'QM-7T')"));
                QVERIFY(DbExec(Database::connection(path), "DROP TABLE Alarm_Event"));
                QVERIFY(DbExec(Database::connection(path), "CREATE TABLE Alarm_Event (SeqNo Integer, RelNo Integer)"));
                Database::closeAll();
            } else if (damage.startsWith(QLatin1String("key"))) {
                // every column there, one or two keys declared with a type that keeps text
                const std::tuple<const char *, const char *, const char *> keys[] = {
                    {"Log_head", "SeqNo Integer CONSTRAINT SeqNoKey PRIMARY KEY", "SeqNo Text"},
                    {"Interval_Event", "RelNo Integer", "RelNo VarChar(10)"}};
                for (const auto &[table, key, type] : std::span(keys).first(damage == "keys" ? 2 : 1)) {
                    const QString statement = DatabaseSchemaStatements()
                                                  .filter(QStringLiteral("Create Table %1 (").arg(table))
                                                  .value(0)
                                                  .replace(QLatin1String(key), QLatin1String(type));
                    QVERIFY(statement.contains(QLatin1String(type)));
                    QVERIFY(DbExec(Database::connection(path), QStringLiteral("DROP TABLE %1").arg(table)));
                    QVERIFY(DbExec(Database::connection(path), statement));
                }
                Database::closeAll();
            } else {
                if (damage == "stale lock") {
                    QFile lock(program.filePath(QStringLiteral("QM7T.LCK")));
                    QVERIFY(lock.open(QIODevice::WriteOnly) && lock.write("OLDPC\r\nalice\r\n") > 0);
                }
                readOnly.reset(new ReadOnlyFolder(program.path()));
                QVERIFY(readOnly->isValid());
            }
        } else if (damage == "folder" || damage == "lock") {
            QVERIFY(QDir(program.path()).mkdir(named));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (damage == "garbage")
                file.write(QByteArray("Serial;Date;Value\r\n").repeated(400));
            if (damage == "jet")
                file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4076, '\x11'));
        }
        const QByteArray before = readAll(path);
        Dialogs::clearShown();
        Start s(program.path());
        QVERIFY(s.loaded);
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        const QString text = shown.first().text;
        QVERIFY2(text.contains(program.filePath(named)), qPrintable(text));
        // a list of what is missing goes to the details, the box says how many
        const bool keys = damage.startsWith(QLatin1String("key"));
        const bool listed = damage == "tables" || damage == "columns" || keys;
        QVERIFY2((listed ? shown.first().details : text).contains(reason, Qt::CaseInsensitive), qPrintable(text));
        if (listed) {
            const int count = int(shown.first().details.count(u'\n')) + 1;
            const QString many = keys ? QStringLiteral("%1 key columns have the wrong type; the details list them.")
                                      : QStringLiteral("%1 tables or columns are missing; the details list them.");
            const QString one = keys ? QStringLiteral("1 key column has the wrong type; the details list it.")
                                     : QStringLiteral("1 table or column is missing; the details list it.");
            QVERIFY2(text.contains(count == 1 ? one : many.arg(count)), qPrintable(text));
        }
        // what is wrong in the user's words, never the engine's; what to do: moving the file aside
        // where that helps, else what the user can mend
        // the downloads' refusal says the same, whole on one line
        const QString refusal = s.window->StoreRefusal;
        QVERIFY2(refusal.startsWith(text.section(u'\n', 0, 0) + u' ' + program.filePath(named)), qPrintable(refusal));
        QVERIFY(!refusal.contains(u'\n'));
        // the file named once, in the box as on the line
        QVERIFY2(refusal.count(program.filePath(named)) == 1, qPrintable(refusal));
        QVERIFY2(text.count(program.filePath(named)) == 1, qPrintable(text));
        if (!listed)
            QVERIFY2(refusal.contains(reason, Qt::CaseInsensitive), qPrintable(refusal));
        QVERIFY2(!text.contains(QLatin1String("Unable to fetch row")), qPrintable(text));
        QVERIFY2(text.endsWith(GetResText(advice)), qPrintable(text));
        QCOMPARE(gDatabasePath.isEmpty(), !used);
        // a file the start refuses keeps nothing of the upgrade either
        if (!used || damage == "read-only" || damage == "stale lock" || listed)
            QVERIFY(readAll(path) == before);
        s.window->closeWithoutQuestion();
        readOnly.reset();
    }

    // Several PCs may share the data folder on a network drive: a rollback journal with full sync, never
    // shared memory, also for a file an earlier version left in WAL mode, whose rows stay.
    void theDatabaseKeepsARollbackJournal()
    {
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("QM7T.mdb"));
        {
            Start first(program.path());
            QVERIFY(first.loaded);
            first.window->closeWithoutQuestion();
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA journal_mode=WAL") && q.next() && q.value(0).toString() == "wal");
            QVERIFY(q.exec("INSERT INTO cLatestHist (SeqNo, SerialNo) VALUES (1, 'SN1')"));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
        QFile::remove(program.filePath(QStringLiteral("QM7T.LCK")));

        Start s(program.path());
        QVERIFY(s.loaded);
        QCOMPARE(column(path, "PRAGMA journal_mode"), QVariantList{QStringLiteral("delete")});
        QCOMPARE(column(path, "PRAGMA synchronous"), QVariantList{2});
        QCOMPARE(column(path, "SELECT SerialNo FROM cLatestHist"), QVariantList{QStringLiteral("SN1")});
        {
            QSqlDatabase db = Database::connection(path);
            DbTransaction tx(db);
            QVERIFY(DbExec(db, "INSERT INTO cLatestHist (SeqNo, SerialNo) VALUES (2, 'SN2')"));
            QVERIFY(QFile::exists(path + "-journal"));
            QVERIFY(tx.commit());
        }
        QCOMPARE(QDir(program.path()).entryList({"QM7T.mdb-*"}, QDir::Files | QDir::Hidden), QStringList());
        s.window->closeWithoutQuestion();
    }

    void olderDatabaseIsUpgradedWithoutLoss()
    {
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("QM7T.mdb"));
        // A row of Log_head without its flags; the latest lists without the columns of channels 5 and
        // 6, the bump list upgraded in part; the identity table without the certificate table.
        QHash<QString, QStringList> lacked;
        for (const char *column : {"Gas{n}AutoCalisLo YesNo", "Gas{n}BeforeLoFlag YesNo", "Gas{n}AfterLoFlag YesNo",
                                   "Gas{n}Point_l Integer", "Gas{n}Unit_l Varchar(5)"})
            lacked[QStringLiteral("cLatestHist")] << perChannel(QLatin1String(column), 5, 6);
        for (const char *column : {"Gas{n}ConcentrationLoFlag YesNo", "Gas{n}Point_l Integer", "Gas{n}Unit_l Varchar(5)"})
            lacked[QStringLiteral("cLatestBumpHist")] << perChannel(QLatin1String(column), 5, 6);
        lacked[QStringLiteral("cLatestBumpHist")] << QStringLiteral("Gas5ResultLoFlag YesNo");
        QVERIFY(makeEarlierFile(path, lacked, {QStringLiteral("T_CERTIFICATE")}));
        {
            const QSqlDatabase db = Database::connection(path);
            for (const char *sql : {"INSERT INTO Log_head (SeqNo, Types, Model) VALUES (2, 5, 'QM-7T')",
                                    "INSERT INTO cLatestHist (SeqNo, SerialNo, Gas1Ratio) VALUES (1, 'SN1', 2)",
                                    "INSERT INTO cLatestBumpHist (SeqNo, SerialNo, Gas6ResultLoFlag) VALUES (1, 'SN1', 1)",
                                    "INSERT INTO M_RIGHTUSE VALUES ('0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0', 'CERTIFICATE')"})
                QVERIFY2(DbExec(db, QString::fromLatin1(sql)), sql);
            QVERIFY(DbExec(db, QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model, Gas1LoFlag, Gas2LoFlag,"
                                              " Gas3LoFlag, Gas4LoFlag, Gas5LoFlag, Gas6LoFlag)"
                                              " VALUES (1, 1, 'QM-7T', 1, 1, 1, 1, 1, 1)")));
        }
        Database::closeAll();
        Start s(program.path());
        QVERIFY(s.loaded);
        QCOMPARE(gDatabasePath, path);
        QCOMPARE(column(path, QStringLiteral("SELECT SeqNo FROM Log_head ORDER BY SeqNo")), (QVariantList{1, 2}));
        // a stored flag stays, a missing one becomes 0
        QCOMPARE(column(path, QStringLiteral("SELECT Gas6LoFlag FROM Log_head ORDER BY SeqNo")), (QVariantList{1, 0}));
        QCOMPARE(column(path, QStringLiteral("SELECT Gas3LoFlag FROM Log_head ORDER BY SeqNo")), (QVariantList{1, 0}));
        const QStringList head = columns(path, QStringLiteral("Log_head"));
        for (int n = 1; n <= 6; ++n)
            QVERIFY(head.contains(QStringLiteral("Gas%1UpperLimit").arg(n)));
        QVERIFY(column(path, QStringLiteral("SELECT Gas1UpperLimit FROM Log_head")).first().isNull());
        const QStringList latest = columns(path, QStringLiteral("cLatestHist"));
        QCOMPARE(latest.mid(latest.size() - 10),
                 (QStringList{"Gas5AutoCalisLo", "Gas5BeforeLoFlag", "Gas5AfterLoFlag", "Gas5Point_l", "Gas5Unit_l",
                              "Gas6AutoCalisLo", "Gas6BeforeLoFlag", "Gas6AfterLoFlag", "Gas6Point_l", "Gas6Unit_l"}));
        QCOMPARE(column(path, QStringLiteral("SELECT Gas6Unit_l FROM cLatestHist")), QVariantList{QString()});
        QCOMPARE(column(path, QStringLiteral("SELECT Gas5BeforeLoFlag FROM cLatestHist")), QVariantList{0});
        QCOMPARE(column(path, QStringLiteral("SELECT Gas1Ratio FROM cLatestHist")), QVariantList{2});
        QVERIFY(columns(path, QStringLiteral("cLatestBumpHist")).contains(QStringLiteral("Gas5ConcentrationLoFlag")));
        QCOMPARE(column(path, QStringLiteral("SELECT SerialNo FROM cLatestBumpHist")), QVariantList{QStringLiteral("SN1")});
        // a stored flag stays, a new one starts at 0
        QCOMPARE(column(path, QStringLiteral("SELECT Gas6ResultLoFlag FROM cLatestBumpHist")), QVariantList{1});
        QCOMPARE(column(path, QStringLiteral("SELECT Gas5ResultLoFlag FROM cLatestBumpHist")), QVariantList{0});
        QVERIFY(columns(path, QStringLiteral("T_CERTIFICATE")).contains(QStringLiteral("EXECUTOR")));
        QCOMPARE(gDatabaseGuid, QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        s.window->closeWithoutQuestion();
    }

    void saidInTheUsersLanguage_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<int>("hold");
        using Holder = TestSupport::DatabaseHolder;
        QTest::newRow("English, reads shut out") << false << int(Holder::Exclusive);
        QTest::newRow("English, a writer") << false << int(Holder::Immediate);
        QTest::newRow("Japanese, reads shut out") << true << int(Holder::Exclusive);
        QTest::newRow("Japanese, a writer") << true << int(Holder::Immediate);
        QTest::newRow("English, a reader") << false << int(Holder::Reader);
        QTest::newRow("Japanese, a reader") << true << int(Holder::Reader);
    }
    // A database that another program holds at start is healthy: it is said to be in use, with what
    // to do, and never called damaged nor to be moved aside; the file stays as it was. A writer that
    // leaves it readable holds it as much: nothing can be stored; so does a reader, which leaves no
    // commit through (how long it waits is bench_heldstart's). A data folder given with -D:
    // that cannot be made says what to do. Both in the interface language.
    void saidInTheUsersLanguage()
    {
        QFETCH(bool, japanese);
        QFETCH(int, hold);
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("QM7T.mdb"));
        {
            Start first(program.path());
            QVERIFY(first.loaded);
            first.window->closeWithoutQuestion();
        }
        const QByteArray before = readAll(path);
        const TestSupport::InterfaceLanguage language(japanese);
        QStringList texts;
        {
            const TestSupport::DatabaseHolder other(path, TestSupport::DatabaseHolder::Hold(hold));
            QVERIFY(other.held());
            Dialogs::clearShown();
            Start s(program.path());
            QVERIFY(s.loaded);
            QCOMPARE(s.window->StoreRefusal, GetResText(30406) + u' ' + QDir::toNativeSeparators(path));
            s.window->closeWithoutQuestion();
            for (const Dialogs::Shown &shown : Dialogs::shown())
                texts << shown.text;
        }
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first(), GetResText(30406) + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                                    + QStringLiteral("\n\n") + GetResText(30407));
        QCOMPARE(readAll(path), before);

        Dialogs::clearShown();
        const QString missing = program.filePath(QStringLiteral("gone/data"));
        {
            Start s(program.path(), missing);
            QVERIFY(s.loaded);
            s.window->closeWithoutQuestion();
        }
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, GetResText(30224) + QStringLiteral("\n") + QDir::toNativeSeparators(missing)
                                                    + QStringLiteral("\n\n") + GetResText(30203)
                                                    + QStringLiteral("\n\n") + GetResText(30408));
    }

    void secondProgramIsTurnedAway()
    {
        QTemporaryDir program;
        Start holder(program.path());
        QVERIFY(holder.loaded);
        const QString lock = program.filePath(QStringLiteral("QM7T.LCK"));
        const QByteArray held = readAll(lock);
        QCOMPARE(held, QByteArray("HOSTX\r\nUSERY\r\n"));

        qputenv("COMPUTERNAME", "OTHERPC");
        qputenv("USERNAME", "OTHERUSER");
        Dialogs::clearShown();
        {
            ResetGlobals();
            QDir::setCurrent(program.path());
            frmMain second;
            QVERIFY(!second.Form_Load());
        }
        qputenv("COMPUTERNAME", "HOSTX");
        qputenv("USERNAME", "USERY");
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("A data base is being used for USERY on HOSTX."));
        QCOMPARE(shown.first().style, int(Dialogs::OkOnly));
        QCOMPARE(readAll(lock), held);
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("QM7T.ini"))));
        holder.window->closeWithoutQuestion();
    }

    // The messages of a start come before the main window shows: they stand in the middle of the
    // screen, as every later box stands in the middle of its window.
    void startMessagesStandInTheScreenMiddle_data()
    {
        QTest::addColumn<bool>("lockHeld");
        QTest::newRow("Access file") << false;
        QTest::newRow("lock held by another PC") << true;
    }
    void startMessagesStandInTheScreenMiddle()
    {
        QFETCH(bool, lockHeld);
        QTemporaryDir program;
        std::unique_ptr<Start> holder;
        if (lockHeld) {
            holder = std::make_unique<Start>(program.path());
            QVERIFY(holder->loaded);
            qputenv("COMPUTERNAME", "OTHERPC");
        } else {
            QFile file(program.filePath(QStringLiteral("QM7T.mdb")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4076, '\x11'));
        }
        Dialogs::setScripted(false);
        QRect box;
        QRect screen;
        QTimer::singleShot(0, this, [&] {
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            box = shown->frameGeometry();
            screen = shown->screen()->availableGeometry();
            shown->buttons().first()->click();
        });
        {
            Start second(program.path());
            QCOMPARE(second.loaded, !lockHeld);
            if (second.window && second.loaded)
                second.window->closeWithoutQuestion();
        }
        Dialogs::setScripted(true);
        qputenv("COMPUTERNAME", "HOSTX");
        if (holder)
            holder->window->closeWithoutQuestion();
        QVERIFY(!box.isEmpty());
        const QPoint off = box.center() - screen.center();
        QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                .arg(screen.width()).arg(screen.height())));
    }

    void closingAsksEnd()
    {
        QTemporaryDir program;
        Start s(program.path());
        QVERIFY(s.loaded);
        frmMain &w = *s.window;
        w.show();
        const QString lock = program.filePath(QStringLiteral("QM7T.LCK"));
        const QString ini = program.filePath(QStringLiteral("QM7T.ini"));

        // No changes nothing, the timer goes on
        Dialogs::queueAnswer(Dialogs::No);
        QVERIFY(!w.close());
        QCOMPARE(Dialogs::shown().last().text, QStringLiteral("End ?"));
        QCOMPARE(Dialogs::shown().last().style, int(Dialogs::YesNo) + int(Dialogs::Question));
        QVERIFY(w.isVisible() && w.tmrInter->isActive());
        QVERIFY(QFile::exists(lock));
        QVERIFY(!QFile::exists(ini));

        // while an instrument operation runs the exit button is locked: no question, no close
        w.cmdInst[5]->setEnabled(false);
        Dialogs::clearShown();
        QVERIFY(!w.close());
        QVERIFY(Dialogs::shown().isEmpty());
        w.cmdInst[5]->setEnabled(true);

        Dialogs::queueAnswer(Dialogs::Yes);
        w.cmdInst[5]->click();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.tmrInter->isActive());
        QVERIFY(!QFile::exists(lock));
        QVERIFY(QFile::exists(ini));
        QVERIFY(readAll(ini).contains("Execute Count"));
    }

    // A database another program wrote: without the SensorHistory table (whose rows come from
    // outside) it is used as it is, never called damaged; logs stored without a model or a kind, which
    // the browser cannot list, are counted once at start, in the interface language.
    void anotherProgramsDatabaseOpensAsItIs_data()
    {
        QTest::addColumn<int>("unlisted");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("no SensorHistory table") << 0 << false;
        QTest::newRow("one log without a model") << 1 << false;
        QTest::newRow("three logs without a model or a kind, Japanese") << 3 << true;
    }
    void anotherProgramsDatabaseOpensAsItIs()
    {
        QFETCH(int, unlisted);
        QFETCH(bool, japanese);
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("QM7T.mdb"));
        {
            Start first(program.path());
            QVERIFY(first.loaded);
            first.window->closeWithoutQuestion();
        }
        const QSqlDatabase db = Database::connection(path);
        QVERIFY(DbExec(db, "Drop Table SensorHistory"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(DbExec(db, "Insert Into Log_head (Model, Types, SerialNo) Values (?, ?, 'SN1')",
                           {i < unlisted && i != 1 ? QVariant() : QVariant("QM-7T"),
                            i < unlisted && i == 1 ? QVariant() : QVariant(5 + i)}));
        Database::closeAll();
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        Dialogs::clearShown();
        Start s(program.path());
        SetResLanguage(ResLanguage::English);
        QVERIFY(s.loaded);
        QCOMPARE(gDatabasePath, path);
        QVERIFY(s.window->StoreRefusal.isEmpty());
        QStringList said;
        for (const Dialogs::Shown &shown : Dialogs::shown())
            said << shown.text;
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const QStringList expected = unlisted ? QStringList{GetCountResText(unlisted, 30938, 30937, {unlisted})}
                                              : QStringList{};
        SetResLanguage(ResLanguage::English);
        QCOMPARE(said, expected);
        s.window->closeWithoutQuestion();
    }

    void settingsReachTheControls()
    {
        QTemporaryDir program;
        Start s(program.path(), {}, [] {
            gAutoLoad = false;
            gAutoRemoveData = true;
            gMainWindowSettings.DataSelect = {false, true, false};
            gMainWindowSettings.Width = 12000;
            gMainWindowSettings.Height = 10500;
            gFactoryRecordSuffix = QStringLiteral("_A");
        });
        QVERIFY(s.loaded);
        frmMain &w = *s.window;
        // with automatic download off the dependent boxes are disabled but keep their state
        QVERIFY(!w.chkAutoLoad[0]->isChecked());
        QVERIFY(w.chkAutoLoad[1]->isChecked() && !w.chkAutoLoad[1]->isEnabled());
        QVERIFY(!w.chkAutoLoad[2]->isEnabled());
        QVERIFY(w.AutoBoxesReady);
        QVERIFY(w.chkLog[1]->isChecked() && !w.chkLog[0]->isChecked());
        QVERIFY(qAbs(Twips::fromPixelsY(w.frameGeometry().height()) - 10500) <= 5 * Twips::perPixelY());
        QCOMPARE(w.txtSuffix->text(), QStringLiteral("_A"));
        QVERIFY(w.fraOption[2]->isHidden() && !w.fraOption[1]->isHidden());
        QVERIFY(!w.lblOption[5]->property("Tag").toString().isEmpty());
        QCOMPARE(gTrendSearchBefore, qint16(-30));
        QCOMPARE(gCommRetry, qint16(3));
        w.closeWithoutQuestion();
        // the window's size and the grouping go back into the settings
        QVERIFY(gMainWindowSettings.DataSelect[1]);
        QVERIFY(qAbs(gMainWindowSettings.Height - 10500) <= 5 * Twips::perPixelY());
    }

    void lockIsReleasedWhenSettingsCannotBeWritten()
    {
        QTemporaryDir program;
        Start s(program.path());
        QVERIFY(s.loaded);
        // a folder where the settings file should be: writing it fails
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("QM7T.ini")));
        Dialogs::queueAnswer(Dialogs::Yes);
        QVERIFY(s.window->close());
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("QM7T.LCK"))));
        QVERIFY(QFileInfo(program.filePath(QStringLiteral("QM7T.ini"))).isDir());
        // and the user is told why
        QCOMPARE(Dialogs::shown().last().text,
                 GetResText(30200) + QStringLiteral("\n") + program.filePath(QStringLiteral("QM7T.ini: Is a directory")));
    }

    void terminationClosesWithoutQuestion()
    {
        QTemporaryDir program;
        Start s(program.path());
        QVERIFY(s.loaded);
        frmMain &w = *s.window;
        w.show();
        w.cmdInst[5]->setEnabled(false);  // a download runs: the close waits for its end
        Dialogs::clearShown();
        QSignalSpy requested(TerminationSignals::instance(), &TerminationSignals::requested);
        ::raise(SIGTERM);
        QVERIFY(requested.wait(600000));  // the window has taken the request
        QCoreApplication::processEvents();
        QVERIFY(w.isVisible());
        w.cmdInst[5]->setEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return !w.isVisible(); }, 600000));
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("QM7T.LCK"))));
        QVERIFY(QFile::exists(program.filePath(QStringLiteral("QM7T.ini"))));
    }
};

QTEST_MAIN(TestMainDatabase)
#include "tst_maindatabase.moc"
