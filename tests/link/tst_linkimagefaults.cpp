// The memory image download through a faulty line: corrupted and split replies, and answers that
// stop part-way and go on after a quiet.
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"
#include "LinkImageFixture.h"

#include <QFile>
#include <QRandomGenerator>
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
// The faults each reading road meets. The roads are functions of their own, so that a suite part
// each takes them side by side: a corrupted answer costs a wait for its rest.
void addFaultRows()
{
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("2% corrupted") << QStringList{QStringLiteral("--corrupt-rate"), QStringLiteral("0.02"),
                                                 QStringLiteral("--seed"), QStringLiteral("5")};
    QTest::newRow("split replies") << QStringList{QStringLiteral("--split"), QStringLiteral("16"),
                                                  QStringLiteral("--split-gap-us"), QStringLiteral("20")};
}
}  // namespace

void tst_linkimagefaults::readGivesTheWholeImage_data() { addFaultRows(); }

void tst_linkimagefaults::readGivesTheWholeImage()
{
    QFETCH(QStringList, faults);
    verifyReadGivesTheInstrumentsImage(false, faults);
}

void tst_linkimagefaults::readGivesTheImageByArea_data() { addFaultRows(); }

void tst_linkimagefaults::readGivesTheImageByArea()
{
    QFETCH(QStringList, faults);
    verifyReadGivesTheInstrumentsImage(true, faults);
}

void tst_linkimagefaults::aStalledAnswerNeverMakesABlock_data()
{
    QTest::addColumn<bool>("fast");
    QTest::addColumn<QString>("stall");  // block:bytes sent:quiet ms[:answers that stall]
    QTest::addColumn<qint16>("retry");
    QTest::addColumn<bool>("whole");
    // The link waits 0.6 s (5 ticks) for an answer; a wait for a quiet line lasts 1.1 s.
    QTest::newRow("complete, quiet within the time-out") << false << "2:128:300" << qint16(3) << true;
    QTest::newRow("complete, 1 byte then one time-out") << false << "2:1:1000" << qint16(3) << true;
    QTest::newRow("complete, 200 bytes then one time-out") << false << "2:200:1000" << qint16(3) << true;
    QTest::newRow("complete, beyond a wait for quiet") << false << "5:64:2500" << qint16(3) << true;
    QTest::newRow("complete, the answer asked again stalls too") << false << "7:128:1000:2" << qint16(3) << true;
    QTest::newRow("complete, whole answer late") << false << "9:0:1000" << qint16(3) << true;
    QTest::newRow("by area, power events") << true << "2:64:1000" << qint16(3) << true;
    QTest::newRow("by area, an alarm trend's first block") << true << "256:200:2500" << qint16(3) << true;
    QTest::newRow("by area, the interval ring's last block") << true << "1279:1:1000:2" << qint16(3) << true;
    QTest::newRow("by area, a snapshot page") << true << "800:128:1000" << qint16(3) << true;
    QTest::newRow("a line that never settles in time") << true << "2:64:6000" << qint16(1) << false;
}

// Whatever comes of an answer given up at its time-out is let in and dropped before the block is
// asked again: the image is the instrument's byte for byte, or the walk fails and leaves the image
// there before as it was.
void tst_linkimagefaults::aStalledAnswerNeverMakesABlock()
{
    QFETCH(bool, fast);
    QFETCH(QString, stall);
    QFETCH(qint16, retry);
    QFETCH(bool, whole);
    verifyReadGivesTheInstrumentsImage(fast, {QStringLiteral("--stall-block"), stall}, retry, 5, whole);
}

QTEST_GUILESS_MAIN(tst_linkimagefaults)
#include "tst_linkimagefaults.moc"
