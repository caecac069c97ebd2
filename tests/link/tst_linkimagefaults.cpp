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
    verifyReadGivesTheInstrumentsImage(fast, faults, whole);
}

QTEST_GUILESS_MAIN(tst_linkimagefaults)
#include "tst_linkimagefaults.moc"
