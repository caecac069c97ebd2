#include <QtTest>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/GeneralDate.h"
#include "core/Rounding.h"
#include "core/VbDate.h"
#include "graph/GraphCursorLine.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "platform/Twips.h"
#include "support/GraphTexts.h"
#include "support/PdfText.h"
#include "support/TextSeen.h"

namespace {
constexpr float NoData = -0.01f;

struct Series {
    QString name;
    QColor color;
    QString unit;
    QString format;
    float fullScale = 100;
    QString formatLow;
    float fullScaleLow = 0;
};

struct Mark {
    int series;
    int sample;  // the mark stands at this sample's time
    QString label;
};

struct Trend {
    std::vector<Series> series;
    int samples = 100;
    int step = 60;  // seconds between samples
    std::function<float(int series, int sample)> value = [](int, int i) { return float(i % 50); };
    std::vector<Mark> marks;
    int commonSample = -1;  // the alarm sample's label in the common list
    QString titleTop = QStringLiteral("Interval trend");
    QString titleBottom = QStringLiteral("QM-7T 12345");
};

const VbDate kStart = VbDate::fromParts(2026, 3, 15, 14, 30, 5);

VbDate timeOf(const Trend &t, int i) { return kStart.addSeconds(qint64(i) * t.step); }

// Loads a trend in the order the data viewer follows.
void load(uclTsmGraph &g, const Trend &t)
{
    g.Clear();
    g.setCursorVisible(true);
    QFont f = g.Font();
    f.setBold(true);
    g.setFont(f);
    for (const Series &s : t.series) {
        const int n = g.AddSample(s.name, s.color, s.unit, s.format, s.fullScale, s.formatLow, s.fullScaleLow);
        g.setEventVisible(n, true);
    }
    g.setTitleTop(t.titleTop);
    g.setTitleBottom(t.titleBottom);
    g.setFormatX(QStringLiteral("hh:nn:ss"));
    for (int i = 0; i < t.samples && i <= uclTsmGraph::MaxSamples(); ++i) {
        g.setValueX(i, timeOf(t, i));
        for (int s = 0; s < int(t.series.size()); ++s)
            g.setValueY(s, i, t.value(s, i));
    }
    std::vector<int> counts(t.series.size(), 0);
    for (const Mark &m : t.marks) {
        const int k = counts[size_t(m.series)]++;
        g.setEventX(m.series, k, timeOf(t, m.sample));
        g.setEventFlag(m.series, k, m.label);
    }
    for (int s = 0; s < int(t.series.size()); ++s)
        g.setEventCount(s, qint16(counts[size_t(s)]));
    if (t.commonSample >= 0) {
        g.setEventFlag(g.SampleDataCount(), t.commonSample, QStringLiteral("ALARM"));
        g.setEventVisible(g.SampleDataCount(), true);
    }
    g.setSampleCount(std::min(t.samples, uclTsmGraph::MaxSamples() + 1));
    for (int s = 0; s < int(t.series.size()); ++s)
        g.setSampleVisible(s, true);
    g.setZoom(1);
    g.setMinX(0);
    g.setMaxX(0);
    g.setMinY(0);
    g.setMaxY(0);
    g.Refresh();
}

Series co() { return {"CO", QColor(255, 0, 0), "ppm", "#0", 500, "", 0}; }
Series o2() { return {"O2", QColor(0, 0, 255), "vol%", "#0.0", 25, "", 0}; }

QLabel *readout(uclTsmGraph &g) { return g.findChild<QLabel *>(QStringLiteral("lblMsg")); }
QScrollBar *scrollBar(uclTsmGraph &g) { return g.findChild<QScrollBar *>(QStringLiteral("hslWidth")); }
GraphCursorLine *cursorLine(uclTsmGraph &g) { return g.findChild<GraphCursorLine *>(QStringLiteral("linCursor")); }

int toPx(double twips) { return int(RoundHalfEven(twips / Twips::perPixelX())); }
int toPy(double twips) { return int(RoundHalfEven(twips / Twips::perPixelY())); }

// Rows of one image column inside [top, bottom] that show the colour.
std::vector<int> rowsOf(const QImage &img, int x, int top, int bottom, const QColor &c)
{
    std::vector<int> rows;
    for (int y = std::max(0, top); y <= std::min(img.height() - 1, bottom); ++y) {
        if (img.pixelColor(x, y) == c)
            rows.push_back(y);
    }
    return rows;
}

// Rows that make one level line at the row, give or take one.
bool levelAt(const std::vector<int> &rows, int row)
{
    return !rows.empty() && std::abs(rows.front() - row) <= 1 && std::abs(rows.back() - row) <= 1;
}

// The trend loaded and drawn with its series' range fixed at 0 to 10 and no cursor.
QImage drawnFrom0To10(uclTsmGraph &g, const Trend &t)
{
    load(g, t);
    g.setMinY(0);
    g.setMaxY(10);
    g.setCursorVisible(false);
    g.Refresh();
    return g.Picture()->image();
}

// The trend loaded and drawn with each series' own range fixed at 0 to 10 and no cursor.
QImage drawnEachFrom0To10(uclTsmGraph &g, const Trend &t)
{
    load(g, t);
    for (int s = 0; s < int(t.series.size()); ++s) {
        g.setMinY(0, s);
        g.setMaxY(10, s);
    }
    g.setCursorVisible(false);
    g.Refresh();
    return g.Picture()->image();
}

QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(-1))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Draws the graph into the print window's box on a PDF page, with fresh automatic Y ranges;
// drawn(page width, page height) runs while the drawing's layout is in force.
void printGraph(uclTsmGraph &g, const QString &file, const std::function<void(float, float)> &drawn)
{
    QPdfWriter pdf(file);
    pdf.setResolution(600);
    QPainter painter(&pdf);
    painter.setFont(QFont(QStringLiteral("Sans"), 9));
    const float page = float(pdf.width() * 1440.0 / pdf.resolution());
    const float height = float(pdf.height() * 1440.0 / pdf.resolution());
    g.setDrawLineWidth(3);
    g.setScaleLineWidth(2);
    g.setDrawObj(&painter);
    g.setSetDrawLeft(page * 0.02f);
    g.setSetDrawTop(height * 0.4f);
    g.setSetDrawWidth(page * 0.95f);
    g.setSetDrawHeight(height * 0.45f);
    for (int s = 0; s < g.SampleDataCount(); ++s)
        g.setMaxY(0, s);
    g.Refresh();
    drawn(page, height);
    g.setDrawObj(nullptr);
}

// The graph on a window of the size the data viewer gives it.
struct Shown {
    Shown()
    {
        g.resize(Twips::toPixelsX(9600), Twips::toPixelsY(7000));
        g.show();
    }
    uclTsmGraph g;
};
}  // namespace

class TestGraph : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Series slots, the common list and the stores' bounds as the hosts meet them.
    void slotsAndBounds()
    {
        uclTsmGraph g;
        QCOMPARE(g.SampleDataCount(), 1);
        QCOMPARE(g.ValueName(0), QString());
        QCOMPARE(g.AddSample("Temperature", Qt::red, "C", "", 50, "", 0), 0);
        QCOMPARE(g.SampleDataCount(), 1);
        QCOMPARE(g.AddSample("Temperature", Qt::blue, "C", "#0.0", 50, "", 0), 1);
        QCOMPARE(g.AddSample("CO", Qt::green, "ppm", "#0", 500, "", 0), 2);
        QCOMPARE(g.SampleDataCount(), 3);
        QCOMPARE(g.ValueName(0), QStringLiteral("Temperature"));
        QCOMPARE(g.ValueName(1), QStringLiteral("Temp."));
        QCOMPARE(g.FormatY(0), QString());  // an empty format keeps the slot's
        QCOMPARE(g.ValueName(3), QString());
        QCOMPARE(g.ValueColor(3), QColor(0, 0, 0));

        // at or beyond N the labels and the visibility are the common list's
        g.setEventFlag(3, 5, "x");
        QCOMPARE(g.EventFlag(7, 5), QStringLiteral("x"));
        g.setEventVisible(7, true);
        QVERIFY(g.EventVisible(3));
        QVERIFY(!g.EventVisible(0));
        g.setEventFlag(0, 2048, "x");  // the last entry stays empty
        QCOMPARE(g.EventFlag(0, 2048), QString());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.EventFlag(0, 2049));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.EventFlag(-1, 0));

        // the axis grows as it is written, beyond any fixed room
        g.setValueX(20000, kStart);
        QCOMPARE(g.valueX(19999), VbDate());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setValueX(uclTsmGraph::MaxSamples() + 1, kStart));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setValueX(-1, kStart));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.valueY(0, uclTsmGraph::MaxSamples() + 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.valueY(4, 0));
        g.setValueY(3, 0, 9);  // the spare slot takes no values
        QCOMPARE(g.valueY(3, 0), 0.0f);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setValueY(0, uclTsmGraph::MaxSamples() + 1, 1));
        g.setValueY(0, 30000, 4);
        QCOMPARE(g.valueY(0, 30000), 4.0f);
        QCOMPARE(g.valueY(0, 29999), 0.0f);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.FormatY(4));
        g.setMinY(5);
        QCOMPARE(g.MinY(0), 5.0f);
        g.setMaxY(5, 3);  // ignored on the spare slot
        QCOMPARE(g.MaxY(3), 0.0f);

        g.setSampleCount(2);
        g.setDataX(5, kStart);
        QCOMPARE(g.SampleCount(), 5);
        g.setDataX(uclTsmGraph::MaxSamples(), kStart.addDays(1));
        QCOMPARE(g.DataX(uclTsmGraph::MaxSamples()), VbDate());
        QCOMPARE(g.SampleCount(), 5);

        g.Clear();
        QCOMPARE(g.SampleCount(), 0);
        QCOMPARE(g.SampleDataCount(), 1);
        QCOMPARE(g.valueX(20000), kStart);  // the time axis stays

        // series are counted as added: a first series without a name keeps its slot
        QCOMPARE(g.AddSample("", Qt::red, "ppm", "#0", 100, "", 0), 0);
        QCOMPARE(g.AddSample("O2", Qt::blue, "vol%", "#0.0", 25, "", 0), 1);
        QCOMPARE(g.SampleDataCount(), 2);
        QCOMPARE(g.ValueName(0), QString());
        QCOMPARE(g.ValueName(1), QStringLiteral("O2"));
    }

    // A mark gets its seconds only once sample 0 holds a date, and raises the count to its index.
    void markTimes()
    {
        uclTsmGraph g;
        g.AddSample("CO", Qt::red, "ppm", "#0", 500, "", 0);
        g.setEventX(0, 3, kStart);
        QCOMPARE(g.EventCount(0), qint16(0));
        g.setValueX(0, kStart);
        g.setEventX(0, 3, kStart.addSeconds(60));
        QCOMPARE(g.EventCount(0), qint16(3));
        g.setEventX(0, 1, kStart);
        QCOMPARE(g.EventCount(0), qint16(3));
        g.setEventX(0, 2048, kStart);  // ignored
        QCOMPARE(g.EventX(0, 2048), VbDate());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setEventX(2, 0, kStart));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.EventCount(2));
    }

    // The X range, the time grid's step and the Y scale come from the data.
    void scalesFromData_data()
    {
        QTest::addColumn<float>("largest");
        QTest::addColumn<float>("smallest");
        QTest::addColumn<float>("fullScale");
        QTest::addColumn<float>("minY");
        QTest::addColumn<float>("maxY");
        QTest::newRow("up to 50.5 of 100") << 50.5f << 0.0f << 100.0f << 0.0f << 70.0f;
        QTest::newRow("up to 20.9 of 5") << 20.9f << 0.0f << 5.0f << 0.0f << 26.0f;
        QTest::newRow("zeros, full scale 100") << 0.0f << 0.0f << 100.0f << 0.0f << 10.0f;
        QTest::newRow("zeros, full scale 5") << 0.0f << 0.0f << 5.0f << 0.0f << 1.0f;
        QTest::newRow("down to -7.5") << 12.0f << -7.5f << 100.0f << -8.0f << 20.0f;
        QTest::newRow("down to -7.4") << 12.0f << -7.4f << 100.0f << -8.0f << 20.0f;
        QTest::newRow("no data only") << NoData << NoData << 100.0f << 0.0f << 0.0f;
    }

    // Scale labels stand in fixed columns from the left edge: however narrow the series' formats,
    // the third left-hand column ends before the plot's value ticks, so "9.0" never runs into them.
    void leftScaleColumnsEndBeforeThePlot()
    {
        Shown w;
        Trend t;
        t.series = {{"CH4", Qt::darkGreen, "%LEL", "#0", 10, "", 0}, {"O2", Qt::blue, "%", "#0", 10, "", 0},
                    {"CO", Qt::red, "ppm", "#0", 10, "", 0},         {"H2S", Qt::cyan, "ppm", "#0", 10, "", 0},
                    {"HCN", Qt::gray, "ppm", "#0", 10, "", 0},       {"Temp", Qt::black, "C", "#0", 10, "", 0}};
        load(w.g, t);
        const double thirdColumnEnd = 340 + 3 * 560;
        const double tick = 4 * Twips::perPixelX();
        QVERIFY2(w.g.xPos(w.g.MinX()) - tick > thirdColumnEnd,
                 qPrintable(QStringLiteral("plot starts at %1").arg(w.g.xPos(w.g.MinX()))));
        // and the right-hand columns end inside the picture
        QVERIFY(w.g.xPos(w.g.MaxX()) + tick + 3 * 560 <= Twips::width(w.g.Picture()) + Twips::perPixelX());
    }

    void scalesFromData()
    {
        QFETCH(float, largest);
        QFETCH(float, smallest);
        QFETCH(float, fullScale);
        QFETCH(float, minY);
        QFETCH(float, maxY);
        Shown w;
        Trend t;
        t.series = {{"CH4", Qt::darkGreen, "%LEL", "#0", fullScale, "", 0}};
        t.samples = 91;  // 90 minutes
        t.value = [&](int, int i) { return i == 40 ? largest : i == 41 ? smallest : (largest > 0 ? 0.0f : NoData); };
        load(w.g, t);
        QCOMPARE(w.g.MinX(), 0.0f);
        QCOMPARE(w.g.MaxX(), 5400.0f);
        QCOMPARE(w.g.PosXStp(), 540.0f);
        QCOMPARE(w.g.MinY(), minY);
        QCOMPARE(w.g.MaxY(), maxY);
        QCOMPARE(w.g.PosYStp(), (maxY - minY) / 10);
        QCOMPARE(w.g.FormatX(), QStringLiteral("mm/dd hh:nn:ss"));  // every layout sets it
        // one series: its axis on the right, the plot from the left edge
        QCOMPARE(w.g.xPos(0), 0.0f);
        QVERIFY(w.g.xPos(5400) < Twips::width(w.g.Picture()) - 370);
        // a range set by a host is kept
        w.g.setMinY(0);
        w.g.setMaxY(50);
        w.g.Refresh();
        QCOMPARE(w.g.MaxY(), 50.0f);
    }

    // Readings below zero stand inside the plot: a scale starts at the whole number at or below the
    // least of them (H2S at -0.1 ppm from -1, a temperature of -23.4 C from -24, readings all below
    // zero up to 0); no line runs out of the frame over the texts.
    void readingsBelowZeroInsideThePlot()
    {
        Shown w;
        Trend t;
        t.series = {{"H2S", QColor(255, 0, 255), "ppm", "#0.0", 30, "", 0},
                    {"Temp", QColor(0, 128, 0), "C", "#0.0", 60, "", 0},
                    {"CO2", QColor(0, 0, 255), "vol%", "#0.00", 5, "", 0}};
        t.value = [](int s, int i) {
            if (s == 0)
                return i == 40 ? -0.1f : 0.5f + float(i % 3);
            if (s == 1)
                return i == 60 ? -23.4f : -10.0f + float(i % 20);
            return -12.0f + float(i % 3);  // -12 to -10
        };
        load(w.g, t);
        QCOMPARE(w.g.MinY(0), -1.0f);
        QCOMPARE(w.g.MinY(1), -24.0f);
        QCOMPARE(w.g.MinY(2), -12.0f);
        QCOMPARE(w.g.MaxY(2), 0.0f);
        const QImage img = w.g.Picture()->image();
        const int left = toPx(w.g.xPos(w.g.MinX()));
        const int right = toPx(w.g.xPos(w.g.MaxX()));
        const int top = toPy(w.g.yPos(w.g.MaxY(0), 0));
        const int bottom = toPy(w.g.yPos(w.g.MinY(0), 0));
        for (int s = 0; s < 3; ++s)
            for (int x = left; x <= right; ++x) {
                const std::vector<int> rows = rowsOf(img, x, 0, img.height() - 1, t.series[size_t(s)].color);
                if (rows.empty())
                    continue;
                QVERIFY2(rows.front() >= top - 1 && rows.back() <= bottom + 1,
                         qPrintable(QStringLiteral("%1 at x %2 from row %3 to %4, the frame from %5 to %6")
                                        .arg(t.series[size_t(s)].name)
                                        .arg(x)
                                        .arg(rows.front())
                                        .arg(rows.back())
                                        .arg(top)
                                        .arg(bottom)));
            }
        const QStringList faults = TestSupport::graphTextOverlaps(w.g);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Missing readings (-0.01) leave gaps: a point, then a level line into the next reading.
    void gapsForNoData()
    {
        Shown w;
        Trend t;
        t.series = {co()};
        t.samples = 6;
        const float v[] = {5, NoData, 7, 8, NoData, NoData};
        t.value = [&](int, int i) { return v[i]; };
        const QImage img = drawnFrom0To10(w.g, t);
        const QColor red(255, 0, 0);
        const int top = toPy(w.g.yPos(10)) + 1;
        const int bottom = toPy(w.g.yPos(0)) - 1;
        const auto mid = [&](int a, int b) { return toPx((w.g.xPos(a * 60.0f) + w.g.xPos(b * 60.0f)) / 2); };
        QVERIFY(rowsOf(img, mid(0, 1), top, bottom, red).empty());
        const std::vector<int> level = rowsOf(img, mid(1, 2), top, bottom, red);
        QVERIFY(levelAt(level, toPy(w.g.yPos(7))));
        QVERIFY(!rowsOf(img, mid(2, 3), top, bottom, red).empty());
        QVERIFY(rowsOf(img, mid(3, 4), top, bottom, red).empty());
        QVERIFY(rowsOf(img, mid(4, 5), top, bottom, red).empty());
        // the point at sample 0
        QVERIFY(!rowsOf(img, toPx(w.g.xPos(0)), toPy(w.g.yPos(5)) - 1, toPy(w.g.yPos(5)) + 1, red).empty());
    }

    // A record denser than the picture's columns, with readings far outside the range and readings
    // that are no number, draws inside the picture only and keeps its in-range lines.
    void denseLinesLeavingThePicture()
    {
        Shown w;
        Trend t;
        t.series = {co()};
        t.samples = 20000;
        const float inf = std::numeric_limits<float>::infinity();
        const float odd[] = {1e30f, -1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
        t.value = [&](int, int i) { return i >= 10000 ? 5.0f : i % 7 == 0 ? odd[(i / 7) % 5] : float(i % 10); };
        const QImage img = drawnFrom0To10(w.g, t);
        const QColor red(255, 0, 0);
        // in the first half every column runs off both edges of the picture
        const int x = toPx(w.g.xPos(5000 * 60.0f));
        QVERIFY(!rowsOf(img, x, 0, 0, red).empty());
        QVERIFY(!rowsOf(img, x, img.height() - 1, img.height() - 1, red).empty());
        // in the second half only the level line
        const std::vector<int> level = rowsOf(img, toPx(w.g.xPos(15000 * 60.0f)), 0, img.height() - 1, red);
        QVERIFY(levelAt(level, toPy(w.g.yPos(5))));
    }

    // Dense series drawn over each other: a later series stays on top of an earlier one wherever
    // they meet, and the earlier one shows wherever the later one leaves the column free.
    void denseSeriesOverEachOther_data()
    {
        QTest::addColumn<bool>("levelFirst");
        QTest::newRow("level under the dense series") << true;
        QTest::newRow("level over the dense series") << false;
    }

    void denseSeriesOverEachOther()
    {
        QFETCH(bool, levelFirst);
        Shown w;
        Trend t;
        t.series = {co(), o2()};
        t.samples = 20000;
        const int level = levelFirst ? 0 : 1;
        // the dense series runs from 2 to 8 within every column, the level stays at 5
        t.value = [&](int s, int i) { return s == level ? 5.0f : float(2 + i % 7); };
        const QImage img = drawnEachFrom0To10(w.g, t);
        const QColor levelColor = levelFirst ? QColor(255, 0, 0) : QColor(0, 0, 255);
        const QColor denseColor = levelFirst ? QColor(0, 0, 255) : QColor(255, 0, 0);
        const int top = toPy(w.g.yPos(10)) + 1;
        const int bottom = toPy(w.g.yPos(0)) - 1;
        for (const int sample : {5000, 12345, 17000}) {
            const int x = toPx(w.g.xPos(float(sample) * 60));
            const std::vector<int> dense = rowsOf(img, x, top, bottom, denseColor);
            const std::vector<int> flat = rowsOf(img, x, top, bottom, levelColor);
            QVERIFY(!dense.empty());
            QVERIFY(std::abs(dense.front() - toPy(w.g.yPos(8))) <= 1);
            QVERIFY(std::abs(dense.back() - toPy(w.g.yPos(2))) <= 1);
            if (levelFirst) {
                // the level is hidden where the dense series covers the column
                QVERIFY(flat.empty());
            } else {
                QVERIFY(levelAt(flat, toPy(w.g.yPos(5))));
                // the dense series shows above and below the level
                QVERIFY(dense.front() < flat.front() && dense.back() > flat.back());
            }
        }
    }

    // A series the painter draws (single readings between gaps, drawn as points) between two dense
    // ones whose columns are written as runs: it stays over the earlier one and under the later one.
    void aPaintedSeriesBetweenDenseOnes_data()
    {
        QTest::addColumn<float>("laterLow");
        QTest::addColumn<bool>("pointShows");
        QTest::newRow("the later series covers the points") << 2.0f << false;
        QTest::newRow("the later series passes above them") << 6.0f << true;
    }

    void aPaintedSeriesBetweenDenseOnes()
    {
        QFETCH(float, laterLow);
        QFETCH(bool, pointShows);
        Shown w;
        Trend t;
        const Series points{"H2S", QColor(0, 160, 0), "ppm", "#0", 100, "", 0};
        t.series = {co(), points, o2()};
        t.samples = 20000;
        t.value = [&](int s, int i) {
            if (s == 1)
                return i % 1000 == 500 ? 5.0f : NoData;
            return s == 0 ? float(2 + i % 7) : laterLow + float(i % 4) * (8 - laterLow) / 3;
        };
        const QImage img = drawnEachFrom0To10(w.g, t);
        const int row = toPy(w.g.yPos(5));
        for (const int sample : {2500, 9500, 16500}) {
            const int x = toPx(w.g.xPos(float(sample) * 60));
            bool point = false;
            for (int column = x - 1; column <= x + 1; ++column)
                point = point || !rowsOf(img, column, row - 1, row + 1, points.color).empty();
            QCOMPARE(point, pointShows);
            QVERIFY(!rowsOf(img, x, toPy(w.g.yPos(8)), toPy(w.g.yPos(laterLow)), o2().color).empty());
        }
    }

    // A host's copy of the picture stays as it was when the graph draws again, also at another
    // size, where the picture reuses its memory; so does the copy of a picture drawn over since.
    void copiedPictureKept_data()
    {
        QTest::addColumn<QSize>("grow");
        QTest::newRow("same size") << QSize(0, 0);
        QTest::newRow("smaller") << QSize(-40, -30);
        QTest::newRow("larger") << QSize(300, 200);
    }

    void copiedPictureKept()
    {
        QFETCH(QSize, grow);
        Shown w;
        Trend t;
        t.series = {co()};
        load(w.g, t);
        w.g.resize(w.g.size() - QSize(10, 10));
        const QImage copy = w.g.Picture()->image();
        const QImage before = copy.copy();
        for (int i = 0; i < t.samples; ++i)
            w.g.setValueY(0, i, float(49 - i % 50));
        w.g.resize(w.g.size() + grow);
        w.g.Refresh();
        QVERIFY(w.g.Picture()->image() != before);
        QCOMPARE(copy, before);
        w.g.resize(w.g.size() - grow);
        QCOMPARE(copy, before);
    }

    // Marks stand on their row with their label; the search finds the labelled mark near a point.
    void eventMarks()
    {
        Shown w;
        Trend t;
        t.series = {co()};
        t.marks = {{0, 10, "ALARM1"}, {0, 30, ""}, {0, 60, "OVER"}};
        load(w.g, t);
        const float row = w.g.yPos(w.g.MinY()) - 600;  // one series: the right half's first row
        const QImage img = w.g.Picture()->image();
        QVERIFY(!rowsOf(img, toPx(w.g.xPos(600)), toPy(row - 100), toPy(row), QColor(255, 0, 0)).empty());
        QVERIFY(rowsOf(img, toPx(w.g.xPos(1800)), toPy(row - 100), toPy(row), QColor(255, 0, 0)).empty());

        struct Probe {
            float x;
            float y;
            QString label;
        };
        // window 5940 s: a mark is near within 148.5 s and 180 twips
        const Probe probes[] = {{700, row, "ALARM1"},       {600, row + 170, "ALARM1"}, {760, row, ""},
                                {600, row + 200, ""},       {1800, row, ""},            {3500, row, "OVER"},
                                {-10, row, ""},             {7000, row, ""}};
        for (const Probe &p : probes) {
            VbDate date = kStart;
            QString name = QStringLiteral("?");
            w.g.SearchEvent(p.x, qint32(RoundHalfEven(p.y)), date, name);
            QCOMPARE(name, p.label);
            QCOMPARE(date, p.label == "ALARM1" ? kStart.addSeconds(600)
                           : p.label == "OVER" ? kStart.addSeconds(3600) : VbDate());
        }
    }

    void zoomAndScroll()
    {
        Shown w;
        Trend t;
        t.series = {co()};
        load(w.g, t);
        QScrollBar *bar = scrollBar(w.g);
        w.g.setZoom(10);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->maximum(), 89);
        QCOMPARE(bar->pageStep(), 9);
        QCOMPARE(w.g.MaxX(), 9 * 60.0f);
        w.g.Refresh();
        QVERIFY(w.g.Picture()->height() < w.g.contentsRect().height() - bar->height());

        bar->setValue(5);  // a finished move redraws the window
        QCOMPARE(w.g.MinX(), 5 * 60.0f);
        QCOMPARE(w.g.MaxX(), 15 * 60.0f);
        QCOMPARE(w.g.xPos(5 * 60.0f), w.g.xPos(w.g.MinX()));

        w.g.setZoom(1);
        QVERIFY(bar->isHidden());
        QCOMPARE(w.g.MinX(), 0.0f);
        QCOMPARE(w.g.MaxX(), 99 * 60.0f);

        QVERIFY_THROWS_EXCEPTION(std::out_of_range, w.g.setZoom(80));  // a window of one sample
        uclTsmGraph one;
        one.setSampleCount(1);
        one.setZoom(3);
        QCOMPARE(one.Zoom(), qint16(1));
    }

    // A zoom write draws nothing of its own unless it moves the scroll position, and a first
    // showing draws nothing beyond the host's Refresh: one load, one drawing.
    void drawsOnlyWhereAsked()
    {
        Trend t;
        t.series = {co()};
        uclTsmGraph g;
        g.resize(Twips::toPixelsX(9600), Twips::toPixelsY(7000));
        load(g, t);
        const QImage loaded = g.Picture()->image().copy();
        // the store changes; only a drawing would show it
        for (int i = 0; i < t.samples; ++i)
            g.setValueY(0, i, float(49 - i % 50));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.Picture()->repaint();
        QCOMPARE(g.Picture()->image(), loaded);
        for (const qint16 zoom : {1, 10, 1})
            g.setZoom(zoom);
        QCOMPARE(g.Picture()->image(), loaded);

        // from a scrolled window the write moves the position back, and the scroll handling draws
        g.setZoom(10);
        scrollBar(g)->setValue(5);
        const QImage scrolled = g.Picture()->image().copy();
        g.setZoom(1);
        QCOMPARE(scrollBar(g)->value(), 0);
        QVERIFY(g.Picture()->image() != scrolled);
        QCOMPARE(g.MinX(), 0.0f);
        QCOMPARE(g.MaxX(), 99 * 60.0f);
    }

    // At a scale factor of 2 the picture holds the screen's device pixels: a level line lies on its
    // row in device pixels, two of them thick as one window pixel, and the screen shows detail finer
    // than a window pixel, where a picture drawn at window pixels and scaled up shows 2 x 2 blocks.
    void drawnAtTheDevicePixels()
    {
        if (qgetenv("QT_SCALE_FACTOR") != "2") {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("drawnAtTheDevicePixels")});
            QVERIFY(p.waitForFinished(-1));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     p.readAllStandardOutput().constData());
            return;
        }
        Shown w;
        QCOMPARE(w.g.devicePixelRatioF(), 2.0);
        Trend t;
        t.series = {co()};
        t.value = [](int, int i) { return i < 50 ? 5.0f : float(i % 10); };
        const QImage img = drawnFrom0To10(w.g, t);
        QCOMPARE(img.size(), w.g.Picture()->size() * 2);
        const std::vector<int> level = rowsOf(img, 2 * toPx(w.g.xPos(25 * 60.0f)), 0, img.height() - 1, Qt::red);
        QCOMPARE(level.size(), size_t(2));
        QCOMPARE(level.back() - level.front(), 1);
        QVERIFY(std::abs(level.front() - 2 * toPy(w.g.yPos(5))) <= 2);

        const QImage shown = w.g.Picture()->grab().toImage();
        QCOMPARE(shown.size(), img.size());
        int finer = 0;
        for (int y = 0; y + 1 < shown.height(); y += 2) {
            for (int x = 0; x + 1 < shown.width(); x += 2) {
                const QRgb p = shown.pixel(x, y);
                if (shown.pixel(x + 1, y) != p || shown.pixel(x, y + 1) != p || shown.pixel(x + 1, y + 1) != p)
                    ++finer;
            }
        }
        QVERIFY2(finer > 100, qPrintable(QString::number(finer)));
    }

    // The read-out: the cursor's time, one line per shown series, no-data and low-range values.
    void cursorReadout()
    {
        Shown w;
        Trend t;
        t.series = {co(), o2(), {"H2S", QColor(0, 128, 0), "ppm", "", 30, "#0.00", 1},
                    {"CH4", QColor(128, 0, 128), "%LEL", "#0", 100, "", 0}};
        t.value = [](int s, int i) {
            if (s == 0)
                return i == 3 ? NoData : 12.0f;
            if (s == 1)
                return 20.9f;
            if (s == 2)
                return i == 3 ? 0.5f : 4.25f;
            return 3.0f;
        };
        load(w.g, t);
        w.g.setSampleVisible(3, false);
        w.g.Refresh();
        QLabel *label = readout(w.g);
        QVERIFY(label->isVisibleTo(&w.g));
        QCOMPARE(label->text(), QStringLiteral("[03/15 14:30:05]\r\nCO : 12\r\nO2 : 20.9\r\nH2S : 4.3\r\n"));
        QCOMPARE(w.g.FormatY(2), QStringLiteral("##0.0"));  // the read-out's default is kept
        QTest::mouseClick(w.g.Picture(), Qt::LeftButton, {},
                          QPoint(toPx(w.g.xPos(2 * 60 + 30)), toPy(w.g.yPos(10))));
        QCOMPARE(w.g.CursorPos(), 3.0f);  // the first sample later than the pointer
        QCOMPARE(label->text(), QStringLiteral("[03/15 14:33:05]\r\nCO : -----\r\nO2 : 20.9\r\nH2S : 0.50\r\n"));

        // right of the line up to the window's middle, left of it after
        const auto labelRightOfCursor = [&] {
            return label->x() > cursorLine(w.g)->x();
        };
        QVERIFY(labelRightOfCursor());
        QTest::mouseClick(w.g.Picture(), Qt::LeftButton, {},
                          QPoint(toPx(w.g.xPos(60 * 60 + 30)), toPy(w.g.yPos(10))));  // between two samples
        QCOMPARE(w.g.CursorPos(), 61.0f);
        QVERIFY(!labelRightOfCursor());
        // its bottom stands at the lowest value at the cursor, hidden series included
        QVERIFY(std::abs(Twips::top(label) + Twips::height(label) - w.g.yPos(3, 3)) <= 2 * Twips::perPixelY());

        // a scroll that leaves the cursor behind brings it to the window's first sample
        w.g.setZoom(10);
        scrollBar(w.g)->setValue(80);
        QCOMPARE(w.g.CursorPos(), 80.0f);
    }

    // Keys and presses are raised to the host first; the control acts on what the host left.
    void inputRaisedFirst()
    {
        Shown w;
        Trend t;
        t.series = {co()};
        t.samples = 30;
        load(w.g, t);
        QWidget *pic = w.g.Picture();

        std::vector<QString> order;
        float cursorSeen = -1;
        bool swallow = false;
        connect(&w.g, &uclTsmGraph::KeyDown, this, [&](qint16 &code, qint16 &) {
            cursorSeen = w.g.CursorPos();
            order.push_back(QStringLiteral("KeyDown %1").arg(code));
            if (swallow)
                code = 0;
        });
        QTest::keyClick(pic, Qt::Key_Right);
        QCOMPARE(cursorSeen, 0.0f);
        QCOMPARE(w.g.CursorPos(), 1.0f);
        swallow = true;
        QTest::keyClick(pic, Qt::Key_Right);
        QCOMPARE(w.g.CursorPos(), 1.0f);
        swallow = false;

        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            float from;
            float to;
        };
        const Step steps[] = {{Qt::Key_Left, {}, 0, 0},          {Qt::Key_Right, {}, 29, 29},
                              {Qt::Key_Left, Qt::ShiftModifier, 9, 9},   {Qt::Key_Left, Qt::ShiftModifier, 10, 0},
                              {Qt::Key_Right, Qt::ShiftModifier, 19, 19}, {Qt::Key_Right, Qt::ShiftModifier, 18, 28},
                              {Qt::Key_Right, Qt::ControlModifier, 3, 4}};
        for (const Step &s : steps) {
            QTest::keyClick(pic, Qt::Key_Left, Qt::ShiftModifier);  // known start: walk to 0
            QTest::keyClick(pic, Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(pic, Qt::Key_Left, Qt::ShiftModifier);
            while (w.g.CursorPos() > 0)
                QTest::keyClick(pic, Qt::Key_Left);
            while (w.g.CursorPos() < s.from)
                QTest::keyClick(pic, Qt::Key_Right);
            QTest::keyClick(pic, s.key, s.mods);
            QCOMPARE(w.g.CursorPos(), s.to);
        }

        // the read-out moves by screen pixels and stops at the picture's height
        const int h = pic->height();
        for (int i = 0; i < h + 5; ++i)
            QTest::keyClick(pic, Qt::Key_Up);
        QCOMPARE(w.g.ReadoutOffset(), float(-h));
        QTest::keyClick(pic, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.g.ReadoutOffset(), float(-h + 10));

        // a press: the host sees the old cursor and may move the point the control then takes
        float xSeen = 0;
        connect(&w.g, &uclTsmGraph::MouseDown, this, [&](qint16 &button, qint16 &, float &x, float &) {
            cursorSeen = w.g.CursorPos();
            order.push_back(QStringLiteral("MouseDown %1").arg(button));
            xSeen = x;
            x = w.g.xPos(10 * 60);  // exactly at sample 10
        });
        connect(&w.g, &uclTsmGraph::Click, this, [&] { order.push_back(QStringLiteral("Click")); });
        const float before = w.g.CursorPos();
        QTest::mouseClick(pic, Qt::RightButton, {}, QPoint(toPx(w.g.xPos(25 * 60)), 40));
        QCOMPARE(cursorSeen, before);
        QVERIFY(std::abs(xSeen - w.g.xPos(25 * 60)) < 2 * Twips::perPixelX());
        QCOMPARE(w.g.CursorPos(), 11.0f);
        QCOMPARE(order.back(), QStringLiteral("MouseDown 2"));  // Click is the left button's
        QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(5, 40));
        QCOMPARE(order.back(), QStringLiteral("Click"));

        // the cursor line is solid only while the picture has the focus; focusing the control
        // focuses the picture
        QWidget other;
        other.show();
        w.g.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.g));
        w.g.setFocus();
        QVERIFY(pic->hasFocus());
        QVERIFY(!cursorLine(w.g)->dotted());
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(cursorLine(w.g)->dotted());
    }

    // A print: the graph drawn into a rectangle of a PDF page, text and all.
    void printToPdf()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("graph.pdf"));
        Shown w;
        Trend t;
        t.series = {co(), o2()};
        t.marks = {{0, 10, "ALARM1"}, {1, 50, "LOW"}};
        t.commonSample = 20;
        load(w.g, t);
        printGraph(w.g, file, [&](float page, float height) {
            QVERIFY(w.g.xPos(0) > page * 0.02f);
            QVERIFY(w.g.yPos(w.g.MinY()) < height * 0.85f + 1);
        });
        const QString text = pdfText(file);
        for (const char *expected : {"Interval trend", "QM-7T 12345", "03/15 14:30:05", "CO", "O2", "ppm", "vol%",
                                     "ALARM1", "LOW", "ALARM"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        // time labels stand on every tenth sample (10 minutes) or, where they would overlap, skip some
        QStringList labels;
        const QRegularExpression stamp(QStringLiteral("\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"));
        for (auto it = stamp.globalMatch(text); it.hasNext();)
            labels << it.next().captured();
        QVERIFY(labels.size() >= 3);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QVERIFY2(labels[i].endsWith(QLatin1String("0:05")), qPrintable(labels[i]));
            QVERIFY(i == 0 || labels[i - 1] < labels[i]);
        }
    }

    // The combined sensor's long name, or a scale of five-digit labels, in any column of either side,
    // with a hidden scale between: no two names, units or labels stand on one another, on the
    // picture or on paper.
    void scaleTextsApart_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("longName");    // the slot named "H2_CO-H2"; -1 none
        QTest::addColumn<int>("wideLabels");  // the slot of five-digit readings; -1 none
        QTest::addColumn<int>("hidden");      // -1 none
        for (int n : {6, 5})
            for (int slot = 0; slot < n; ++slot)
                QTest::addRow("%d scales, long name %d", n, slot) << n << slot << -1 << -1;
        QTest::newRow("wide labels left") << 6 << -1 << 1 << -1;
        QTest::newRow("wide labels right") << 6 << -1 << 4 << -1;
        QTest::newRow("a hidden scale between") << 6 << 2 << 0 << 1;
    }
    void scaleTextsApart()
    {
        QFETCH(int, series);
        QFETCH(int, longName);
        QFETCH(int, wideLabels);
        QFETCH(int, hidden);
        const std::vector<Series> all{{"CH4", QColor(0, 128, 0), "%LEL", "#0", 100, "", 0}, o2(), co(),
                                      {"H2S", QColor(255, 0, 255), "ppm", "#0.0", 30, "", 0},
                                      {"HCN", QColor(128, 64, 0), "ppm", "#0.0", 15, "", 0},
                                      {"Temp.", QColor(0, 160, 160), "C", "#0.0", 60, "", 0}};
        Trend t;
        t.series.assign(all.begin(), all.begin() + series);
        if (longName >= 0)
            t.series[size_t(longName)].name = QStringLiteral("H2_CO-H2");
        if (wideLabels >= 0)
            t.series[size_t(wideLabels)].fullScale = 50000;
        t.value = [wideLabels](int s, int i) { return float(i % 50) * (s == wideLabels ? 800 : 1); };
        Shown w;
        load(w.g, t);
        if (hidden >= 0) {
            w.g.setSampleVisible(hidden, false);
            w.g.Refresh();
        }
        QStringList faults = TestSupport::graphTextOverlaps(w.g);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("graph.pdf"));
        printGraph(w.g, file, [](float, float) {});
        const std::vector<TestSupport::PdfPage> pages = TestSupport::pdfLayout(file);
        QVERIFY(!pages.empty());
        faults = TestSupport::pdfLayoutFaults(pages);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Channels of the longest names an instrument's user gives them (ten letters, Latin or
    // Japanese), one to six of them, or one shown among six, under three locales, on a graph as wide
    // as the data viewer's at the window's first size and wider: the plot keeps at least a third of
    // the graph's width, no text stands on another or is cut at the edge, on the picture or on paper.
    // A name that does not fit its column takes a smaller face or an ellipsis; the read-out names it
    // whole.
    void plotKeepsAThird_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("oneShown");  // only the first series shown
        QTest::addColumn<int>("width");      // twips
        for (const char *locale : {"en_US", "ja_JP", "ar_EG"})
            for (const QString &name : {QStringLiteral("WWWWWWWWWW"), QStringLiteral("可燃性ガス硫化水素計")})
                for (int width : {9600, 14000})
                    for (int series = 1; series <= 6; ++series)
                        for (bool oneShown : {false, true})
                            if (!oneShown || series == 6)
                                QTest::addRow("%s %s %d twips, %d series%s", locale, name.at(0) == u'W' ? "Latin" : "Japanese",
                                              width, series, oneShown ? ", one shown" : "")
                                    << QString::fromLatin1(locale) << name << series << oneShown << width;
    }
    void plotKeepsAThird()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(int, series);
        QFETCH(bool, oneShown);
        QFETCH(int, width);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        QLocale::setDefault(QLocale(locale));
        const QColor colours[] = {QColor(255, 0, 0),   QColor(0, 0, 255),    QColor(0, 128, 0),
                                  QColor(255, 0, 255), QColor(128, 64, 0), QColor(0, 160, 160)};
        Trend t;
        for (int s = 0; s < series; ++s)
            t.series.push_back({name, colours[s], "%LEL", "#0", 100, "", 0});
        Shown w;
        w.g.resize(Twips::toPixelsX(width), Twips::toPixelsY(7000));
        load(w.g, t);
        if (oneShown) {
            for (int s = 1; s < series; ++s)
                w.g.setSampleVisible(s, false);
            w.g.Refresh();
        }
        const double graphWidth = Twips::width(w.g.Picture());
        const double plot = w.g.xPos(w.g.MaxX()) - w.g.xPos(w.g.MinX());
        QVERIFY2(plot >= graphWidth / 3 - Twips::perPixelX(),
                 qPrintable(QStringLiteral("plot %1 of %2 twips").arg(plot).arg(graphWidth)));
        QStringList faults = TestSupport::graphTextOverlaps(w.g);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // the read-out names the series whole
        QTest::mouseClick(w.g.Picture(), Qt::LeftButton, {}, QPoint(toPx(w.g.xPos(60 * 50)), 40));
        QVERIFY2(readout(w.g)->text().contains(name + QStringLiteral(" : ")), qPrintable(readout(w.g)->text()));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("graph.pdf"));
        printGraph(w.g, file, [&](float, float) {
            const double printed = w.g.xPos(w.g.MaxX()) - w.g.xPos(w.g.MinX());
            QVERIFY2(printed >= w.g.SetDrawWidth() / 3 - 1,
                     qPrintable(QStringLiteral("printed plot %1 of %2 twips").arg(printed).arg(w.g.SetDrawWidth())));
        });
        const std::vector<TestSupport::PdfPage> pages = TestSupport::pdfLayout(file);
        QVERIFY(!pages.empty());
        faults = TestSupport::pdfLayoutFaults(pages);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A scale whose step its format would round (no full scale: steps of 0.7 under "#0") shows the
    // decimals that tell its labels apart; a whole step keeps the format.
    void scaleLabelsTellTheirStepsApart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("graph.pdf"));
        Shown w;
        Trend t;
        t.series = {{"CH4", Qt::darkGreen, "%LEL", "#0", 0, "", 0}, co()};
        t.value = [](int s, int i) { return s == 0 ? float(i % 47) / 10 : float(i % 50); };
        load(w.g, t);
        printGraph(w.g, file, [&](float, float) {
            QCOMPARE(w.g.PosYStp(0), 0.7f);  // 4.6 x 1.2 rounds to 6: 0 to 7
            QCOMPARE(w.g.PosYStp(1), 6.0f);  // 49 x 1.2 rounds to 59: 0 to 60
        });
        const QStringList words = pdfText(file).split(QRegularExpression(QStringLiteral("\\s+")));
        for (const char *label : {"0.0", "0.7", "1.4", "2.1", "3.5", "6.3", "7.0", "54"})
            QVERIFY2(words.contains(QLatin1String(label)), label);
        QVERIFY(!words.contains(QStringLiteral("6.0")));  // the whole steps of CO keep "#0"
    }

    // Under locales with digits of their own and those that write right to left: the read-out's
    // time and values in the locale's digits, its time as en_US reads it (digits mapped, the
    // locale's separators), every line "Name : value" and whole in its box; on paper the time
    // labels likewise, label for label as en_US prints them.
    void timesInTheLocalesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("printable");  // an installed face holds the locale's digits
        for (const char *name : {"ar_EG", "ar_SA", "fa_IR", "he_IL"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("bn_BD") << QStringLiteral("bn_BD") << false;
    }
    void timesInTheLocalesDigits()
    {
        QFETCH(QString, locale);
        QFETCH(bool, printable);
        TestSupport::quietAboutMissingFaces();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Trend t;
        t.series = {co(), o2(), {"Temp", QColor(0, 128, 0), "C", "#0.0", 50, "", 0}};
        t.value = [](int s, int i) { return s == 1 ? 20.9f : s == 2 ? -0.3f : float(i % 50); };
        // the printed time labels, left to right, digits mapped
        const auto printedLabels = [&](uclTsmGraph &g, const QString &name) {
            const QString file = dir.filePath(name + QStringLiteral(".pdf"));
            printGraph(g, file, [](float, float) {});
            static const QRegularExpression stamp(QStringLiteral("^\\d\\d\\D\\d\\d(\\D\\d\\d)?$"));
            std::vector<TestSupport::PdfWord> words;
            for (const TestSupport::PdfPage &page : TestSupport::pdfLayout(file))
                for (const TestSupport::PdfWord &w : page.words)
                    if (stamp.match(TestSupport::asciiDigits(w.text)).hasMatch())
                        words.push_back(w);
            std::sort(words.begin(), words.end(), [](const auto &a, const auto &b) { return a.xMin < b.xMin; });
            QStringList labels;
            for (const TestSupport::PdfWord &w : words)
                labels << TestSupport::asciiDigits(w.text);
            return labels;
        };
        // the next test starts in the locale it expects, however this one ends
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QStringList english;
        {
            Shown w;
            load(w.g, t);
            english = printedLabels(w.g, QStringLiteral("en_US"));
        }
        QVERIFY2(english.size() >= 3, qPrintable(english.join(u'|')));
        const QLocale l(locale);
        QLocale::setDefault(l);
        Shown w;
        load(w.g, t);
        QTest::mouseClick(w.g.Picture(), Qt::LeftButton, {}, QPoint(toPx(w.g.xPos(80 * 60 + 30)), 40));
        QCOMPARE(w.g.CursorPos(), 81.0f);  // the first sample later than the press
        QLabel *label = readout(w.g);
        const QString text = label->text();
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        const QString ds = LocaleDateSeparator();
        const QString ts = LocaleTimeSeparator();
        const QString time = QStringLiteral("[03") + ds + QStringLiteral("15 15") + ts + QStringLiteral("51") + ts
                             + QStringLiteral("05]");
        QCOMPARE(TestSupport::asciiDigits(lines[0]), time);
        // the label lays its lines out in the direction of its text's first letter
        const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        QCOMPARE(TestSupport::seenText(lines[0], direction), time);
        QVERIFY2(!TestSupport::foreignDigits(lines[0], l), qPrintable(lines[0]));
        const QStringList names{"CO", "O2", "Temp"};
        for (int i = 1; i < 4; ++i) {
            const QString name = names[i - 1] + QStringLiteral(" : ");
            QVERIFY2(TestSupport::seenText(lines[i], direction).startsWith(name),
                     qPrintable(TestSupport::seenText(lines[i], direction)));
            QVERIFY2(!TestSupport::foreignDigits(lines[i].mid(name.size()), l), qPrintable(lines[i]));
        }
        // no line runs to the box's right edge, where it would be cut: its last column is background
        const QImage box = label->grab().toImage();
        for (int y = 0; y < box.height(); ++y)
            QVERIFY2(box.pixel(box.width() - 1, y) == box.pixel(box.width() - 1, 0), qPrintable(QStringLiteral("ink in row %1").arg(y)));

        if (printable) {
            QStringList expected;
            for (const QString &e : english)
                expected << QString(e).replace(u'/', ds).replace(u':', ts);
            QCOMPARE(printedLabels(w.g, locale), expected);
        }
    }

    // A long record of three series draws, zooms and scrolls to its last sample.
    void fullRecord()
    {
        Shown w;
        Trend t;
        t.series = {co(), o2(), {"H2S", QColor(0, 128, 0), "ppm", "#0.0", 30, "", 0}};
        t.samples = 54000;
        t.step = 10;
        t.value = [](int s, int i) { return i % 997 == 0 ? NoData : float((i * (s + 1)) % 400) / 4; };
        load(w.g, t);
        QCOMPARE(w.g.MaxX(), 539990.0f);
        QCOMPARE(w.g.MaxY(0), 130.0f);  // 1.2 x 99.75, in tens, one step up
        w.g.setZoom(50);
        QScrollBar *bar = scrollBar(w.g);
        bar->setValue(bar->maximum());
        QCOMPARE(w.g.MaxX(), 539990.0f);
        QTest::keyClick(w.g.Picture(), Qt::Key_End);  // no cursor key: nothing moves
        QTest::mouseClick(w.g.Picture(), Qt::LeftButton, {}, QPoint(w.g.Picture()->width() - 2, 40));
        QCOMPARE(w.g.CursorPos(), 53999.0f);
        QVERIFY(readout(w.g)->text().startsWith(QStringLiteral("[03/21 20:29:55]")));
    }

    // The last scroll position ends at the last sample, also where n / z is not whole and an
    // earlier, longer log left its times on the axis.
    void theLastScrollPositionEndsAtTheLastSample_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::newRow("fresh") << 0;
        QTest::newRow("after a longer log") << 400;
    }
    void theLastScrollPositionEndsAtTheLastSample()
    {
        QFETCH(int, earlier);
        Shown w;
        Trend t;
        t.series = {co()};
        if (earlier > 0) {
            t.samples = earlier;
            load(w.g, t);
        }
        t.samples = 230;
        load(w.g, t);
        w.g.setZoom(20);
        QScrollBar *bar = scrollBar(w.g);
        bar->setValue(bar->maximum());
        QCOMPARE(w.g.MinX(), bar->maximum() * 60.0f);
        QCOMPARE(w.g.MaxX(), 229 * 60.0f);
    }

    // Refresh draws; a paint request with AutoRedraw off leaves the picture.
    void autoRedraw()
    {
        Shown w;
        Trend t;
        t.series = {co()};
        load(w.g, t);
        const QImage drawn = w.g.Picture()->image();
        w.g.setAutoRedraw(false);
        w.g.resize(w.g.width() + 40, w.g.height());
        QCOMPARE(w.g.Picture()->image(), drawn);
        w.g.Refresh();
        QVERIFY(w.g.Picture()->image().width() > drawn.width());
        w.g.Clear();
        const QImage kept = w.g.Picture()->image();
        w.g.Refresh();  // nothing to draw: the old picture stays
        QCOMPARE(w.g.Picture()->image(), kept);
    }

    // The three saved properties: defaults are not stored, changes are announced.
    void savedProperties()
    {
        uclTsmGraph g;
        QVariantMap bag{{"Stale", 1}};
        g.WriteProperties(bag);
        QCOMPARE(bag, QVariantMap({{"Stale", 1}}));
        QStringList changed;
        connect(&g, &uclTsmGraph::PropertyChanged, this, [&](const QString &name) { changed << name; });
        g.setAppearance(0);
        g.setBorderStyle(0);
        g.setEnabled(false);
        QCOMPARE(changed, QStringList({"Appearance", "BorderStyle", "Enabled"}));
        g.WriteProperties(bag);
        QCOMPARE(bag.value("Appearance"), QVariant(0));
        QCOMPARE(bag.value("Enabled"), QVariant(false));
        QCOMPARE(g.frameStyle(), int(QFrame::NoFrame));

        uclTsmGraph restored;
        restored.ReadProperties(bag);
        QVERIFY(!restored.Enabled() && !restored.Picture()->isEnabled());
        QCOMPARE(restored.Appearance(), qint16(0));
        QCOMPARE(restored.BorderStyle(), qint16(0));
        restored.ReadProperties({});
        QVERIFY(restored.Enabled());
        QCOMPARE(restored.frameStyle(), int(QFrame::Panel | QFrame::Sunken));
    }
};

QTEST_MAIN(TestGraph)
#include "tst_graph.moc"
