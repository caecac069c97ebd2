// The data viewer's print command on logs the program stored itself: each kind is parsed from a
// synthetic memory image into a real database, opened with "View Data" and printed on the PDF
// printer, as a graph or as its report with the viewer's table.
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/ViewStoredLog.h"

class tst_logprinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;

    template <class Collection>
    void storeKind(const QString &image)
    {
        Collection logs;
        logs.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(logs.ReadBinaryLog(image));
        for (qint32 i = 1; i <= logs.Count(); ++i) {
            auto *record = logs.Item(i);
            record->setInstrument(&w->CurrentInstrument());
            QString error;
            QVERIFY2(record->Update(&error), qPrintable(error));
        }
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Dialogs::setScripted(true);
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        b = w->findChild<LogBrowser *>();
        QVERIFY(b);
        MemoryImage image;
        CombinedScenario(image, {QStringLiteral("download"), QStringLiteral("snapshots")});
        QVERIFY(image.save(w->DumpFilePath));
        QString error;
        QVERIFY2(ImportSnapShots(w->DumpFilePath, QStringLiteral("QM-7T"), &w->CurrentInstrument(), &error),
                 qPrintable(error));
        storeKind<clsIntervals>(w->DumpFilePath);
        storeKind<clsAlarms>(w->DumpFilePath);
        storeKind<clsHistorys>(w->DumpFilePath);
    }

    void cleanupTestCase()
    {
        w.reset();
        Database::closeAll();
    }

    // Print in the table or the graph view: the report of the viewed log comes out whole.
    void printViewed_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<bool>("graph");
        QTest::addColumn<QString>("kindText");
        QTest::newRow("interval table") << 1 << false << "(Interval Trend)";
        QTest::newRow("interval graph") << 1 << true << "(Interval Trend)";
        QTest::newRow("alarm table") << 2 << false << "(Alarm Trend)";
        QTest::newRow("alarm graph") << 2 << true << "(Alarm Trend)";
        QTest::newRow("bar hole") << 9 << true << "(Bar Hole)";
        QTest::newRow("calibration") << 3 << false << "(Calibration History)";
        QTest::newRow("snapshot") << 11 << false << "(Normal Op Snap Log)";
    }
    void printViewed()
    {
        QFETCH(int, types);
        QFETCH(bool, graph);
        QFETCH(QString, kindText);
        w->optBrowse[graph ? 1 : 0]->setChecked(true);
        QCOMPARE(TestSupport::viewStoredLog(*w, *b, types), QString());
        QVERIFY(w->fraMenu[3]->isVisible());
        TestSupport::PdfPrint t;
        const QString before = Printers::CurrentDeviceName();
        t.choosePdf();
        w->cmdBrowse[0]->click();
        for (const Dialogs::Shown &s : Dialogs::shown())
            QVERIFY2(s.kind != QLatin1String("message"), qPrintable(s.text));
        QCOMPARE(Printers::CurrentDeviceName(), before);
        const QString text = TestSupport::pdfPages(t.file).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("QM-7T Data Logger ") + kindText), qPrintable(text.left(300)));
        QVERIFY(text.contains(QLatin1String("Property")));
        QVERIFY(text.contains(QLatin1String("Serial No.")));
        if (graph && types != 9) {
            QVERIFY(text.contains(QLatin1String("Data Browse (")));
        } else if (types != 9) {
            // the table's last row is on paper
            const QmGrid *table = w->vfgBrowse;
            QVERIFY(table->rows() > 1);
            QVERIFY(text.contains(table->textMatrix(table->rows() - 1, 1).left(10)));
        }
    }
};

QTEST_MAIN(tst_logprinting)
#include "tst_logprinting.moc"
