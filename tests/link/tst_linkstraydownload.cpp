// The whole program in automatic mode, told to clear the instrument, against a simulator that loses
// the first request of some memory blocks. The connect poll the link then sends to mark the line
// is answered twice or after it was given up: the extra answer meets the next block's request and
// must never be stored as that block's bytes. A block that keeps getting a reply in its place makes
// the download fail: nothing is stored and the instrument keeps its data.
#include <QJsonArray>
#include <QtTest>

#include "support/AutoRun.h"
#include "support/StoredLogs.h"
#include "support/WorkProgress.h"

namespace {
// The automatic run to its end line; the program ends by itself only after a run that went well.
bool runToItsEnd(AutoRun &run)
{
    run.startProgram();
    if (!run.program.waitForStarted(-1) || !run.waitForLogLine("---Automatic Mode "))
        return false;
    if (!run.serialLog().contains(QLatin1String("---Automatic Mode Camplate Finished---")))
        run.program.terminate();
    TestSupport::waitForEndWhileWorking(run.program, run.workFiles());
    return true;
}

QStringList option(const char *name, const char *value)
{
    return {QLatin1String(name), QLatin1String(value)};
}
}  // namespace

class TestLinkStrayDownload : public QObject {
    Q_OBJECT
private slots:
    void strayAnswersAreNeverStored_data()
    {
        QTest::addColumn<QStringList>("faults");
        // blocks 258, 993 and 1281 (alarm trend, interval ring, alarm events) get the stray
        const QStringList lost = option("--lose-block", "257") + option("--lose-block", "992")
                                 + option("--lose-block", "1280");
        QTest::newRow("mark answered twice") << lost + option("--poll-twice", "1");
        QTest::newRow("mark answered 5 s late") << lost + option("--poll-late", "5000");
    }
    void strayAnswersAreNeverStored()
    {
        QFETCH(QStringList, faults);
        AutoRun run;
        run.simulatorFaults = faults;
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tTrue")));
        QVERIFY2(runToItsEnd(run), qPrintable(run.serialLog()));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(log));
        QVERIFY(run.received().contains(QLatin1String("XC,W,")));
        // Each lost block is asked again. Whether the mark's extra answer then meets the block's
        // request or comes while the link still waits for the mark is the scheduler's choice: never
        // more than one reply in each lost block's place.
        for (const char *block : {"0101", "03E0", "0500"})
            QVERIFY2(run.received().count(QStringLiteral("EP,R,%1[").arg(QLatin1String(block))) >= 2, block);
        QVERIFY2(log.count(QLatin1String("<<< Reply in a block's place: the block is asked again >>>")) <= 3,
                 qPrintable(log));
    }

    void aBlockNeverWholeStoresAndClearsNothing()
    {
        AutoRun run;
        run.simulatorFaults = option("--stray-block", "1281");
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tTrue")));
        QVERIFY2(runToItsEnd(run), qPrintable(run.serialLog()));
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));
        const QJsonObject stored = TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            QVERIFY2(it.value().toArray().isEmpty(), qPrintable(it.key()));
        const QString log = run.serialLog();
        QVERIFY(log.contains(QLatin1String("---Automatic Mode Failed Finished---")));
        QVERIFY2(log.contains(QLatin1String("<<< Replies keep coming in a block's place >>>")), qPrintable(log));
    }
};

QTEST_MAIN(TestLinkStrayDownload)
#include "tst_linkstraydownload.moc"
