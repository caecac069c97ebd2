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
#include <QtTest>

#include "core/ResourceStrings.h"
#include "support/AutoRun.h"
#include "support/StoredLogs.h"
#include "support/WorkProgress.h"

namespace {
const QString kStoreOnly = QStringLiteral("True\tFalse\tTrue");
const QString kStoreAndClear = QStringLiteral("True\tTrue\tTrue");

// Runs the program until its automatic run has ended (it ends itself only after a run that went
// well); the serial log then holds this run alone.
bool runOnce(AutoRun &run)
{
    QFile::remove(run.file(QStringLiteral("SerialLog.log")));
    run.startProgram();
    if (!run.program.waitForStarted(5000))
        return false;
    const auto ended = [&run] { return run.serialLog().contains(QLatin1String("---Automatic Mode ")); };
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

    // A refused alarm-event block fails its step with a line that names it; every other log is
    // stored, and the instrument keeps its data.
    void aRefusedAlarmEventBlockKeepsTheInstrumentsData()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-events-refused-block")));
        QVERIFY2(runOnce(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY(log.contains(QLatin1String("---Alarm Events Download Failed---")));
        QVERIFY2(log.contains(QLatin1String("Alarm Events block at 328192 is refused: its events are not stored")),
                 qPrintable(log));
        QVERIFY(!log.contains(QLatin1String("---Alarm Events Download Finished---")));
        QVERIFY(log.contains(QLatin1String("---Automatic Mode Failed Finished---")));
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
    }

    // An alarm trend whose record number names another block is stored with that block's samples and
    // said; nothing is lost, so the instrument is cleared.
    void anAlarmTrendNamingAnotherBlockIsSaid()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-alarm-other-block")));
        QVERIFY2(runOnce(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        const QString said = GetResText(30353, {QStringLiteral("al02120000_SN0042"), 1, 2});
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
