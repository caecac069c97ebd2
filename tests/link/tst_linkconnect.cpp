// The link against the simulator: connect poll, transactions, resends, time-outs, cancel, link loss,
// multi-block replies and the serial log.
#include "core/Globals.h"
#include "link/uclQmif.h"
#include "support/InstrumentWait.h"
#include "support/SimulatedLink.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

class tst_linkconnect : public QObject {
    Q_OBJECT
private slots:
    void connectFrameAndSerialLog();
    void silentInstrumentGetsRetryPolls();
    void unansweredCommandIsResentThenFails();
    void faultyRepliesAreRetried_data();
    void faultyRepliesAreRetried();
    void cancelEndsTheWaitAtOnce();
    void noInstrumentFailsAtOnce();
    void multiBlockReplyIsAcknowledged();
    void lostInstrumentRaisesLinkLost();
    void serialLogFailureReportedOnce();
};

static const QString kConnectFrame = QStringLiteral("[STX]0001RC,R,[ETX]FB[EOT]");

// What the simulator received but the connect polls (a busy machine may have sent more than one).
static QStringList commandsReceived(const SimulatedLink &s)
{
    QStringList out = s.received();
    out.removeAll(kConnectFrame);
    return out;
}

void tst_linkconnect::connectFrameAndSerialLog()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--record"), s.file(QStringLiteral("received.txt"))}));
    QVERIFY(s.link().Connected());
    QCOMPARE(s.link().ModelName().toString(), QStringLiteral("QM-7T"));
    QCOMPARE(s.received().value(0), kConnectFrame);
    const QStringList lines = s.serialLog().split(QStringLiteral("\r\n"));
    QVERIFY(lines.size() >= 3);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d ---StartUp Connect Sequence Started---$")).match(lines[0]).hasMatch());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  > \\[STX\\]0001RC,R,\\[ETX\\]FB\\[EOT\\]$")).match(lines[1]).hasMatch(),
             qPrintable(lines[1]));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  < \\[STX\\]0001RC,R,QM-7T\\[ETX\\]..\\[EOT\\]$")).match(lines[2]).hasMatch(),
             qPrintable(lines[2]));
    QVERIFY(s.serialLog().contains(QStringLiteral("---StartUp Connect Sequence Finished---")));
}

// Retry 3: three connect commands 1.2 s apart, then one AlarmMessage and no more polling.
void tst_linkconnect::silentInstrumentGetsRetryPolls()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--record"), s.file(QStringLiteral("received.txt")), QStringLiteral("--silent-after"),
                     QStringLiteral("0")},
                    false));
    QSignalSpy ticks(TestSupport::linkTicks(s.link()), &QTimer::timeout);
    QSignalSpy alarm(&s.link(), &uclQmif::AlarmMessage);
    QVERIFY(alarm.wait(600000));
    // each poll waits for its answer 11 ticks: no sooner
    QVERIFY2(ticks.count() >= 3 * 11, qPrintable(QString::number(ticks.count())));
    QVERIFY(TestSupport::waitForTicks(s.link(), 2 * 12));  // two polls' time: no more polling
    QCOMPARE(alarm.count(), 1);
    QCOMPARE(alarm.at(0).at(0).toString(), QStringLiteral("QM-7T No Response. Check Port,Cable And Power.\r\n"));
    QCOMPARE(s.received(), QStringList({kConnectFrame, kConnectFrame, kConnectFrame}));
    QCOMPARE(s.link().LinkMode(), qint32(uclQmif::ModeNotConnected));
    QCOMPARE(s.serialLog().count(QStringLiteral("---StartUp Connect Sequence Started---")), 4);
}

// Retry 3: sent once, resent three times, each after the time-out plus one tick, then failure.
void tst_linkconnect::unansweredCommandIsResentThenFails()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--record"), s.file(QStringLiteral("received.txt"))}, true, 3, 3));
    s.simulator().silence();  // in force before the command reaches it
    QSignalSpy ticks(TestSupport::linkTicks(s.link()), &QTimer::timeout);
    QVERIFY(!s.link().Transact("EF,R,0000", uclQmif::StWaitRead));
    QCOMPARE(s.link().Status(), qint32(uclQmif::StFailed));
    // never earlier than 4 x (3 + 1) ticks
    QVERIFY2(ticks.count() >= 4 * (3 + 1), qPrintable(QString::number(ticks.count())));
    const QString ef = QStringLiteral("[STX]0001EF,R,0000[ETX]45[EOT]");
    QCOMPARE(commandsReceived(s), QStringList({ef, ef, ef, ef}));
    QVERIFY(!gLinkReplySeen);
}

void tst_linkconnect::faultyRepliesAreRetried_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("corrupted checksums") << QStringList{QStringLiteral("--corrupt-rate"), QStringLiteral("0.3"), QStringLiteral("--seed"), QStringLiteral("7")};
    QTest::newRow("split in pieces of 3") << QStringList{QStringLiteral("--split"), QStringLiteral("3")};
    QTest::newRow("late replies") << QStringList{QStringLiteral("--late-ms"), QStringLiteral("150")};
}

// The whole EF walk (256 transactions) comes through bad checksums, pieces and late replies.
void tst_linkconnect::faultyRepliesAreRetried()
{
    QFETCH(QStringList, args);
    SimulatedLink s;
    QVERIFY(s.start(args, true, 5, 5));
    int ok = 0;
    for (int b = 0; b < 16; ++b)
        ok += s.link().Transact("EF,R," + QByteArray::number(b, 16).rightJustified(4, '0'), uclQmif::StWaitRead);
    QCOMPARE(ok, 16);
    if (args.first() == QLatin1String("--corrupt-rate"))
        QVERIFY(s.serialLog().contains(QStringLiteral("<<< Check SUM error >>>")));
}

// Cancel ends the wait before any reply or time-out, and the cancelled command is not resent later.
void tst_linkconnect::cancelEndsTheWaitAtOnce()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--record"), s.file(QStringLiteral("received.txt"))}, true, 3, 5));
    s.simulator().silence();
    // pressed once the command is out, while its answer is awaited
    QObject::connect(&s.link(), &uclQmif::StsTransmit, &s.link(), [&] {
        QTimer::singleShot(0, &s.link(), [&] {
            if (s.link().LastFrame().contains("EF,R,0000"))
                s.link().setCancel(true);
        });
    });
    QVERIFY(!s.link().Transact("EF,R,0000", uclQmif::StWaitRead));
    QCOMPARE(s.link().Status(), qint32(uclQmif::StCancelled));
    QVERIFY(!s.serialLog().contains(QStringLiteral("= timeout =")));  // ended before its time-out
    QVERIFY(TestSupport::waitForTicks(s.link(), 4 * (5 + 1)));  // the time of three resends
    QCOMPARE(commandsReceived(s), QStringList{QStringLiteral("[STX]0001EF,R,0000[ETX]45[EOT]")});  // once, never again
}

void tst_linkconnect::noInstrumentFailsAtOnce()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--silent-after"), QStringLiteral("0")}, false));
    QVERIFY(!s.link().Connected());
    QVERIFY(!s.link().Transact("EF,R,0000", uclQmif::StWaitRead));
    QVERIFY(!s.link().GetBinDump(s.file(QStringLiteral("QM7T.DAT")), 0, 3));
    QVERIFY(!s.serialLog().contains(QStringLiteral("= timeout =")));  // no time-out waited for
    QCOMPARE(s.link().Status(), qint32(uclQmif::StIdleAfterFailure));
}

// Every block but the last is acknowledged with the command part and ACK.
void tst_linkconnect::multiBlockReplyIsAcknowledged()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--record"), s.file(QStringLiteral("received.txt")), QStringLiteral("--ef-frames"),
                     QStringLiteral("4")}));
    QVERIFY(s.link().Transact("EF,R,0001", uclQmif::StWaitRead));
    const QString ack = QStringLiteral("[STX]0001EF,R,[ACK][ETX]FF[ETB]");
    QCOMPARE(commandsReceived(s), QStringList({QStringLiteral("[STX]0001EF,R,0001[ETX]44[EOT]"), ack, ack, ack}));
}

// The instrument goes away while a command waits: the wait ends at once, as a failure.
void tst_linkconnect::lostInstrumentRaisesLinkLost()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--unplug-at"), QStringLiteral("EF,R")}, true, 3, 100));
    QSignalSpy lost(&s.link(), &uclQmif::LinkLost);
    QVERIFY(!s.link().Transact("EF,R,0000", uclQmif::StWaitRead));
    QVERIFY(!s.serialLog().contains(QStringLiteral("= timeout =")));  // at once, not after its time-out
    QCOMPARE(lost.count(), 1);
    QCOMPARE(s.link().Status(), qint32(uclQmif::StFailed));
    QVERIFY(!s.link().Connected());
    QVERIFY(!s.link().PortOpen());
}

void tst_linkconnect::serialLogFailureReportedOnce()
{
    SimulatedLink s;
    QVERIFY(s.start());
    gStartFolder = s.file(QStringLiteral("missing/folder"));
    QSignalSpy failed(&s.link(), &uclQmif::SerialLogFailed);
    QVERIFY(s.link().Transact("EF,R,0000", uclQmif::StWaitRead));
    QVERIFY(s.link().Transact("EF,R,0001", uclQmif::StWaitRead));
    QCOMPARE(failed.count(), 1);
    gStartFolder = s.folder();
}

QTEST_GUILESS_MAIN(tst_linkconnect)
#include "tst_linkconnect.moc"
