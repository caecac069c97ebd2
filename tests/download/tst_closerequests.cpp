// A close request (a log-off, Ctrl+C) while the program talks to the instrument: the operation that
// runs is cancelled however slowly the instrument answers, a store that runs is finished whole,
// nothing of the automatic sequence after it is done, and the program ends in order.
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>

#include "support/AutoRun.h"
#include "support/StoredLogs.h"
#include "support/WorkProgress.h"

namespace {
// What a program that ended in order leaves: exit 0, its settings written, no lock.
void verifyEndedInOrder(AutoRun &run)
{
    QCOMPARE(run.program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.program.exitCode(), 0);
    QVERIFY(!QFile::exists(run.file(QStringLiteral(".qm7t-running.lock"))));
    QVERIFY(!QFile::exists(run.file(QStringLiteral("QM7T.LCK"))));
    QFile settings(run.file(QStringLiteral("QM7T.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // prepare() wrote only the automatic-mode line; the closing writes every setting
    QVERIFY(settings.readAll().contains("Timeout\t"));
}
}  // namespace

class TestCloseRequests : public QObject {
    Q_OBJECT
private slots:
    // Every answer comes just after the time-out: each command of the information read waits out its
    // time-out, its resend and the mark that drains the late answer (about 10 s), so the whole read
    // would take over an hour. The close lets a few frames more go out, never the read.
    void closeRequestWhileEveryAnswerComesLate()
    {
        AutoRun run;
        run.simulatorFaults = {QStringLiteral("--late-ms"), QStringLiteral("3300")};
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tTrue")));
        run.startProgram();
        QVERIFY(run.program.waitForStarted(-1));
        QVERIFY2(run.waitForLogLine("---Instrument Download Start Sequence---"), qPrintable(run.serialLog()));
        const qsizetype sentBefore = run.received().size();
        ::kill(pid_t(run.program.processId()), SIGTERM);
        QVERIFY2(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()), qPrintable(run.serialLog()));
        verifyEndedInOrder(run);
        // the command under way, its resend and the mark of the late answers at most: never the read
        const QString sentAfter = run.received().mid(sentBefore);
        QVERIFY2(sentAfter.count(QLatin1Char('\n')) <= 3, qPrintable(sentAfter));
        QVERIFY2(!sentAfter.contains(QLatin1String(",W,")), qPrintable(sentAfter));
        QVERIFY(run.serialLog().contains(QLatin1String("= Close Request =")));
    }

    // A close request during the memory read (answers a little late, as over a slow adapter, or a block
    // past its time-out) cancels it and stores nothing; one once the store has begun (the largest
    // memory, so that it lands in the store) lets the store finish whole. Either way no data removal
    // and no power-off follow.
    void closeRequestDuringAnAutomaticDownload_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("lineBefore");
        QTest::addColumn<bool>("storedWhole");
        QTest::newRow("memory read") << QStringLiteral("download") << QStringList{"--late-ms", "20"}
                                     << QStringLiteral("--- Dump List Download Started. ---") << false;
        // the first block answered past its time-out, so asked again within the walk
        QTest::newRow("memory read, after a block's time-out")
            << QStringLiteral("download") << QStringList{"--late-block", "0:4500"} << QStringLiteral("= timeout =") << false;
        QTest::newRow("store") << QStringLiteral("memory-full") << QStringList()
                               << QStringLiteral("---Alarm Trend Download Started---") << true;
    }
    void closeRequestDuringAnAutomaticDownload()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, faults);
        QFETCH(QString, lineBefore);
        QFETCH(bool, storedWhole);
        AutoRun run;
        run.simulatorFaults = faults;
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tTrue"), scenario));
        run.startProgram();
        QVERIFY(run.program.waitForStarted(-1));
        const QByteArray line = lineBefore.toLatin1();
        QVERIFY2(run.waitForLogLine(line.constData()), qPrintable(run.serialLog()));
        const qsizetype sentBefore = run.received().size();
        ::kill(pid_t(run.program.processId()), SIGTERM);
        // it used to wait for the rest of the download, the data removal and the power-off
        QVERIFY2(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()), qPrintable(run.serialLog()));
        verifyEndedInOrder(run);

        const QString sentAfter = run.received().mid(sentBefore);
        QVERIFY2(!sentAfter.contains(QLatin1String("XC,W,")), qPrintable(sentAfter));
        QVERIFY2(!sentAfter.contains(QLatin1String("RO,W,")), qPrintable(sentAfter));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        QCOMPARE(TestSupport::integrityCheck(db), QStringLiteral("ok"));
        QCOMPARE(TestSupport::storedLogs(db, run.expected),
                 storedWhole ? TestSupport::storableLogs(run.expected) : TestSupport::nothingStored(run.expected));
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        QVERIFY(!run.serialLog().contains(QLatin1String("---Automatic Mode Camplate Finished---")));
    }
};

QTEST_MAIN(TestCloseRequests)
#include "tst_closerequests.moc"
