// The memory image download against the simulator: complete and area-by-area reads, a silent
// instrument, the blocks an empty memory costs.
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"
#include "LinkImageFixture.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "support/OrdinaryUser.h"
#include "support/SavedOverFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>


class tst_linkimage : public QObject {
    Q_OBJECT
private slots:
    void readGivesTheInstrumentsImage_data();
    void readGivesTheInstrumentsImage();
    void lateBlockIsAskedAgainWithoutShiftingTheImage();
    void silentInstrumentFailsAndNothingIsParsed();
    void emptyMemoryAreaReadOrder();
    void inRecordClassifiesBlocks_data();
    void inRecordClassifiesBlocks();
    void anImageKeepsAllTheEarlierOneHad_data();
    void anImageKeepsAllTheEarlierOneHad();
    void anImageThroughALinkIsWrittenToItsTarget_data();
    void anImageThroughALinkIsWrittenToItsTarget();
    void anImageTheUserMayNotWriteIsNotReplaced_data();
    void anImageTheUserMayNotWriteIsNotReplaced();
};

using namespace LinkImageFixture;

void tst_linkimage::readGivesTheInstrumentsImage_data()
{
    QTest::addColumn<bool>("fast");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("complete") << false << QStringList();
    QTest::newRow("by area") << true << QStringList();
}

void tst_linkimage::readGivesTheInstrumentsImage()
{
    QFETCH(bool, fast);
    QFETCH(QStringList, faults);
    verifyReadGivesTheInstrumentsImage(fast, faults);
}

// Block 2 comes after its time-out: it is asked for again, and the instrument's second answer
// must not land in block 3's place.
void tst_linkimage::lateBlockIsAskedAgainWithoutShiftingTheImage()
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    // frame 1 is the connect poll, frame 4 the request of block 2
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img")), QStringLiteral("--late-ms"),
                     QStringLiteral("500"), QStringLiteral("--late-frame"), QStringLiteral("4")},
                    true, 3, 1));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY(s.link().GetBinDump(dat, 0, 7));
    QVERIFY(s.link().BinaryRetry());
    QVERIFY(readFile(dat).left(8 * 256) == image.left(8 * 256));
}

// A read that fails part-way leaves the last good image as it was, and nothing beside it.
void tst_linkimage::silentInstrumentFailsAndNothingIsParsed()
{
    SimulatedLink s;
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), instrumentImage()));
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img")), QStringLiteral("--silent-after"),
                     QStringLiteral("300"), QStringLiteral("--record"), s.file(QStringLiteral("received.txt"))},
                    true, 3, 3));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    const QByteArray lastGood(int(uclQmif::ImageSize), char(0x11));
    QVERIFY(writeFile(dat, lastGood));
    QVERIFY(!s.link().GetBinDump(dat, 0, 2559));
    QCOMPARE(s.link().Status(), qint32(uclQmif::StIdleAfterFailure));
    // The walk gave up on the first block left unanswered, after Retry more requests at most.
    const QStringList blocks = s.received().filter(QStringLiteral("EP,R,"));
    const QStringList last = blocks.mid(blocks.indexOf(blocks.last()));
    QVERIFY2(last.size() <= 1 + 3 && last.count(blocks.last()) == last.size(), qPrintable(last.join(u' ')));
    QVERIFY(!s.link().GetFastBinDump(dat));
    CollectionSpy spy;
    QVERIFY(!s.link().ReadBinDump(dat, &spy));
    QCOMPARE(spy.calls, 0);
    QVERIFY(s.serialLog().contains(QStringLiteral("= timeout =")));
    QVERIFY(readFile(dat) == lastGood);
    QVERIFY(!QFile::exists(dat + QStringLiteral(".part")));
}

// An empty instrument costs the first block of each area and the blocks that show it empty, and
// the snapshot pages.
void tst_linkimage::emptyMemoryAreaReadOrder()
{
    SimulatedLink s;
    QVERIFY(s.start({QStringLiteral("--record"), s.file(QStringLiteral("received.txt"))}));
    QVERIFY(s.link().GetFastBinDump(s.file(QStringLiteral("QM7T.DAT"))));
    QList<int> blocks;
    static const QRegularExpression ep(QStringLiteral("EP,R,([0-9A-F]{4})"));
    for (const QString &frame : s.received()) {
        const auto m = ep.match(frame);
        if (m.hasMatch())
            blocks.append(m.captured(1).toInt(nullptr, 16));
    }
    QList<int> expected{0,    128,  129,  130,  256,  304,  352,  400,  448,  496,  544,  592,  640,
                        688,  1279, 992,  993,  994,  1280, 1408, 1409, 1410, 1536, 1664, 1665, 1666,
                        1792, 2304, 2305, 2306, 2048, 2176, 2177, 2178};
    // the snapshot pages have no order to stop on: every one is read
    for (int n = 768; n < 992; ++n)
        expected.append(n);
    QCOMPARE(blocks, expected);
    QCOMPARE(s.serialLog().count(QRegularExpression(QStringLiteral("\\d ---\\r\\n"))), 8);
    QVERIFY(readFile(s.file(QStringLiteral("QM7T.DAT"))) == QByteArray(int(uclQmif::ImageSize), char(0xFF)));
}

void tst_linkimage::inRecordClassifiesBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("recsize");
    QTest::addColumn<bool>("breakOnEmpty");
    QTest::addColumn<int>("result");
    QByteArray firstEmpty(256, char(0x12));
    firstEmpty.replace(0, 16, QByteArray(16, char(0xFF)));
    QTest::newRow("16, empty first, no break") << firstEmpty << 16 << false << 3;
    QTest::newRow("16, empty first, break") << firstEmpty << 16 << true << 1;
    QTest::newRow("256, data") << QByteArray(256, char(0)) << 256 << false << 2;
    QTest::newRow("256, empty") << QByteArray(256, char(0xFF)) << 256 << false << 1;
    QTest::newRow("100 reaches past the block") << firstEmpty << 100 << false << 2;
}

void tst_linkimage::inRecordClassifiesBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(int, recsize);
    QFETCH(bool, breakOnEmpty);
    QFETCH(int, result);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QM7T.DAT"));
    QVERIFY(writeFile(path, QByteArray(512, char(0xFF)) + block));
    uclQmif link;
    link.setBinDumpPath(path);
    QCOMPARE(link.inRecord(512, recsize, breakOnEmpty), result);
}

// An image read over an earlier one keeps all that one had, the earlier one another user's.
void tst_linkimage::anImageKeepsAllTheEarlierOneHad_data()
{
    QTest::addColumn<int>("carries");
    for (const auto &[carries, name] : TestSupport::kCarried)
        QTest::newRow(name) << int(carries);
}

void tst_linkimage::anImageKeepsAllTheEarlierOneHad()
{
    QFETCH(int, carries);
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    const TestSupport::SavedOverFile earlier(dat, TestSupport::Carries(carries));
    if (!earlier.skipped().isEmpty())
        QSKIP(qPrintable(earlier.skipped()));
    QCOMPARE(earlier.unmade(), QString());
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))}));
    QVERIFY2(s.link().GetFastBinDump(dat), qPrintable(s.serialLog().right(3000)));
    QVERIFY(readFile(dat) == image);
    QCOMPARE(earlier.lost(), QString());
}

// "QM7T.DAT" a link to a file elsewhere (or to none yet): every walk writes the link's target, and
// the link stays a link with nothing left beside either.
void tst_linkimage::anImageThroughALinkIsWrittenToItsTarget_data()
{
    QTest::addColumn<QString>("walk");
    QTest::addColumn<bool>("dangling");
    for (const char *walk : {"complete", "by area", "a range on its own"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, link to a file elsewhere").arg(walk))) << walk << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, dangling link").arg(walk))) << walk << true;
    }
}

void tst_linkimage::anImageThroughALinkIsWrittenToItsTarget()
{
    QFETCH(QString, walk);
    QFETCH(bool, dangling);
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("kept.dat"));
    const QByteArray before(int(uclQmif::ImageSize), char(0x11));
    QVERIFY(dangling || writeFile(target, before));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY(QFile::link(target, dat));
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))}));
    bool ok = false;
    QByteArray expected = image;
    if (walk == QLatin1String("complete")) {
        ok = s.link().GetBinDump(dat, 0, 2559);
    } else if (walk == QLatin1String("by area")) {
        ok = s.link().GetFastBinDump(dat);
    } else {
        s.link().setBinDumpPath(dat);
        ok = s.link().GetBinDump2(3, 5, 0);
        expected = dangling ? QByteArray() : before;
        if (!dangling)
            expected.replace(3 * uclQmif::BlockSize, 3 * uclQmif::BlockSize, image.mid(3 * uclQmif::BlockSize, 3 * uclQmif::BlockSize));
    }
    QVERIFY2(ok == !(dangling && walk == QLatin1String("a range on its own")), qPrintable(s.serialLog().right(3000)));
    QVERIFY(QFileInfo(dat).isSymLink());
    QCOMPARE(QFileInfo(dat).symLinkTarget(), target);
    if (!expected.isEmpty())
        QVERIFY(readFile(target) == expected);
    QCOMPARE(QDir(s.folder()).entryList({QStringLiteral("QM7T.DAT*")}, QDir::System | QDir::Files), QStringList{QStringLiteral("QM7T.DAT")});
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), expected.isEmpty() ? QStringList() : QStringList{QStringLiteral("kept.dat")});
}

// An image of the user's own that the user may not write (write-protected), in a folder the user
// may write: neither read (complete or by areas) is begun, the serial log says why in the program's
// words, and the image stays as it was, its mode too, with nothing beside it.
void tst_linkimage::anImageTheUserMayNotWriteIsNotReplaced_data()
{
    QTest::addColumn<bool>("fast");
    QTest::newRow("by areas") << true;
    QTest::newRow("complete") << false;
}

void tst_linkimage::anImageTheUserMayNotWriteIsNotReplaced()
{
    QFETCH(bool, fast);
    if (!OrdinaryUser::available())
        QSKIP("needs root and a user \"nobody\": root may write any file");
    SimulatedLink s;
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), instrumentImage()));
    QVERIFY(s.start({QStringLiteral("--image"), s.file(QStringLiteral("instrument.img")), QStringLiteral("--record"),
                     s.file(QStringLiteral("received.txt"))}));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    const QByteArray lastGood(int(uclQmif::ImageSize), char(0x11));
    QVERIFY(writeFile(dat, lastGood));
    // the program folder and all in it the user's, the image write-protected
    QVERIFY(OrdinaryUser::giveFolder(s.folder()));
    QVERIFY(::chmod(QFile::encodeName(dat).constData(), 0444) == 0);
    const qsizetype asked = s.received().filter(QStringLiteral("EP,R,")).size();
    QVERIFY(!OrdinaryUser::run(true, [&] { return fast ? s.link().GetFastBinDump(dat) : s.link().GetBinDump(dat, 0, 2559); }));
    QCOMPARE(s.link().Status(), qint32(uclQmif::StIdleAfterFailure));
    QVERIFY(!s.link().BinaryRetry());
    QCOMPARE(s.received().filter(QStringLiteral("EP,R,")).size(), asked);
    const QString said = GetResText(30737, {dat, SystemErrorText(EACCES)});
    QVERIFY2(s.serialLog().contains(said), qPrintable(s.serialLog().right(3000)));
    QVERIFY(readFile(dat) == lastGood);
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(dat).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0444);
    QCOMPARE(QDir(s.folder()).entryList({QStringLiteral("QM7T.DAT*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("QM7T.DAT")});
}

QTEST_GUILESS_MAIN(tst_linkimage)
#include "tst_linkimage.moc"
