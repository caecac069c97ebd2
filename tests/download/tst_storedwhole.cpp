// The instrument's memory is cleared only when what the program stored is there: runs of the whole
// program in automatic mode against the simulator, with the removal of the data chosen, after a
// first run stored the image and something was then damaged, and with images that hold a fault.
// Each case shows what is stored, what the serial log (the on-screen log's twin) says, and whether
// the instrument received the clear command ("XC,W,").
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include "core/ResourceStrings.h"
#include "support/AutoRun.h"
#include "support/InterfaceLanguage.h"
#include "support/StoredLogs.h"
#include "support/WorkProgress.h"

namespace {
const QString kStoreOnly = QStringLiteral("True\tFalse\tTrue");
const QString kStoreAndClear = QStringLiteral("True\tTrue\tTrue");

// Runs the program until its automatic run has ended (it ends itself only after a run that went
// well); the serial log then holds this run alone. The Japanese interface writes the log in code
// page 932.
bool runOnce(AutoRun &run, bool japanese = false)
{
    QFile::remove(run.file(QStringLiteral("SerialLog.log")));
    run.startProgram(japanese ? QStringLiteral("ja_JP.UTF-8") : QString());
    if (!run.program.waitForStarted(5000))
        return false;
    const QString end = [japanese] {
        const TestSupport::InterfaceLanguage language(japanese);
        return GetResText(5511).section(QLatin1Char(' '), 0, 0);  // "---Automatic"
    }();
    const QByteArray marker = japanese ? QByteArray(QStringEncoder("windows-31j").encode(end)) : end.toLatin1();
    const auto ended = [&] {
        QFile log(run.file(QStringLiteral("SerialLog.log")));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains(marker);
    };
    TestSupport::waitWhileWorking([&] { return ended() || run.program.state() == QProcess::NotRunning; },
                                  run.workFiles());
    if (run.program.state() != QProcess::NotRunning) {
        run.program.terminate();
        run.program.waitForFinished(10000);
    }
    return ended();
}

// Spoils the first page of a table's tree: its page type becomes one SQLite does not know.
bool damageTable(const QString &databasePath, const QString &table)
{
    qint64 pageSize = 0, rootPage = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(databasePath);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
            pageSize = q.value(0).toLongLong();
        if (q.prepare(QStringLiteral("Select rootpage From sqlite_master Where name = ?"))) {
            q.addBindValue(table);
            if (q.exec() && q.next())
                rootPage = q.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    QFile file(databasePath);
    return pageSize > 0 && rootPage > 1 && file.open(QIODevice::ReadWrite) && file.seek((rootPage - 1) * pageSize)
           && file.write(QByteArray(1, '\x07')) == 1;
}

// The stored interval trend's value file.
QString intervalTrendFile(const AutoRun &run)
{
    QDirIterator it(run.file(QStringLiteral("Data")), {QStringLiteral("iv*.Dat")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QString text(int id, const QString &argument)
{
    return GetResText(id, {argument}).remove(QStringLiteral("\r\n"));
}
}  // namespace

class TestStoredWhole : public QObject {
    Q_OBJECT
private slots:
    void damageFoundBeforeTheClear_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("a damaged detail page") << QStringLiteral("page") << false;
        QTest::newRow("an emptied trend file") << QStringLiteral("emptied") << true;
        QTest::newRow("a trend file cut by 4 bytes") << QStringLiteral("cut") << true;
    }
    // A first run stores the image without clearing; then the database or a trend file is damaged,
    // as a power cut or a bad disk leaves them. The second run, told to clear, must not take the
    // damage for "stored already": a trend file is stored again from the image, and the instrument
    // is cleared; a damaged database keeps the instrument's data, and the log says why.
    void damageFoundBeforeTheClear()
    {
        QFETCH(QString, damage);
        QFETCH(bool, cleared);
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly));
        QVERIFY2(runOnce(run), qPrintable(run.serialLog()));
        QCOMPARE(run.program.exitCode(), 0);
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        const QJsonObject storable = TestSupport::storableLogs(run.expected);
        QCOMPARE(TestSupport::storedLogs(db, run.expected), storable);
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));

        const QString trend = intervalTrendFile(run);
        QFile file(trend);
        const qint64 whole = file.size();
        QVERIFY(whole > 0);
        if (damage == QLatin1String("page"))
            QVERIFY(damageTable(db, QStringLiteral("Interval_Data")));
        else
            QVERIFY(file.resize(damage == QLatin1String("emptied") ? 0 : whole - 4));

        QVERIFY(run.setMode(kStoreAndClear));
        QVERIFY(run.restartSimulator(QStringLiteral("second.txt")));
        QVERIFY2(runOnce(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QCOMPARE(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")), cleared);
        if (cleared) {
            QCOMPARE(file.size(), whole);
            QVERIFY2(log.contains(QLatin1String("stored again from the instrument's memory")), qPrintable(log));
            QVERIFY(log.contains(QDir::toNativeSeparators(trend)));
            QVERIFY(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")));
            QCOMPARE(TestSupport::storedLogs(db, run.expected), storable);
        } else {
            QVERIFY2(log.contains(text(30350, QString()).section(QLatin1Char('('), 0, 0)), qPrintable(log));
            QVERIFY(log.contains(QLatin1String("--- Data Remove Failed---.")));
            QVERIFY(log.contains(QLatin1String("---Automatic Mode Failed Finished---")));
        }
    }

    void aRefusedAlarmEventBlockKeepsTheInstrumentsData_data()
    {
        TestSupport::addLanguageRows();
    }
    // A refused alarm-event block fails its step with a line that names it, in the interface
    // language; every other log is stored, and the instrument keeps its data.
    void aRefusedAlarmEventBlockKeepsTheInstrumentsData()
    {
        QFETCH(bool, japanese);
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-events-refused-block")));
        QVERIFY2(runOnce(run, japanese), qPrintable(run.serialLog()));
        QFile file(run.file(QStringLiteral("SerialLog.log")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // the Japanese interface writes its log in code page 932
        const QString log = japanese ? QStringDecoder("windows-31j").decode(file.readAll())
                                     : QString::fromLatin1(file.readAll());
        const TestSupport::InterfaceLanguage language(japanese);
        const QString refused = GetResText(30402, {GetResText(5627), 328192});
        const auto line = [](int id) { return GetResText(id).section(QStringLiteral("---. "), 0, 0); };
        const QString failed = line(5575), finished = line(5573), autoFailed = line(5511);
        QVERIFY2(log.contains(refused), qPrintable(log));
        QCOMPARE(log.contains(QLatin1String("is refused")), !japanese);  // no English line in a Japanese log
        QVERIFY2(log.contains(failed), qPrintable(failed));
        QVERIFY(!log.contains(finished));
        QVERIFY(log.contains(autoFailed));
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
    }

    // An alarm trend whose record number names another block is stored with its own block's samples
    // and said; nothing is lost, so the instrument is cleared.
    void anAlarmTrendNamingAnotherBlockIsSaid()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-alarm-other-block")));
        QVERIFY2(runOnce(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        const QString said = GetResText(30353, {QStringLiteral("al02120000_SN0042"), 1, 7});
        QVERIFY2(log.contains(said), qPrintable(log));
        QVERIFY(log.contains(QLatin1String("---Alarm Trend Download Finished---")));
        QVERIFY(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")));
        QVERIFY(run.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
    }
};

QTEST_MAIN(TestStoredWhole)
#include "tst_storedwhole.moc"
