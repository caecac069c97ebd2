// The memory image download through two faults that meet on neighbouring blocks: every block stored
// is the instrument's, or the walk fails and leaves the image there before as it was.
#include "core/ResourceStrings.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"
#include "LinkImageFixture.h"

#include <QtTest>

class tst_linkfaultpairs : public QObject {
    Q_OBJECT
private slots:
    void everyPairOfFaults_data();
    void everyPairOfFaults();
    void everyPairOfFaultsOnASplitLine_data();
    void everyPairOfFaultsOnASplitLine();
    void aLateRestFillingTheNextCutAnswer_data();
    void aLateRestFillingTheNextCutAnswer();
};

using namespace LinkImageFixture;

namespace {
constexpr int kFirst = 0, kLast = 5, kFaulty = 2;  // the walk, and the first of the two faulty blocks
constexpr qint16 kTimeoutTicks = 10;               // 1 s: a stall's quiet outlasts it

// One fault on block b. A late rest leaves 156 bytes owed, which come just before the answer to the
// next block; an answer cut after 100 bytes is filled up by them to 256.
struct Fault {
    const char *name;
    QStringList (*args)(int b);
    bool lateRest = false;
    bool cutTo100 = false;
};

QString at(int b, const char *rest = "") { return QString::number(b) + QString::fromLatin1(rest); }

const Fault kFaults[] = {
    {"cut", [](int b) { return QStringList{"--cut-block", at(b, ":100")}; }, false, true},
    {"late rest", [](int b) { return QStringList{"--late-rest", at(b, ":100")}; }, true, false},
    {"dropped", [](int b) { return QStringList{"--lose-block", at(b)}; }},
    {"stall", [](int b) { return QStringList{"--stall-block", at(b, ":100:1500")}; }},
    {"cut, its poll's answer lost", [](int b) { return QStringList{"--cut-block", at(b, ":100"), "--lose-mark-after", at(b)}; },
     false, true},
};

// whole: a late rest that comes before a whole answer is a byte too many: the blocks can no longer
// be told apart, and the walk is to be read again.
void addPairRows(const QStringList &line)
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("whole");
    for (const Fault &first : kFaults)
        for (const Fault &second : kFaults)
            QTest::newRow(qPrintable(QStringLiteral("%1, then %2").arg(first.name, second.name)))
                << line + first.args(kFaulty) + second.args(kFaulty + 1)
                << (!second.lateRest && (!first.lateRest || second.cutTo100));
}

// A complete read of a few blocks through the faults: block for block the instrument's, or failed,
// said, and to be read again, with the image there before left as it was.
void verifyWalk(const QStringList &faults, bool whole, qint16 timeoutTicks, int first, int last)
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    const QByteArray before(int(uclQmif::ImageSize), char(0x11));
    QVERIFY(writeFile(dat, before));
    QVERIFY(s.start(QStringList{QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))} + faults, true, 3,
                    timeoutTicks));
    const bool ok = s.link().GetBinDump(dat, first, last);
    const QString log = s.serialLog();
    QVERIFY2(ok == whole, qPrintable(log.right(3000)));
    if (!whole) {
        QVERIFY(s.link().BinaryRetry());
        QVERIFY(readFile(dat) == before);
        QVERIFY(log.contains(GetResText(30736)));
        return;
    }
    const QByteArray read = readFile(dat);
    QList<int> wrong;
    for (int b = first; b <= last; ++b)
        if (read.mid(b * uclQmif::BlockSize, uclQmif::BlockSize) != image.mid(b * uclQmif::BlockSize, uclQmif::BlockSize))
            wrong << b;
    QCOMPARE(wrong, QList<int>());
}
}  // namespace

void tst_linkfaultpairs::everyPairOfFaults_data() { addPairRows({}); }

void tst_linkfaultpairs::everyPairOfFaults()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, whole);
    verifyWalk(faults, whole, kTimeoutTicks, kFirst, kLast);
}

void tst_linkfaultpairs::everyPairOfFaultsOnASplitLine_data()
{
    addPairRows({QStringLiteral("--split"), QStringLiteral("16"), QStringLiteral("--split-gap-us"), QStringLiteral("20")});
}

void tst_linkfaultpairs::everyPairOfFaultsOnASplitLine()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, whole);
    verifyWalk(faults, whole, kTimeoutTicks, kFirst, kLast);
}

// The rest of an answer given up comes only once the next block is asked, and that block's own
// answer stops short by as many bytes: together they are 256, and no byte too many.
void tst_linkfaultpairs::aLateRestFillingTheNextCutAnswer_data()
{
    QTest::addColumn<int>("block");
    QTest::newRow("an alarm trend's fifth block") << 260;
    QTest::newRow("an alarm trend's 45th block") << 300;
}

void tst_linkfaultpairs::aLateRestFillingTheNextCutAnswer()
{
    QFETCH(int, block);
    // on the main window's Timeout (3 s) and Retry (3)
    verifyWalk(QStringList{"--late-rest", at(block, ":100"), "--cut-block", at(block + 1, ":100")}, true, 30, block - 2,
               block + 3);
}

QTEST_GUILESS_MAIN(tst_linkfaultpairs)
#include "tst_linkfaultpairs.moc"
