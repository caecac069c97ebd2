// The printed trend graph's contents: which readings become points, the value each point gets
// (full scale, the unit of a dual-range channel, display rounding, gaps), the event marks and the
// alarm mark; and a graph printout on a PDF page, under the log's property sheet.
#include <QProcess>
#include <QtTest>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "platform/Dialogs.h"
#include "print/TrendPrintGraph.h"
#include "print/frmPrint.h"
#include "support/GasChannels.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"

using TestSupport::setGasChannel;

namespace {
const VbDate kStart = VbDate::fromParts(2024, 3, 7, 9, 0, 0);
constexpr float kGap = -0.01f;

// An interval trend with one reading per value of channel 0 (the other channels constant).
void fillInterval(clsInterval &r, const QList<float> &readings)
{
    setGasChannel(r, 0, QStringLiteral("CO"), 500, 0, QStringLiteral("ppm"));
    r.header().Names = QStringLiteral("iv0001");
    r.setDataCount(qint32(readings.size()));
    for (qint32 i = 0; i < readings.size(); ++i) {
        r.setDateTimes(i, kStart.addSeconds(10 * i));
        r.setGasValue(0, i, readings[i]);
        for (int c = 1; c < 6; ++c)
            r.setGasValue(c, i, 20.9f);
    }
}

QList<float> points(const uclTsmGraph &g, int series)
{
    QList<float> out;
    for (int n = 0; n < g.SampleCount(); ++n)
        out << g.valueY(series, n);
    return out;
}
}  // namespace

class tst_trendprintgraph : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ResetGlobals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        gPrintLineWidths = {3, 2};
    }

    // A run of equal readings is drawn by its ends; readings are limited to the full scale and
    // rounded to their decimals; no data and status codes are gaps.
    void intervalPoints_data()
    {
        QTest::addColumn<QList<float>>("readings");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QList<float>>("drawn");
        QTest::newRow("constant") << QList<float>{5, 5, 5, 5} << QList<int>{0, 3} << QList<float>{5, 5};
        QTest::newRow("step keeps its edge")
            << QList<float>{5, 5, 5, 7, 7, 7} << QList<int>{0, 2, 3, 5} << QList<float>{5, 5, 7, 7};
        QTest::newRow("full scale and gaps")
            << QList<float>{600, -101, -118, -104, 12.4f} << QList<int>{0, 1, 2, 3, 4}
            << QList<float>{500, kGap, kGap, kGap, 12};
    }
    void intervalPoints()
    {
        QFETCH(QList<float>, readings);
        QFETCH(QList<int>, indexes);
        QFETCH(QList<float>, drawn);
        clsInterval r;
        fillInterval(r, readings);
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &r;
        LoadTrendPrintGraph(p);
        const uclTsmGraph &g = *p.tsmPrint;
        QCOMPARE(g.SampleCount(), qint32(indexes.size()));
        for (int n = 0; n < indexes.size(); ++n)
            QCOMPARE(g.valueX(n), kStart.addSeconds(10 * indexes[n]));
        QCOMPARE(points(g, 0), drawn);
        QVERIFY(!g.CursorVisible());
        QCOMPARE(g.DrawLineWidth(), 3.0f);
        QCOMPARE(g.TitleTop(), QStringLiteral("Data Browse (iv0001) - Interval Trend"));
        QCOMPARE(g.TitleBottom(), QStringLiteral("Sampling Date/Time: 07-Mar-24 09:00:00 to 07-Mar-24 09:00:%1")
                                      .arg(10 * (readings.size() - 1), 2, 10, QLatin1Char('0')));
    }

    // A dual-range channel in vol% is divided by its factor and put on its step grid before the
    // full-scale test; in %LEL it is tested against the low range's full scale as it is.
    void dualRange_data()
    {
        QTest::addColumn<int>("unitIR");
        QTest::addColumn<QList<float>>("drawn");
        QTest::addColumn<QString>("format");
        // readings 50 and 130 %LEL; factor 20: 2.5 and 6.5 vol%, steps of 0.5 vol%, full scales 5 vol% and 100 %LEL
        QTest::newRow("vol%") << -175 << QList<float>{2.5f, 5} << QStringLiteral("#0.0");
        QTest::newRow("%LEL") << -173 << QList<float>{50, 100} << QStringLiteral("#0");
    }
    void dualRange()
    {
        QFETCH(int, unitIR);
        QFETCH(QList<float>, drawn);
        QFETCH(QString, format);
        clsInterval r;
        fillInterval(r, {50, 130});
        setGasChannel(r, 0, QStringLiteral("CH4"), 5, 1, QStringLiteral("vol%"));
        LogChannel &ch = r.channel(0);
        ch.Desit = 0.5f;
        ch.Factor = 20;
        ch.Full_l = 100;
        ch.Point_l = 0;
        ch.Unit_l = QStringLiteral("%LEL");
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &r;
        p.UnitIR = qint16(unitIR);
        LoadTrendPrintGraph(p);
        QCOMPARE(points(*p.tsmPrint, 0), drawn);
        QCOMPARE(p.tsmPrint->FormatY(0), format);
    }

    // A vol% channel without a step cannot be drawn: the print fails before the printer is asked.
    void noStepFailsBeforePrinting()
    {
        clsInterval r;
        fillInterval(r, {50, 60});
        LogChannel &ch = r.channel(0);
        ch.Factor = 20;
        ch.Desit = 0;
        ch.Unit_l = QStringLiteral("%LEL");
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.PrintType = true;
        p.IntervalData = &r;
        p.UnitIR = -175;
        Dialogs::setScripted(true);
        Dialogs::clearShown();
        QString error;
        QVERIFY(!p.GoPrinter(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // Events become marks of their channel, but not the unit codes of a dual-range channel, and
    // the temperature channel gets none.
    void eventMarks()
    {
        clsInterval r;
        fillInterval(r, {1, 2, 3});
        r.setEventCount(4);
        const float codes[] = {-104, -173, -175, -174};
        for (int k = 0; k < 4; ++k) {
            r.setEventDateTimes(k, kStart.addSeconds(5 + k));
            r.setGasEvent(0, k, codes[k]);
            r.setGasEvent(5, k, -104.0f);
        }
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &r;
        LoadTrendPrintGraph(p);
        const uclTsmGraph &g = *p.tsmPrint;
        QCOMPARE(g.EventCount(0), qint16(2));
        QCOMPARE(g.EventFlag(0, 0), QStringLiteral("ALARM"));
        QCOMPARE(g.EventX(0, 0), kStart.addSeconds(5));
        QCOMPARE(g.EventFlag(0, 1), QStringLiteral("ppm"));
        QCOMPARE(g.EventX(0, 1), kStart.addSeconds(8));
        QCOMPARE(g.EventCount(5), qint16(0));
    }

    // A long trend prints whole: every changing value is a point.
    void aLongTrendPrintsWhole()
    {
        clsInterval r;
        QList<float> readings;
        for (int i = 0; i < 16400; ++i)
            readings << float(i % 2);
        fillInterval(r, readings);
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &r;
        LoadTrendPrintGraph(p);
        QCOMPARE(p.tsmPrint->SampleCount(), qint32(16400));
        QCOMPARE(p.tsmPrint->valueX(16399), kStart.addSeconds(10 * 16399));
    }

    // Every alarm sample is a point; a full record marks the alarm moment.
    void alarmSamples_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("marked");
        QTest::newRow("full") << 720 << true;
        QTest::newRow("361 samples") << 361 << false;
    }
    void alarmSamples()
    {
        QFETCH(int, samples);
        QFETCH(bool, marked);
        clsAlarm r;
        setGasChannel(r, 1, QStringLiteral("H2S"), 30, 1, QStringLiteral("ppm"));
        r.setDataCount(samples);
        for (int i = 0; i < samples; ++i) {
            r.setDateTimes(i, kStart.addSeconds(i));
            r.setValue(1, i, float(i % 3) + 0.26f);
        }
        frmPrint p;
        p.DataType = frmPrint::AlarmTrend;
        p.AlarmData = &r;
        LoadTrendPrintGraph(p);
        const uclTsmGraph &g = *p.tsmPrint;
        QCOMPARE(g.SampleCount(), qint32(samples));
        QCOMPARE(g.valueY(1, 4), 1.3f);
        QVERIFY(g.TitleTop().endsWith(QLatin1String(" - Alarm Trend")));
        QCOMPARE(g.EventFlag(1000, 360), marked ? QStringLiteral("Alarm") : QString());
        QCOMPARE(g.EventVisible(1000), marked);
    }

    // A channel not in use (no name, full scale -101, no readings) is left out of the printout as the
    // viewer leaves it out: no line and no scale, neither from its -101 readings nor from a range
    // made up without readings.
    void channelsNotInUse_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::newRow("interval") << int(frmPrint::IntervalTrend);
        QTest::newRow("alarm") << int(frmPrint::AlarmTrend);
    }
    void channelsNotInUse()
    {
        QFETCH(int, dataType);
        clsInterval interval;
        clsAlarm alarm;
        const auto fill = [](auto &r, auto setValue) {
            setGasChannel(r, 0, QStringLiteral("H2S"), 30, 1, QStringLiteral("ppm"));
            r.header().Names = QStringLiteral("tr0001");
            r.setDataCount(40);
            for (int i = 0; i < 40; ++i) {
                r.setDateTimes(i, kStart.addSeconds(10 * i));
                for (int c = 0; c < 6; ++c)
                    setValue(r, c, i, c == 0 ? float(i % 5) + 12 : -101.0f);
            }
        };
        if (dataType == frmPrint::IntervalTrend)
            fill(interval, [](clsInterval &r, int c, int i, float v) { r.setGasValue(c, i, v); });
        else
            fill(alarm, [](clsAlarm &r, int c, int i, float v) { r.setValue(c, i, v); });
        TestSupport::PdfPrint t;
        frmPrint p;
        p.DataType = dataType;
        p.PrintType = true;
        p.IntervalData = &interval;
        p.AlarmData = &alarm;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const auto pages = TestSupport::pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        QStringList scale;
        for (const auto &w : pages[0].words)
            if (w.yMin > 0.4 * pages[0].height && w.text.contains(QLatin1Char('.')))
                scale << w.text;
        QVERIFY(scale.contains(QStringLiteral("12.0")));  // the H2S scale
        for (const QString &made : {QStringLiteral("-101.0"), QStringLiteral("-10.1"), QStringLiteral("0.1")})
            QVERIFY2(!scale.contains(made), qPrintable(scale.join(QLatin1Char(' '))));
        const uclTsmGraph &g = *p.tsmPrint;
        for (int c = 0; c < 6; ++c)
            QCOMPARE(g.SampleVisible(c), c == 0);
        if (dataType == frmPrint::AlarmTrend)
            QCOMPARE(g.valueY(1, 3), kGap);  // a -101 reading is no data, whatever the full scale
    }

    // The printout: the header and the property sheet above, the graph in its box from 40 % to
    // 85 % of the page.
    void graphOnPaper()
    {
        TestSupport::PdfPrint t;
        clsInterval r;
        QList<float> readings;
        for (int i = 0; i < 60; ++i)
            readings << float(i);
        fillInterval(r, readings);
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.PrintType = true;
        p.IntervalData = &r;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const auto pages = TestSupport::pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        double property = -1, title = -1, lowest = 0;
        for (const auto &w : pages[0].words) {
            if (w.text == QLatin1String("Property"))
                property = w.yMin;
            if (w.text == QLatin1String("(iv0001)"))
                title = w.yMin;
            lowest = std::max(lowest, w.yMax);
        }
        QVERIFY(property > 0 && property < 0.4 * pages[0].height);
        QVERIFY(title > 0.4 * pages[0].height);
        QVERIFY(lowest < 0.9 * pages[0].height);
    }

    // The graph's labels and titles take the program's type, but none is printed below 6 points:
    // with the settings' font at 5 points every word on the page is at least 6 points high (the box
    // of a 6-point line of the face is 6.7 points), and a dual-range channel prints its scale under
    // the unit the print asks for.
    void noGraphTextBelowSixPoints_data()
    {
        QTest::addColumn<int>("unitIR");
        QTest::addColumn<QString>("unit");
        QTest::newRow("%LEL") << -173 << QStringLiteral("%LEL");
        QTest::newRow("vol%") << -175 << QStringLiteral("vol%");
    }
    void noGraphTextBelowSixPoints()
    {
        QFETCH(int, unitIR);
        QFETCH(QString, unit);
        const AppFontDesc font = gAppFont;
        gAppFont.name = QStringLiteral("Arial");
        gAppFont.size = 5;
        TestSupport::PdfPrint t;
        clsInterval r;
        QList<float> readings;
        for (int i = 0; i < 60; ++i)
            readings << float(20 + i);  // 1 to 3.95 vol%
        fillInterval(r, readings);
        setGasChannel(r, 0, QStringLiteral("CH4"), 5, 1, QStringLiteral("vol%"));
        LogChannel &ch = r.channel(0);
        ch.Desit = 0.5f;
        ch.Factor = 20;
        ch.Full_l = 100;
        ch.Point_l = 0;
        ch.Unit_l = QStringLiteral("%LEL");
        frmPrint p;
        gAppFont = font;
        p.DataType = frmPrint::IntervalTrend;
        p.PrintType = true;
        p.UnitIR = qint16(unitIR);
        p.IntervalData = &r;
        QString error;
        QVERIFY2(t.print(p, &error), qPrintable(error));
        const auto pages = TestSupport::pdfLayout(t.file);
        QCOMPARE(pages.size(), size_t(1));
        QStringList small, graphWords;
        for (const auto &w : pages[0].words) {
            if (w.yMax - w.yMin < 6.6)
                small << QStringLiteral("%1 (%2)").arg(w.text).arg(w.yMax - w.yMin);
            if (w.yMin > 0.4 * pages[0].height)
                graphWords << w.text;
        }
        QVERIFY2(small.isEmpty(), qPrintable(small.join(u' ')));
        QVERIFY2(graphWords.contains(unit), qPrintable(graphWords.join(u' ')));
        QVERIFY(!graphWords.contains(unit == QLatin1String("vol%") ? QStringLiteral("%LEL") : QStringLiteral("vol%")));
    }

    // The traces on paper are lines to be seen, half a point wide at least, whatever the settings'
    // pen widths in device pixels: a yellow trace drawn across the page, read back at 576 dots per
    // inch (8 dots a point), is four dots high (three at least whole).
    void tracesAreVisibleOnPaper()
    {
        const auto colours = gGraphColors;
        const auto widths = gPrintLineWidths;
        gGraphColors[0] = 57568;  // the temperature channel's yellow
        gPrintLineWidths = {1, 1};
        TestSupport::PdfPrint t;
        clsInterval r;
        fillInterval(r, QList<float>(60, 250.0f));
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.PrintType = true;
        p.IntervalData = &r;
        QString error;
        const bool printed = t.print(p, &error);
        gGraphColors = colours;
        gPrintLineWidths = widths;
        QVERIFY2(printed, qPrintable(error));
        const QString png = t.dir.filePath(QStringLiteral("strip"));
        // a strip across the middle of the page, top to bottom
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("576"), QStringLiteral("-png"),
                                    QStringLiteral("-x"), QStringLiteral("2300"), QStringLiteral("-y"),
                                    QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("16"),
                                    QStringLiteral("-H"), QStringLiteral("7000"), QStringLiteral("-singlefile"),
                                    t.file, png}),
                 0);
        const QImage image(png + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        const auto yellow = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 128; };
        int thinnest = image.height();
        for (int x = 0; x < image.width(); ++x) {
            int dots = 0;
            for (int y = 0; y < image.height(); ++y)
                dots += yellow(image.pixel(x, y));
            thinnest = std::min(thinnest, dots);
        }
        QVERIFY2(thinnest >= 3 && thinnest < 12, qPrintable(QString::number(thinnest)));
    }
};

QTEST_MAIN(tst_trendprintgraph)
#include "tst_trendprintgraph.moc"
