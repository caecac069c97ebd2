// A download by hand, read completely, over a poor line on the program's default Timeout and Retry:
// memory block answers cut short, answers dropped, answers corrupted. The download ends as one on a
// clean line does, every log stored as the instrument holds it, Clear offered; each block given up
// at its time-out was asked again once, with the reason of what happened to its answer.
#include <QPushButton>
#include <QtTest>

#include "core/ResourceStrings.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/SimulatedProgram.h"
#include "support/StoredLogs.h"

class TestFaultyDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void everyLogIsStoredThroughAPoorLine_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QList<int>>("reasons");  // what the serial log says of a block given up
        QTest::newRow("block answers cut short") << QStringList{"--cut-rate", "0.004", "--seed", "3"} << QList<int>{30739};
        QTest::newRow("answers dropped") << QStringList{"--lose-rate", "0.004", "--seed", "3"} << QList<int>{30729};
        QTest::newRow("answers corrupted") << QStringList{"--corrupt-rate", "0.004", "--seed", "3"} << QList<int>{30739, 30729};
    }
    void everyLogIsStoredThroughAPoorLine()
    {
        QFETCH(QStringList, faults);
        QFETCH(QList<int>, reasons);
        TestSupport::SimulatedProgram p;
        // Timeout and Retry as a new installation has them
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\nCompletely Read\tTrue\r\n"), faults));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        const QString log = p.serialLog();
        QVERIFY2(!p.paneHas(TestSupport::red(5462)), qPrintable(log));
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QVERIFY(p.w->cmdDown[3]->isEnabled());  // Clear Logger Data
        const auto count = [&log](int id) { return int(log.count(GetResText(id))); };
        const int timeouts = int(log.count(QStringLiteral("= timeout =")));
        QVERIFY2(timeouts > 0, qPrintable(log.right(3000)));
        int given = 0;
        for (const int id : reasons)
            given += count(id);
        QCOMPARE(given, count(30739) + count(30729));
        QCOMPARE(given, timeouts);
        QVERIFY2(!log.contains(GetResText(30736)), qPrintable(log.right(3000)));
    }
};

QTEST_MAIN(TestFaultyDownload)
#include "tst_faultydownload.moc"
