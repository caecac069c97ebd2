// The data viewer's print command on logs the program stored itself: each kind is parsed from a
// synthetic memory image into a real database, opened with "View Data" and printed on the PDF
// printer, as a graph or as its report with the viewer's table.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/GeneralDate.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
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
#include "support/CsvRead.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/ImageLogs.h"
#include "support/TextSeen.h"
#include "support/ViewStoredLog.h"

namespace {
// The words of a printed line right of the word pair that begins its label, left to right.
QStringList wordsAfter(const std::vector<TestSupport::PdfPage> &pages, const QString &first, const QString &second)
{
    for (const TestSupport::PdfPage &page : pages)
        for (size_t i = 0; i + 1 < page.words.size(); ++i) {
            const TestSupport::PdfWord &label = page.words[i];
            if (label.text != first || page.words[i + 1].text != second)
                continue;
            std::vector<TestSupport::PdfWord> line;
            for (const TestSupport::PdfWord &w : page.words)
                if (std::abs(w.yMin - label.yMin) < 1 && w.xMin > page.words[i + 1].xMax)
                    line.push_back(w);
            std::sort(line.begin(), line.end(), [](const auto &a, const auto &b) { return a.xMin < b.xMin; });
            QStringList out;
            for (const TestSupport::PdfWord &w : line)
                out << w.text;
            return out;
        }
    return {};
}

// The printed graph's time labels, left to right: on the line that holds the most of them, a month
// and day and, right after it, a time (the report's maxima and minima stand on lines of their own).
QStringList timeLabels(const std::vector<TestSupport::PdfPage> &pages)
{
    static const QRegularExpression day(QStringLiteral("^\\d\\d\\D\\d\\d$"));
    static const QRegularExpression time(QStringLiteral("^\\d\\d\\D\\d\\d\\D\\d\\d$"));
    QMap<int, std::vector<std::pair<double, QString>>> lines;  // by page and line
    for (const TestSupport::PdfPage &page : pages)
        for (const TestSupport::PdfWord &d : page.words) {
            if (!day.match(TestSupport::asciiDigits(d.text)).hasMatch())
                continue;
            for (const TestSupport::PdfWord &t : page.words)
                if (std::abs(t.yMin - d.yMin) < 1 && t.xMin > d.xMax && t.xMin - d.xMax < t.yMax - t.yMin
                    && time.match(TestSupport::asciiDigits(t.text)).hasMatch())
                    lines[d.page * 10000 + int(d.yMin)].emplace_back(d.xMin, d.text + u' ' + t.text);
        }
    std::vector<std::pair<double, QString>> labels;
    for (const auto &line : lines)
        if (line.size() > labels.size())
            labels = line;
    std::sort(labels.begin(), labels.end());
    QStringList out;
    for (const auto &label : labels)
        out << label.second;
    return out;
}

// The numbers of a text left to right, digits mapped.
QStringList numbersOf(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QStringList out;
    for (const QRegularExpressionMatch &m : number.globalMatch(TestSupport::asciiDigits(text)))
        out << m.captured();
    return out;
}

// Where an interval trend's dates show under a locale: the channels' maximum and minimum dates in
// the browser's preview, the viewer's sheet, the export and the printed report; the graph's bottom
// title, its read-out and, printed, its bottom title and time labels.
struct DatesShown {
    QStringList preview, sheet, exported, printed;
    QString title, readout;
    QStringList printedTitle, printedLabels;
};
}  // namespace

class tst_logprinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;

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
        QCOMPARE(TestSupport::storeImageLogs<clsIntervals>(w->DumpFilePath, &w->CurrentInstrument()), QString());
        QCOMPARE(TestSupport::storeImageLogs<clsAlarms>(w->DumpFilePath, &w->CurrentInstrument()), QString());
        QCOMPARE(TestSupport::storeImageLogs<clsHistorys>(w->DumpFilePath, &w->CurrentInstrument()), QString());
    }

    void cleanupTestCase()
    {
        w.reset();
        Database::closeAll();
    }

    DatesShown datesShown(const QLocale &locale)
    {
        QLocale::setDefault(locale);
        DatesShown d;
        const QString max = GetResText(5663);
        const QString min = GetResText(5664);
        w->optBrowse[0]->setChecked(true);
        if (!TestSupport::viewStoredLog(*w, *b, 1).isEmpty())
            return d;
        for (const QmGrid *g : {w->vfgLog, w->vfgSummary})
            for (int r = 0; r < g->rows(); ++r)
                if (g->textMatrix(r, 0) == max || g->textMatrix(r, 0) == min)
                    for (int c = 1; c < g->cols(); ++c)
                        (g == w->vfgLog ? d.preview : d.sheet) << g->textMatrix(r, c);
        const QString path = m_dir.filePath(QStringLiteral("dates.csv"));
        QFile::remove(path);
        Dialogs::queueAnswer(QVariantList{path, 0});
        w->cmdBrowse[2]->click();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            for (const QStringList &r : ReadCsv(DecodeExport(file.readAll(), false).value_or(QString()), ListSeparator()))
                if (!r.isEmpty() && (r[0] == max || r[0] == min))
                    d.exported << r.mid(1);
        TestSupport::PdfPrint table;
        table.choosePdf();
        w->cmdBrowse[0]->click();
        const std::vector<TestSupport::PdfPage> report = TestSupport::pdfLayout(table.file);
        d.printed = wordsAfter(report, QStringLiteral("Max"), QStringLiteral("Date/Time"))
                    + wordsAfter(report, QStringLiteral("Min"), QStringLiteral("Date/Time"));

        QTest::mouseClick(w->optBrowse[1], Qt::LeftButton);
        d.title = w->tsmGraph->TitleBottom();
        // the cursor shown, on sample 5: a press left of the plot, then five steps right
        if (!w->chkBrowse[7]->isChecked())
            QTest::mouseClick(w->chkBrowse[7], Qt::LeftButton);
        QWidget *picture = w->tsmGraph->Picture();
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(1, picture->height() / 2));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(picture, Qt::Key_Right);
        d.readout = w->tsmGraph->findChild<QLabel *>(QStringLiteral("lblMsg"))->text();
        TestSupport::PdfPrint graph;
        graph.choosePdf();
        w->cmdBrowse[0]->click();
        const std::vector<TestSupport::PdfPage> paper = TestSupport::pdfLayout(graph.file);
        d.printedTitle = wordsAfter(paper, QStringLiteral("Sampling"), QStringLiteral("Date/Time:"));
        d.printedLabels = timeLabels(paper);
        w->optBrowse[0]->setChecked(true);
        return d;
    }

    // Under locales with digits of their own, right-to-left ones among them: the dates of the
    // channels' maxima and minima read as in en_US (digits mapped) in the preview, the sheet, the
    // export and on paper, month and day apart; the graph's bottom title, read-out and time labels in
    // the locale's digits only, their numbers left to right as en_US shows them, the read-out's time
    // as en_US's. Where no installed face holds the locale's digits the paper shows none of them.
    void datesInOtherLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("printable");
        for (const char *name : {"ar_EG", "ar_SA", "fa_IR"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("bn_BD") << QStringLiteral("bn_BD") << false;
    }
    void datesInOtherLocales()
    {
        QFETCH(QString, locale);
        QFETCH(bool, printable);
        TestSupport::quietAboutMissingFaces();
        const DatesShown english = datesShown(QLocale(QLocale::English, QLocale::UnitedStates));
        const QLocale l(locale);
        const DatesShown shown = datesShown(l);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto mapped = [](const QStringList &texts) {
            QStringList out;
            for (const QString &t : texts)
                out << TestSupport::asciiDigits(t);
            return out;
        };
        // dates of maxima and minima: "03/05 10:00:00" and the like, in the locale's digits
        static const QRegularExpression stamp(QStringLiteral("^\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY2(std::any_of(english.sheet.begin(), english.sheet.end(), [](const QString &t) { return stamp.match(t).hasMatch(); }),
                 qPrintable(english.sheet.join(u'|')));
        for (const QStringList *texts : {&shown.preview, &shown.sheet, &shown.exported})
            for (const QString &t : *texts)
                QVERIFY2(!TestSupport::foreignDigits(t, l), qPrintable(t));
        QCOMPARE(mapped(shown.preview), english.preview);
        QCOMPARE(mapped(shown.sheet), english.sheet);
        QCOMPARE(mapped(shown.exported), english.exported);
        // the graph: one set of digits, the numbers in en_US's order on the line
        QVERIFY2(!TestSupport::foreignDigits(shown.title, l), qPrintable(shown.title));
        QCOMPARE(numbersOf(TestSupport::seenText(shown.title)), numbersOf(english.title));
        const QString readoutTime = shown.readout.section(QStringLiteral("\r\n"), 0, 0);
        QVERIFY2(!TestSupport::foreignDigits(readoutTime, l), qPrintable(readoutTime));
        QCOMPARE(TestSupport::seenText(readoutTime), english.readout.section(QStringLiteral("\r\n"), 0, 0));
        if (!printable)
            return;
        QVERIFY(english.printed.size() >= 4);
        QCOMPARE(mapped(shown.printed), english.printed);
        QVERIFY2(!TestSupport::foreignDigits(shown.printedTitle.join(u' '), l), qPrintable(shown.printedTitle.join(u' ')));
        QVERIFY(!numbersOf(english.printedTitle.join(u' ')).isEmpty());
        QCOMPARE(numbersOf(shown.printedTitle.join(u' ')), numbersOf(english.printedTitle.join(u' ')));
        // labels that would overlap are left out, by the width of the locale's digits: the first
        // sample's label is there, and every label reads as en_US's, later to the right
        QVERIFY2(english.printedLabels.size() >= 3, qPrintable(english.printedLabels.join(u'|')));
        QVERIFY2(!TestSupport::foreignDigits(shown.printedLabels.join(u' '), l), qPrintable(shown.printedLabels.join(u' ')));
        const QStringList labels = mapped(shown.printedLabels);
        QVERIFY(labels.size() >= 3);
        QCOMPARE(labels.first(), english.printedLabels.first());
        for (qsizetype i = 1; i < labels.size(); ++i)
            QVERIFY2(labels[i - 1] < labels[i] && stamp.match(labels[i]).hasMatch(), qPrintable(labels.join(u'|')));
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
