// Times the largest printouts of one stored log on the PDF printer: the table report of an interval
// trend of 16,361 rows (a page break every few dozen rows) and the graph printout of a trend whose
// 16,361 readings change at every point. Prints the medians of five runs and the page count; exit
// code 1 when the table report's median passes its target.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmGrid.h"
#include "print/frmPrint.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"

namespace {
// The report the printout was first timed with: 16,361 changing points.
constexpr int kRows = 16361;
constexpr qint64 kTableTargetMs = 2000;
const VbDate kStart = VbDate::fromParts(2024, 3, 7, 9, 0, 0);

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fillRecord(clsInterval &r)
{
    for (int c = 0; c < 6; ++c) {
        LogChannel &ch = r.channel(c);
        ch.Name = QStringLiteral("G%1").arg(c);
        ch.Full = 100;
        ch.Point = 1;
        ch.Unit = QStringLiteral("ppm");
        ch.Enable = true;
    }
    r.setDataCount(kRows);
    for (int i = 0; i < kRows; ++i) {
        r.setDateTimes(i, kStart.addSeconds(10 * i));
        for (int c = 0; c < 6; ++c)
            r.setGasValue(c, i, float((i * (c + 3)) % 1000) / 10);
    }
}

// Milliseconds of one print run, or -1 when it failed.
qint64 printOnce(TestSupport::PdfPrint &t, const clsInterval &r, bool graph)
{
    frmPrint p;
    p.DataType = frmPrint::IntervalTrend;
    p.PrintType = graph;
    p.IntervalData = &r;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!t.print(p, &error)) {
        std::fprintf(stderr, "print failed: %s\n", qPrintable(error));
        return -1;
    }
    return timer.elapsed();
}
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetGlobals();
    SetResLanguage(ResLanguage::English);
    TestSupport::PdfPrint t;
    clsInterval record;
    fillRecord(record);
    t.grid->setCols(8);
    std::vector<QStringList> rows;
    for (int i = 1; i <= kRows; ++i) {
        QStringList row{QString::number(i), kStart.addSeconds(10 * i).toDateTime().toString(QStringLiteral("MM/dd hh:mm:ss"))};
        for (int c = 0; c < 6; ++c)
            row << QString::number(record.GasValue(c, i - 1).toDouble(), 'f', 1);
        rows.push_back(row);
    }
    t.grid->setRowTexts(1, std::move(rows));
    bool met = true;
    for (const bool graph : {false, true}) {
        std::vector<qint64> times;
        for (int run = 0; run < 5; ++run) {
            const qint64 ms = printOnce(t, record, graph);
            if (ms < 0)
                return 1;
            times.push_back(ms);
        }
        const qint64 ms = median(times);
        std::printf("%s: median %lld ms of 5 runs, %lld pages, %lld bytes\n",
                    graph ? "graph printout, 16361 changing points" : "table report, 16361 rows",
                    static_cast<long long>(ms), static_cast<long long>(TestSupport::pdfPages(t.file).size()),
                    static_cast<long long>(QFile(t.file).size()));
        if (!graph && ms > kTableTargetMs) {
            std::printf("table report: target %lld ms missed\n", static_cast<long long>(kTableTargetMs));
            met = false;
        }
    }
    return met ? 0 : 1;
}
