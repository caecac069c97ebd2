// The memory image download through a faulty line: corrupted and split replies.
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"
#include "LinkImageFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

class tst_linkimagefaults : public QObject {
    Q_OBJECT
private slots:
    void readGivesTheInstrumentsImage_data();
    void readGivesTheInstrumentsImage();
};

using namespace LinkImageFixture;

void tst_linkimagefaults::readGivesTheInstrumentsImage_data()
{
    QTest::addColumn<bool>("fast");
    QTest::addColumn<QStringList>("faults");
    const QStringList corrupt{QStringLiteral("--corrupt-rate"), QStringLiteral("0.02"), QStringLiteral("--seed"), QStringLiteral("5")};
    const QStringList split{QStringLiteral("--split"), QStringLiteral("16"), QStringLiteral("--split-gap-us"), QStringLiteral("20")};
    QTest::newRow("complete, 2% corrupted") << false << corrupt;
    QTest::newRow("complete, split replies") << false << split;
    QTest::newRow("by area, 2% corrupted") << true << corrupt;
    QTest::newRow("by area, split replies") << true << split;
}

// "QM7T.DAT" ends byte-identical to the instrument's memory; a complete read starts from a blank
// image, so nothing of the file that was there before stays.
void tst_linkimagefaults::readGivesTheInstrumentsImage()
{
    QFETCH(bool, fast);
    QFETCH(QStringList, faults);
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    QVERIFY(writeFile(dat, QByteArray(int(uclQmif::ImageSize), char(0x11))));
    QVERIFY(s.start(QStringList{QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))} + faults, true, 5, 0));
    const bool ok = fast ? s.link().GetFastBinDump(dat) : s.link().GetBinDump(dat, 0, 2559);
    QVERIFY(ok);
    QCOMPARE(s.link().Status(), qint32(uclQmif::StDone));
    QVERIFY(readFile(dat) == image);
    QCOMPARE(s.link().BinaryRetry(), faults.value(0) == QLatin1String("--corrupt-rate"));
    CollectionSpy spy;
    QVERIFY(s.link().ReadBinDump(dat, &spy));
    QCOMPARE(spy.calls, 1);
}

QTEST_GUILESS_MAIN(tst_linkimagefaults)
#include "tst_linkimagefaults.moc"
