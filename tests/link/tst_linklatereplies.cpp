// Answers that come after their time-out, against the simulator with the main window's time-out
// (3 s) and retries (3): a late answer never takes the place of another block's or command's.
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"
#include "LinkImageFixture.h"

#include <QtTest>

class tst_linklatereplies : public QObject {
    Q_OBJECT
private slots:
    void slowBlocksLeaveTheImageWhole();
    void everyReplyLateIsTakenByItsOwnRequest();
    void lostAnswersAreNotWaitedFor();
    void strayAnswersNeverLandInABlock_data();
    void strayAnswersNeverLandInABlock();
};

using namespace LinkImageFixture;

// Blocks 2, 4 and 6 are answered 3.5 s, 4.5 s and 6 s late, each time they are asked for: the
// repeated request of each is answered once more, after the walk has moved on.
void tst_linklatereplies::slowBlocksLeaveTheImageWhole()
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img")), QStringLiteral("--late-block"),
                     QStringLiteral("2:3500"), QStringLiteral("--late-block"), QStringLiteral("4:4500"),
                     QStringLiteral("--late-block"), QStringLiteral("6:6000")}));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY2(s.link().GetBinDump(dat, 0, 7), qPrintable(s.serialLog()));
    QVERIFY(s.serialLog().contains(QStringLiteral("= timeout =")));
    QVERIFY(readFile(dat).left(8 * 256) == image.left(8 * 256));
}

// Every reply comes 3.1 s after its request, just after the time-out has sent the request again:
// the answer to the repeat must complete neither the next command (another code, or the same code
// for another entry) nor the next block.
void tst_linklatereplies::everyReplyLateIsTakenByItsOwnRequest()
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img")), QStringLiteral("--late-ms"),
                     QStringLiteral("3100")}));
    clsInstrument inst;
    QVERIFY(s.link().GetInstPart("IN,R,", &inst));
    QVERIFY(s.link().GetInstPart("XS,R,00", &inst));
    QVERIFY(s.link().GetInstPart("XS,R,01", &inst));
    QCOMPARE(inst.SerialNo(), QStringLiteral("QM7T-SIM-0001"));
    QCOMPARE(inst.StationList(0).trimmed(), QStringLiteral("STATION-A"));
    QCOMPARE(inst.StationList(1).trimmed(), QStringLiteral("STATION-B"));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY(s.link().GetBinDump(dat, 0, 1));
    QVERIFY(readFile(dat).left(2 * 256) == image.left(2 * 256));
}

// One request in twenty gets no answer at all, the connect polls that mark the line's end of the
// owed answers included: after each time-out the walk goes on as soon as the mark's answer is in,
// without waiting out the quiet time of answers that will never come, and the image is whole.
void tst_linklatereplies::lostAnswersAreNotWaitedFor()
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img")), QStringLiteral("--lose-rate"),
                     QStringLiteral("0.05"), QStringLiteral("--seed"), QStringLiteral("7")},
                    true, 3, 10));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY(s.link().GetBinDump(dat, 0, 99));
    QVERIFY(readFile(dat).left(100 * 256) == image.left(100 * 256));
    const QString log = s.serialLog();
    QVERIFY(log.count(QStringLiteral("= timeout =")) >= 2);
    QVERIFY2(!log.contains(QStringLiteral("= late answers given up =")), qPrintable(log));
    // every frame received is in the serial log: the mark's answers, taken while the line is cleared
    // before the next request and dropped, as dropped
    const QString dropped = QStringLiteral("[EOT]") + GetResText(30731);
    int marks = 0;
    for (const QString &line : log.split(QStringLiteral("\r\n")))
        marks += line.mid(8).startsWith(QLatin1String("  < [STX]")) && line.contains(QLatin1String("RC,R"))
                 && line.endsWith(dropped);
    QVERIFY2(marks >= 2, qPrintable(log));
}

void tst_linklatereplies::strayAnswersNeverLandInABlock_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("mark answered twice") << QStringList{QStringLiteral("--poll-twice"), QStringLiteral("1")};
    QTest::newRow("mark answered after it was given up")
        << QStringList{QStringLiteral("--poll-late"), QStringLiteral("5000")};
}

// The first request of blocks 5 and 9 gets no answer, so before the next request a connect poll
// marks the line; its answer comes twice, or so late that it was given up and meets the next
// block's request. It is never taken for that block's bytes: the block is asked again.
void tst_linklatereplies::strayAnswersNeverLandInABlock()
{
    QFETCH(QStringList, faults);
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    QVERIFY(s.start(QStringList{QStringLiteral("--image"), s.file(QStringLiteral("instrument.img")),
                                QStringLiteral("--lose-block"), QStringLiteral("5"), QStringLiteral("--lose-block"),
                                QStringLiteral("9")}
                    + faults));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY2(s.link().GetBinDump(dat, 0, 12), qPrintable(s.serialLog()));
    QVERIFY(readFile(dat).left(13 * 256) == image.left(13 * 256));
    QVERIFY(s.serialLog().contains(QStringLiteral("<<< Reply in a block's place: the block is asked again >>>")));
}

QTEST_GUILESS_MAIN(tst_linklatereplies)
#include "tst_linklatereplies.moc"
