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

void tst_linkimagefaults::readGivesTheInstrumentsImage()
{
    QFETCH(bool, fast);
    QFETCH(QStringList, faults);
    verifyReadGivesTheInstrumentsImage(fast, faults);
}

QTEST_GUILESS_MAIN(tst_linkimagefaults)
#include "tst_linkimagefaults.moc"
