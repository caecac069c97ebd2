// The memory image download through a faulty line, on the main window's Timeout and Retry: answers
// cut short, dropped, corrupted and split, and answers that stop part-way and go on after a quiet.
#include "core/ResourceStrings.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"
#include "LinkImageFixture.h"

#include <QtTest>

class tst_linkimagefaults : public QObject {
    Q_OBJECT
private slots:
    void readGivesTheWholeImage_data();
    void readGivesTheWholeImage();
    void readGivesTheImageByArea_data();
    void readGivesTheImageByArea();
    void aStalledAnswerNeverMakesABlock_data();
    void aStalledAnswerNeverMakesABlock();
    void everyTryGivenUpSaysWhy_data();
    void everyTryGivenUpSaysWhy();
    void aGivenUpAnswerLeavesEveryLaterBlockConfirmed_data();
    void aGivenUpAnswerLeavesEveryLaterBlockConfirmed();
};

using namespace LinkImageFixture;

namespace {
// The faults each reading road meets, and the reason the serial log gives for each block given up
// at its time-out: an answer cut short stopped short, a dropped one never began, a corrupted one
// (a block has no checksum: it comes cut short at any length, none at all too) either. The roads
// are functions of their own, so that a suite part each takes them side by side.
void addFaultRows()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QList<int>>("reasons");
    const auto seeded = [](const char *fault, const char *rate) {
        return QStringList{QString::fromLatin1(fault), QString::fromLatin1(rate), QStringLiteral("--seed"), QStringLiteral("5")};
    };
    QTest::newRow("answers cut short") << seeded("--cut-rate", "0.004") << QList<int>{30739};
    QTest::newRow("answers dropped") << seeded("--lose-rate", "0.004") << QList<int>{30729};
    QTest::newRow("answers corrupted") << seeded("--corrupt-rate", "0.004") << QList<int>{30739, 30729};
    QTest::newRow("split replies") << QStringList{QStringLiteral("--split"), QStringLiteral("16"),
                                                  QStringLiteral("--split-gap-us"), QStringLiteral("20")}
                                   << QList<int>();
}

// Read to the end through the faults, block for block the instrument's; each block given up at its
// time-out was given up for a reason of the row, and none for another.
void verifyFaultyRead(bool fast)
{
    QFETCH(QStringList, faults);
    QFETCH(QList<int>, reasons);
    QString log;
    verifyReadGivesTheInstrumentsImage(fast, faults, true, &log);
    if (QTest::currentTestFailed())
        return;
    const auto count = [&log](int id) { return int(log.count(GetResText(id))); };
    const int timeouts = int(log.count(QStringLiteral("= timeout =")));
    QCOMPARE(timeouts > 0, !reasons.isEmpty());
    int given = 0;
    for (const int id : reasons)
        given += count(id);
    QCOMPARE(given, timeouts);
    QCOMPARE(count(30739) + count(30729), timeouts);
}
}  // namespace

void tst_linkimagefaults::readGivesTheWholeImage_data() { addFaultRows(); }

void tst_linkimagefaults::readGivesTheWholeImage() { verifyFaultyRead(false); }

void tst_linkimagefaults::readGivesTheImageByArea_data() { addFaultRows(); }

void tst_linkimagefaults::readGivesTheImageByArea() { verifyFaultyRead(true); }

void tst_linkimagefaults::aStalledAnswerNeverMakesABlock_data()
{
    QTest::addColumn<bool>("fast");
    QTest::addColumn<QString>("stall");  // block:bytes sent:quiet ms[:answers that stall]
    QTest::addColumn<int>("markFirst");  // the mark answered first, the rest this many ms after (0: in order)
    QTest::addColumn<bool>("whole");
    // The link waits 3.1 s for an answer; a wait for the mark's answer lasts 3.6 s, Retry times more.
    QTest::newRow("complete, quiet within the time-out") << false << "2:128:2500" << 0 << true;
    QTest::newRow("complete, 1 byte then one time-out") << false << "2:1:4000" << 0 << true;
    QTest::newRow("complete, 200 bytes then one time-out") << false << "2:200:4000" << 0 << true;
    QTest::newRow("complete, beyond a wait for the mark") << false << "5:64:8000" << 0 << true;
    QTest::newRow("complete, the answer asked again stalls too") << false << "7:128:4000:2" << 0 << true;
    QTest::newRow("complete, whole answer late") << false << "9:0:4000" << 0 << true;
    QTest::newRow("by area, power events") << true << "2:64:4000" << 0 << true;
    QTest::newRow("by area, an alarm trend's first block") << true << "256:200:8000" << 0 << true;
    QTest::newRow("by area, the interval ring's last block") << true << "1279:1:4000:2" << 0 << true;
    QTest::newRow("by area, a snapshot page") << true << "800:128:4000" << 0 << true;
    // An instrument that answers the mark before the rest breaks the order the blocks are told by:
    // the rest comes with the block asked again, a byte too many, and the walk is to be read again.
    QTest::newRow("complete, the mark answered first") << false << "3:128:4000" << 30 << false;
    QTest::newRow("complete, the walk's last block, the mark answered first") << false << "2559:128:4000" << 30 << false;
    QTest::newRow("complete, the mark answered first, the rest 6.4 s after") << false << "3:200:4000" << 6400 << false;
    QTest::newRow("by area, a snapshot page, the mark answered first") << true << "800:128:4000" << 30 << false;
    QTest::newRow("a line that never settles in time") << true << "2:64:30000" << 0 << false;
}

// Whatever comes of an answer given up at its time-out is let in and dropped before the block is
// asked again: the image is the instrument's byte for byte, or the walk fails and leaves the image
// there before as it was.
void tst_linkimagefaults::aStalledAnswerNeverMakesABlock()
{
    QFETCH(bool, fast);
    QFETCH(QString, stall);
    QFETCH(int, markFirst);
    QFETCH(bool, whole);
    QStringList faults{QStringLiteral("--stall-block"), stall};
    // paced, so that the rest and the block asked again come in pieces, as on a line
    if (markFirst > 0)
        faults << QStringLiteral("--mark-first") << QString::number(markFirst) << QStringLiteral("--baud") << QStringLiteral("921600");
    QString log;
    verifyReadGivesTheInstrumentsImage(fast, faults, whole, &log);
    // A walk not taken says why, whatever else went wrong in it: the rest broke the order the
    // blocks are told by, or the line never settled.
    if (!whole)
        QVERIFY2(log.contains(GetResText(markFirst > 0 ? 30736 : 31003)), qPrintable(log.right(3000)));
}

// Each try of a block that fails says why; the last says too, and that no try is left.
void tst_linkimagefaults::everyTryGivenUpSaysWhy_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("last");
    QTest::newRow("answers cut short") << QStringList{"--cut-block", "2:100:4"} << 30739 << 31002;
    QTest::newRow("answers that never begin") << QStringList{"--cut-block", "2:0:4"} << 30729 << 31001;
    QTest::newRow("replies in the block's place") << QStringList{"--stray-block", "2"} << 30735 << 30734;
}

void tst_linkimagefaults::everyTryGivenUpSaysWhy()
{
    QFETCH(QStringList, faults);
    QFETCH(int, reason);
    QFETCH(int, last);
    SimulatedLink s;
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), instrumentImage()));
    QVERIFY(s.start(QStringList{QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))} + faults));
    QVERIFY(!s.link().GetBinDump(s.file(QStringLiteral("QM7T.DAT")), 0, 3));
    QVERIFY(s.link().BinaryRetry());
    const QString log = s.serialLog();
    const auto count = [&log](int id) { return int(log.count(GetResText(id))); };
    QCOMPARE(count(reason), 3);
    QCOMPARE(count(30734) + count(31001) + count(31002) + count(31003) + count(31004), 1);
    QCOMPARE(count(last), 1);
    QVERIFY(log.indexOf(GetResText(last)) > log.lastIndexOf(GetResText(reason)));
    QCOMPARE(count(30736), 0);  // nothing disturbed the line
}

// An answer given up may still come, in any pieces and wherever they land: from then on every block
// is asked twice and taken once its two answers agree, and the block given up too once it is asked
// again. The blocks before it are each asked once.
void tst_linkimagefaults::aGivenUpAnswerLeavesEveryLaterBlockConfirmed_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QStringList>("asked");  // the blocks asked, in order
    const QStringList confirmed{"0000", "0001", "0002", "0002", "0002", "0003", "0003", "0004", "0004",
                                "0005", "0005", "0006", "0006", "0007", "0007"};
    QTest::newRow("an answer dropped") << QStringList{"--lose-block", "2"} << confirmed;
    QTest::newRow("an answer cut before its first byte") << QStringList{"--cut-block", "2:0"} << confirmed;
    QTest::newRow("an answer cut short of its last byte") << QStringList{"--cut-block", "2:255"} << confirmed;
    QTest::newRow("an answer cut after 100 bytes") << QStringList{"--cut-block", "2:100"} << confirmed;
}

void tst_linkimagefaults::aGivenUpAnswerLeavesEveryLaterBlockConfirmed()
{
    QFETCH(QStringList, fault);
    QFETCH(QStringList, asked);
    SimulatedLink s;
    QVERIFY(s.start(QStringList{QStringLiteral("--record"), s.file(QStringLiteral("received.txt"))} + fault, true, 3, 10));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY2(s.link().GetBinDump(dat, 0, 7), qPrintable(s.serialLog().right(3000)));
    QVERIFY(readFile(dat).left(8 * 256) == QByteArray(8 * 256, char(0xFF)));
    QStringList sent;
    static const QRegularExpression ep(QStringLiteral("EP,R,([0-9A-F]{4})"));
    for (const QString &frame : s.received())
        if (const auto m = ep.match(frame); m.hasMatch())
            sent << m.captured(1);
    QCOMPARE(sent, asked);
}

QTEST_GUILESS_MAIN(tst_linkimagefaults)
#include "tst_linkimagefaults.moc"
