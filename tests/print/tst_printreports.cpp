// The report bodies on a PDF printer: the property sheet of each kind of log and the table
// reports, read back from the printed file line by line.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/history/clsHistory.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmGrid.h"
#include "platform/Printers.h"
#include "print/frmPrint.h"
#include "support/FullDisk.h"
#include "support/GasChannels.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"

using TestSupport::PdfPrint;

using TestSupport::setGasChannel;

namespace {
const VbDate kStart = VbDate::fromParts(2024, 3, 7, 9, 0, 0);

// The words of the printed lines, each line as one text of its words joined by blanks.
QStringList printedLines(const QString &file)
{
    QStringList lines;
    for (auto page : TestSupport::pdfLayout(file)) {
        // in reading order: by line, then from the left
        std::stable_sort(page.words.begin(), page.words.end(), [](const auto &a, const auto &b) {
            return qAbs(a.yMin - b.yMin) > 2 ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        double y = -100;
        for (const auto &w : page.words) {
            if (qAbs(w.yMin - y) > 2) {
                lines << QString();
                y = w.yMin;
            } else {
                lines.last() += QLatin1Char(' ');
            }
            lines.last() += w.text;
        }
    }
    return lines;
}

QString lineStarting(const QStringList &lines, const QString &start)
{
    for (const QString &l : lines)
        if (l.startsWith(start))
            return l;
    return QString();
}

// An interval trend of methane, a combined sensor on the third channel and the temperature.
void trendChannels(LogRecord &r)
{
    LogHeaderValues &h = r.header();
    h.Names = QStringLiteral("iv0007");
    h.Dates = kStart;
    h.SerialNo = QStringLiteral("SN0042");
    h.Interval = 10;
    h.AH1 = 1;
    setGasChannel(r, 0, QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    LogChannel &ch4 = r.channel(0);
    ch4.Avr = 10;
    ch4.Max = 50;
    ch4.MaxDate = kStart.addSeconds(600);
    ch4.Min = 0;
    setGasChannel(r, 2, QStringLiteral("H2_CO-H2"), 2000, 0, QStringLiteral("ppm"));
    r.channel(2).Max = 30;
    r.channel(2).MaxDate = kStart.addSeconds(60);
    setGasChannel(r, 5, QStringLiteral("Temp"), 60, 0, QStringLiteral("C"));
}
}  // namespace

class tst_printreports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ResetGlobals();
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        gModelSwitch = false;
        SetResLanguage(ResLanguage::English);
    }

    // The interval-trend sheet: head rows, channel titles, statistics and alarm points. The
    // combined sensor's dates and alarm points are hidden unless the program runs as "-7T".
    void intervalSheet_data()
    {
        QTest::addColumn<bool>("modelSwitch");
        QTest::newRow("plain") << false;
        QTest::newRow("-7T") << true;
    }
    void intervalSheet()
    {
        QFETCH(bool, modelSwitch);
        gModelSwitch = modelSwitch;
        PdfPrint t;
        clsInterval r;
        trendChannels(r);
        r.setDataCount(3);
        r.setEventCount(2);
        t.fillGrid({{"No", "Date/Time", "a", "b", "c", "d", "e", "f"}});
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &r;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const QStringList lines = printedLines(t.file);
        // the end of the log is not known: the period ends after " to "
        QCOMPARE(lineStarting(lines, "Sampling"), QStringLiteral("Sampling Date/Time 3/7/2024 9:00:00 AM to"));
        QCOMPARE(lineStarting(lines, "Serial"), QStringLiteral("Serial No. SN0042"));
        QCOMPARE(lineStarting(lines, "Data Count"), QStringLiteral("Data Count 5"));
        QCOMPARE(lineStarting(lines, "Interval"), QStringLiteral("Interval Time (sec) 10"));
        QCOMPARE(lineStarting(lines, "Gas(FullScale)"),
                 QStringLiteral("Gas(FullScale) CH4(100%LEL) ----(---) H2_CO-H2(2000ppm) ----(---) ----(---) "
                                "Temperature"));
        QCOMPARE(lineStarting(lines, "Avg"), QStringLiteral("Avg 10 %LEL ----- ----- ----- ----- *****"));
        const QString hidden = modelSwitch ? QStringLiteral("03/07 09:01:00") : QStringLiteral("-----");
        QCOMPARE(lineStarting(lines, "Max Date/Time"),
                 QStringLiteral("Max Date/Time 03/07 09:10:00 ----- %1 ----- ----- *****").arg(hidden));
        // a minimum without a date reads "*****"
        QCOMPARE(lineStarting(lines, "Min Date/Time"),
                 QStringLiteral("Min Date/Time ***** ----- %1 ----- ----- *****").arg(modelSwitch ? "*****" : "-----"));
        const QString warning = modelSwitch ? QStringLiteral("200 ppm") : QStringLiteral("-----");
        QCOMPARE(lineStarting(lines, "Warning"),
                 QStringLiteral("Warning 10 %LEL ----- %1 ----- ----- 6 C").arg(warning));
        QCOMPARE(lineStarting(lines, "TWA"),
                 QStringLiteral("TWA (A-1H) 5 %LEL ----- %1 ----- ----- 3 C")
                     .arg(modelSwitch ? QStringLiteral("100 ppm") : QStringLiteral("-----")));
    }

    // A bar hole: its sheet alone, no data count, no average and no alarm points.
    void barHoleSheet()
    {
        PdfPrint t;
        clsInterval r;
        trendChannels(r);
        r.header().Last = kStart.addSeconds(30);
        frmPrint p;
        p.DataType = frmPrint::BarHole;
        p.IntervalData = &r;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const QStringList lines = printedLines(t.file);
        QVERIFY(lines.contains(QStringLiteral("----- -----")));
        QCOMPARE(lineStarting(lines, "Sampling"),
                 QStringLiteral("Sampling Date/Time 3/7/2024 9:00:00 AM to 3/7/2024 9:00:30 AM"));
        QVERIFY(!lineStarting(lines, "Max Date/Time").isEmpty());
        for (const char *absent : {"Avg", "Warning", "TWA", "Data Count", "No "})
            QVERIFY2(lineStarting(lines, absent).isEmpty(), absent);
        QCOMPARE(lines.last(), lineStarting(lines, "Min Date/Time"));
    }

    // An alarm trend's date row is its alarm time, or a sampling time for a record taken as
    // an interval sampling; it has the alarm points but no statistics.
    void alarmSheet_data()
    {
        QTest::addColumn<int>("sampling");
        QTest::addColumn<QString>("dateRow");
        QTest::newRow("alarm") << 0 << "Alarm Date/Time 3/7/2024 9:00:00 AM";
        QTest::newRow("sampled") << 2 << "Sampling Date/Time 3/7/2024 9:00:00 AM";
    }
    void alarmSheet()
    {
        QFETCH(int, sampling);
        QFETCH(QString, dateRow);
        PdfPrint t;
        clsAlarm r;
        trendChannels(r);
        r.header().Sampling = qint16(sampling);
        r.header().AH1 = 0;
        r.setDataCount(720);
        t.fillGrid({{"No", "Date/Time", "a", "b", "c", "d", "e", "f"}});
        frmPrint p;
        p.DataType = frmPrint::AlarmTrend;
        p.AlarmData = &r;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const QStringList lines = printedLines(t.file);
        QVERIFY(lines.contains(dateRow));
        QCOMPARE(lineStarting(lines, "Data Count"), QStringLiteral("Data Count 720"));
        QVERIFY(lineStarting(lines, "Avg").isEmpty() && lineStarting(lines, "Max").isEmpty());
        QVERIFY(lineStarting(lines, "TWA").startsWith(QLatin1String("TWA 5 %LEL")));
    }

    // The table reports: their own headings or the grid's, the cells they copy, and the rows of a
    // long table all printed over several pages.
    void tables_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<int>("printedCells");
        QTest::newRow("calibration") << 3 << 10 << "No Date/Time Ch1 Ch2 Ch3 Ch4 Ch5" << 8;
        QTest::newRow("bump test") << 10 << 8 << "No Date/Time Ch1 Ch2 Ch3 Ch4 Ch5" << 8;
        QTest::newRow("snapshot") << 11 << 10
                                  << "No User ID Station ID Date/Time ----(---) CO(500ppm) ----(---) ----(---) "
                                     "----(---) ----(---)"
                                  << 10;
        QTest::newRow("leak check, 7 columns") << 13 << 7 << "H0 H1 H2 H3 H4 H5 H6" << 7;
        QTest::newRow("leak check, 6 columns") << 13 << 6 << "H0 H1 H2 H3 H4 H5" << 6;
        QTest::newRow("benzene") << 16 << 6 << "No User ID Station ID Date/Time Data CO(500ppm)" << 6;
        QTest::newRow("benzene, no names") << 16 << 6 << "No User ID Station ID Date/Time Data ----(---)" << 6;
    }
    void tables()
    {
        QFETCH(int, kind);
        QFETCH(int, cols);
        QFETCH(QString, headings);
        QFETCH(int, printedCells);
        PdfPrint t;
        QList<QStringList> rows;
        QStringList head;
        for (int c = 0; c < cols; ++c)
            head << QStringLiteral("H%1").arg(c);
        rows << head;
        constexpr int kRows = 99;  // two pages; a wider row number runs into the next column
        for (int r = 1; r <= kRows; ++r) {
            QStringList row{QString::number(r)};  // the narrow first column holds the row number
            for (int c = 1; c < cols; ++c)
                row << QStringLiteral("r%1c%2").arg(r).arg(c);
            rows << row;
        }
        t.fillGrid(rows);
        clsHistory history;
        clsSnapShot snap;
        clsLeak leak;
        if (!QTest::currentDataTag() || !QByteArray(QTest::currentDataTag()).contains("no names"))
            setGasChannel(snap, 1, QStringLiteral("CO"), 500, 0, QStringLiteral("ppm"));
        frmPrint p;
        p.DataType = kind;
        p.HistData = &history;
        p.SnapData = &snap;
        p.LeakData = &leak;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const QStringList lines = printedLines(t.file);
        QVERIFY2(lines.contains(headings), qPrintable(lines.join(QLatin1Char('\n'))));
        for (int r = 1; r <= kRows; ++r) {
            QStringList cells{QString::number(r)};
            for (int c = 1; c < printedCells; ++c)
                cells << QStringLiteral("r%1c%2").arg(r).arg(c);
            QVERIFY2(lines.contains(cells.join(QLatin1Char(' '))), qPrintable(cells.join(QLatin1Char(' '))));
        }
        QVERIFY(TestSupport::pdfPages(t.file).size() >= 2);
        QVERIFY(lines.count(headings) >= 2);
    }

    // Row numbers print whole and clear of the date beside them, however many rows a log has (a
    // setting-change log of a full memory counts 15,545, an interval trend up to 100,000), and no
    // word of the table is cut or below 6 points.
    void wideRowNumbersKeepClearOfTheDate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cols");
        QTest::newRow("setting changes") << 14 << 4;
        QTest::newRow("interval trend") << 1 << 8;
        QTest::newRow("alarm trend") << 2 << 8;
    }
    void wideRowNumbersKeepClearOfTheDate()
    {
        QFETCH(int, kind);
        QFETCH(int, cols);
        PdfPrint t;
        QList<QStringList> rows{{QStringLiteral("No"), QStringLiteral("Date/Time"), QStringLiteral("Setting"),
                                 QStringLiteral("Value")}};
        rows[0].resize(cols);
        const QStringList numbers{"1", "9999", "10000", "15545", "16361", "100000"};
        for (const QString &n : numbers) {
            QStringList row{n, n.size() % 2 ? QStringLiteral("6/19/2024 10:00:00 AM")
                                            : QStringLiteral("2024/06/19 10:00:00")};
            for (int c = 2; c < cols; ++c)
                row << (kind == 14 ? QStringLiteral("Alarm Point %1").arg(c) : QStringLiteral("123.4"));
            rows << row;
        }
        t.fillGrid(rows);
        clsInterval interval;
        clsAlarm alarm;
        clsSettingEvent settings;
        frmPrint p;
        p.DataType = kind;
        p.IntervalData = &interval;
        p.AlarmData = &alarm;
        p.SettingData = &settings;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const auto pages = TestSupport::pdfLayout(t.file);
        const QStringList faults = TestSupport::pdfLayoutFaults(pages);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QStringList unreadable = TestSupport::pdfUnreadableWords(t.file, pages, t.dir.filePath(QStringLiteral("page")));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
        const QStringList lines = printedLines(t.file);
        for (const QString &n : numbers)
            QVERIFY2(lineStarting(lines, n + QLatin1Char(' ')).size() > n.size(), qPrintable(n));
    }

    // A record of several rows, its number in the first, is never parted by a page break: a
    // calibration or bump test, and a normal-operation snapshot with its status row.
    void recordsStayWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("recordRows");
        QTest::newRow("calibration") << 3 << 10 << 3;
        QTest::newRow("snapshot") << 11 << 10 << 2;
    }
    void recordsStayWhole()
    {
        QFETCH(int, kind);
        QFETCH(int, cols);
        QFETCH(int, recordRows);
        PdfPrint t;
        QList<QStringList> rows{QStringList(cols, QStringLiteral("H"))};
        constexpr int kRecords = 101;
        for (int k = 1; k <= kRecords; ++k)
            for (int r = 0; r < recordRows; ++r) {
                QStringList row(cols);
                row[0] = r == 0 ? QString::number(k) : QString();
                row[4] = QStringLiteral("k%1r%2").arg(k).arg(r);
                rows << row;
            }
        t.fillGrid(rows);
        clsHistory history;
        clsSnapShot snap;
        frmPrint p;
        p.DataType = kind;
        p.HistData = &history;
        p.SnapData = &snap;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const auto pages = TestSupport::pdfLayout(t.file);
        QVERIFY(pages.size() >= 3);
        int printed = 0;
        for (const auto &page : pages) {
            QSet<int> first, last;
            for (const auto &w : page.words) {
                static const QRegularExpression cell(QStringLiteral("^k(\\d+)r(\\d+)$"));
                const QRegularExpressionMatch m = cell.match(w.text);
                if (!m.hasMatch())
                    continue;
                if (m.captured(2).toInt() == 0)
                    first << m.captured(1).toInt();
                if (m.captured(2).toInt() == recordRows - 1)
                    last << m.captured(1).toInt();
            }
            QCOMPARE(first, last);
            printed += int(first.size());
        }
        QCOMPARE(printed, kRecords);
    }

    // A table report of many pages into a PDF on a disk that fills while it is printed: the user
    // reads the file and the system's reason in the interface language, and an older file stays.
    void manyPagesOnAFullDisk_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("English") << false;
        QTest::newRow("Japanese") << true;
    }
    void manyPagesOnAFullDisk()
    {
        QFETCH(bool, japanese);
        PdfPrint t;
        FullDisk disk;
        QVERIFY(disk.isValid());
        t.file = disk.filePath(QStringLiteral("report.pdf"));
        Printers::setPdfFile(t.file);
        const QByteArray old = "%PDF older report";
        {
            QFile f(t.file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        QList<QStringList> rows{{"H0", "H1", "H2", "H3", "H4", "H5", "H6", "H7"}};
        for (int r = 1; r <= 1500; ++r) {  // some 30 pages
            QStringList row{QString::number(r)};
            for (int c = 1; c < 8; ++c)
                row << QStringLiteral("r%1c%2").arg(r).arg(c);
            rows << row;
        }
        t.fillGrid(rows);
        clsHistory history;
        frmPrint p;
        p.DataType = 3;
        p.HistData = &history;
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        disk.fillLeaving(12 * 1024);
        QString error;
        const bool printed = t.print(p, &error);
        disk.free();
        QVERIFY(!printed);
        QCOMPARE(error, t.file + QStringLiteral(": ") + disk.reason());
        QFile f(t.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
    }

    // An alarm-trend table has a rule under its 361st row, the alarm moment.
    void alarmTableRule()
    {
        PdfPrint t;
        QList<QStringList> rows{{"No", "Date/Time", "a", "b", "c", "d", "e", "f"}};
        for (int r = 1; r <= 370; ++r)
            rows << QStringList{QString::number(r), "09:00:00", QStringLiteral("R%1").arg(r), "2", "3", "4", "5", "6"};
        t.fillGrid(rows);
        clsAlarm r;
        frmPrint p;
        p.DataType = frmPrint::AlarmTrend;
        p.AlarmData = &r;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        // the page of row 361, drawn at 72 dots per inch: a dark line across it between rows 361 and 362
        const auto pages = TestSupport::pdfLayout(t.file);
        int page = -1;
        double above = 0, below = 0;
        for (const auto &pg : pages)
            for (const auto &w : pg.words)
                if (w.text == QLatin1String("R361"))
                    page = w.page, above = w.yMax;
        for (const auto &w : pages.at(size_t(qMax(page, 0))).words)
            if (w.text == QLatin1String("R362"))
                below = w.yMin;
        QVERIFY(page >= 0 && below > above);
        const QString png = t.dir.filePath(QStringLiteral("page"));
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                    QStringLiteral("-f"), QString::number(page + 1), QStringLiteral("-l"),
                                    QString::number(page + 1), QStringLiteral("-singlefile"), t.file, png}),
                 0);
        const QImage image(png + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        const auto ruled = [&image](int y) {
            int dark = 0;
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
            return dark > image.width() / 2;
        };
        bool found = false;
        for (int y = int(above); y <= int(below) + 1 && !found; ++y)
            found = ruled(y);
        QVERIFY(found);
        // and nowhere else between data rows of that page
        int rules = 0;
        for (int y = int(above) + 20; y < image.height(); ++y)
            rules += ruled(y) && !ruled(y - 1);
        QCOMPARE(rules, 0);
    }
};

QTEST_MAIN(tst_printreports)
#include "tst_printreports.moc"
