// The history page's print buttons on a real database: the latest calibration and bump-test lists
// the program stored for its instruments, printed on the PDF printer and read back.
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "print/ReportBodies.h"
#include "print/frmPrint.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"

using TestSupport::PdfPage;
using TestSupport::PdfWord;

namespace {
QString serial(int i)
{
    return QStringLiteral("SN%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The serial numbers a page prints, top to bottom.
QStringList serialsOn(const PdfPage &page)
{
    QStringList out;
    for (const PdfWord &w : page.words)
        if (w.text.startsWith(QLatin1String("SN")) && w.text.size() == 6)
            out << w.text;
    return out;
}

// A data column "bump": the calibration list, then the bump-test list.
void addLists()
{
    QTest::addColumn<bool>("bump");
    QTest::newRow("calibration") << false;
    QTest::newRow("bump test") << true;
}

const PdfWord *findWord(const PdfPage &page, const QString &text)
{
    for (const PdfWord &w : page.words)
        if (w.text == text)
            return &w;
    return nullptr;
}
}  // namespace

class TestLatestListPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    std::unique_ptr<TestSupport::PdfPrint> m_print;
    QString m_pdf;

    // Instruments calibrated and bump-tested, stored as a download stores them.
    void storeInstruments(int count)
    {
        for (int i = 1; i <= count; ++i) {
            clsInstrument r;
            r.setSerialNo(serial(i));
            r.setStationID(QStringLiteral("ST1"));
            r.setUserID(QStringLiteral("USER1"));
            r.setgasName(0, QStringLiteral("CH4"));
            r.setGasPoint(0, 1);
            r.setGasUnit(0, QStringLiteral("%LEL"));
            r.setGasEnabled(0, true);
            r.setAutoCalib(0, 50);
            r.setCalibDate(0, VbDate::now().addDays(-i));
            r.setCalibBefore(0, 0.5f);
            r.setCalibAfter(0, 50.1f);
            r.setBumpDates(0, VbDate::now().addDays(-i));
            r.setBumpResult(0, 48);
            r.setBumpConcentration(0, 50);
            r.setCalLimit(90);
            r.setBumpLimit(30);
            r.setBumpFunction(1);
            QString error;
            QVERIFY2(r.HistoryUpdate(&error), qPrintable(error));
        }
    }

    // By default the view by calibration or test date, which lists every instrument.
    std::vector<PdfPage> printList(bool bump, int view = 1)
    {
        w->cmdInst_Click(3);
        (bump ? w->optBumpHistory : w->optHistory)[view]->click();
        m_print->choosePdf();
        (bump ? w->cmdLastBump : w->cmdLastCal)->click();
        return TestSupport::pdfLayout(m_pdf);
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        w->FirstActivation = false;
        gLimitDays = 30;
        m_print = std::make_unique<TestSupport::PdfPrint>();
        m_pdf = m_print->file;
        Dialogs::clearShown();
    }

    void cleanup()
    {
        m_print.reset();
        Dialogs::clearAnswers();
        w.reset();
        Database::closeAll();
    }

    // One landscape page: the kind in the header, the grid's heading row and each instrument's
    // row as the page shows it; the calibration list in smaller type than the bump-test list.
    void shortList_data()
    {
        QTest::addColumn<bool>("bump");
        QTest::addColumn<QString>("kind");
        QTest::newRow("calibration") << false << "(Last Calibration)";
        QTest::newRow("bump test") << true << "(Last Bump Test)";
    }
    void shortList()
    {
        QFETCH(bool, bump);
        QFETCH(QString, kind);
        storeInstruments(3);
        const std::vector<PdfPage> pages = printList(bump);
        QCOMPARE(pages.size(), size_t(1));
        const PdfPage &page = pages.front();
        QVERIFY(page.width > page.height);
        QVERIFY(findWord(page, kind.section(u' ', 0, 0)));
        const QmGrid *grid = bump ? w->vfgBumpHistory : w->vfgHistory;
        QCOMPARE(grid->rows(), 4);
        for (int r = 0; r < grid->rows(); ++r)
            for (int c = 1; c < 4; ++c)
                for (const QString &word : grid->textMatrix(r, c).split(u' ', Qt::SkipEmptyParts))
                    QVERIFY2(findWord(page, word), qPrintable(word));
        // in the page's order, newest written first (stores within one second tie in any order)
        QStringList shown;
        for (int r = 1; r < grid->rows(); ++r)
            shown << grid->textMatrix(r, 1);
        QCOMPARE(serialsOn(page), shown);
        shown.sort();
        QCOMPARE(shown, (QStringList{serial(1), serial(2), serial(3)}));
        // the data cells start at their column's left edge, one column apart
        const PdfWord *sn = findWord(page, serial(1));
        const PdfWord *user = findWord(page, QStringLiteral("USER1"));
        QVERIFY(qAbs((user->xMin - sn->xMin) - 0.13 * page.width) < 0.05 * page.width);
        // 7-point type against the header's 9 points
        const double height = sn->yMax - sn->yMin;
        QVERIFY(bump ? height > 9.3 : height < 9.3);
        QVERIFY(Dialogs::shown().last().kind == QLatin1String("modal"));
    }

    // A printer that keeps portrait orientation gets the lists in smaller type, but none below 6
    // points, whatever the program's font.
    void aPortraitPrinterPrintsNoTextBelowSixPoints_data() { addLists(); }
    void aPortraitPrinterPrintsNoTextBelowSixPoints()
    {
        QFETCH(bool, bump);
        storeInstruments(3);
        w->cmdInst_Click(3);
        (bump ? w->optBumpHistory : w->optHistory)[1]->click();
        frmPrint p;
        p.DataType = bump ? frmPrint::LatestBumpList : frmPrint::LatestCalibrationList;
        p.frmObj = w.get();
        {
            QmPrinter printer(Printers::PdfDeviceName(m_pdf));
            QVERIFY(printer.setOrientation(1));
            p.PrintPageHeader(printer);
            (bump ? PrintLatestBumpList : PrintLatestCalibrationList)(p, printer);
            printer.EndDoc();
        }
        const std::vector<PdfPage> pages = TestSupport::pdfLayout(m_pdf);
        QCOMPARE(pages.size(), size_t(1));
        QVERIFY(pages.front().width < pages.front().height);
        QVERIFY(findWord(pages.front(), serial(1)));
        const QStringList unreadable = TestSupport::pdfUnreadableWords(m_pdf, pages, m_dir.filePath(QStringLiteral("page")));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
        QVERIFY(TestSupport::pdfLayoutFaults(pages).isEmpty());
    }

    // An instrument overdue by its dates whose interval is not stored: on paper, as on the page, no
    // instrument needs one, and the list of every instrument still holds it. With its interval it
    // is listed.
    void aNullLimitMakesNoInstrumentDueOnPaper_data() { addLists(); }
    void aNullLimitMakesNoInstrumentDueOnPaper()
    {
        QFETCH(bool, bump);
        storeInstruments(1);
        const QString table = bump ? "cLatestBumpHist" : "cLatestHist";
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update %1 Set Gas1%2 = ?").arg(table, bump ? "BumpDate" : "CalDate"),
                       {DbDate(VbDate::now().addDays(-400))}));
        std::vector<PdfPage> pages = printList(bump, 0);
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(serialsOn(pages.front()), QStringList{serial(1)});

        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update %1 Set %2 = Null").arg(table, bump ? "BumpLimit" : "CalLimit")));
        pages = printList(bump, 0);
        QCOMPARE((bump ? w->vfgBumpHistory : w->vfgHistory)->rows(), 1);
        QCOMPARE(pages.size(), size_t(1));
        QVERIFY(findWord(pages.front(), QStringLiteral("SerialNo")));
        QVERIFY(serialsOn(pages.front()).isEmpty());
        pages = printList(bump, 1);
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(serialsOn(pages.front()), QStringList{serial(1)});
    }

    // An instrument whose stored row does not read is printed marked, as the page shows it: its
    // serial number, and "*****" where its dates stand, never the empty cells of one without dates.
    void anUnreadableRowIsMarkedOnPaper_data() { addLists(); }
    void anUnreadableRowIsMarkedOnPaper()
    {
        QFETCH(bool, bump);
        storeInstruments(1);
        const QString table = bump ? "cLatestBumpHist" : "cLatestHist";
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update %1 Set Gas1%2 = 'x'").arg(table, bump ? "BumpDate" : "CalDate")));
        const std::vector<PdfPage> pages = printList(bump, 1);
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(serialsOn(pages.front()), QStringList{serial(1)});
        QVERIFY(findWord(pages.front(), QStringLiteral("*****")));
    }

    // A long list goes on over pages, each starting with the header and the heading row; every
    // instrument is printed once, in order.
    void longListBreaksPages()
    {
        storeInstruments(90);
        const std::vector<PdfPage> pages = printList(false);
        QVERIFY(pages.size() >= 2);
        QStringList all;
        for (const PdfPage &page : pages) {
            QVERIFY(findWord(page, QStringLiteral("Logger")));
            QVERIFY(findWord(page, QStringLiteral("SerialNo")));
            const QStringList serials = serialsOn(page);
            QVERIFY(!serials.isEmpty());
            QVERIFY(findWord(page, QStringLiteral("SerialNo"))->yMax < findWord(page, serials.front())->yMin);
            all << serials;
        }
        QStringList expected;
        for (int r = 1; r < w->vfgHistory->rows(); ++r)
            expected << w->vfgHistory->textMatrix(r, 1);
        QCOMPARE(expected.size(), 90);
        QCOMPARE(all, expected);
    }
};

QTEST_MAIN(TestLatestListPrint)
#include "tst_latestlistprint.moc"
