// Times filling and showing a grid of 100,000 rows: the largest table the data viewer opens. Prints
// each run and the medians of the fill and of the fill, show and scroll. "--runs N" sets the runs (5).
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchRuns.h"
#include "platform/QmGrid.h"

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = BenchRuns::runs(argc, argv, 5);
    std::vector<double> fills, totals;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        QmGrid g;
        g.resize(1000, 700);
        g.setRedraw(false);
        g.setCols(9);
        g.setRows(100001);
        for (int r = 1; r <= 100000; ++r)
            for (int c = 0; c < 9; ++c)
                g.setTextMatrix(r, c, QString::number(r + c));
        g.setCellBackColor(50000, 1, QColor(255, 0, 0));
        fills.push_back(double(t.nsecsElapsed()) / 1e6);
        g.setRedraw(true);
        g.show();
        app.processEvents();
        g.scrollToBottom();
        app.processEvents();
        totals.push_back(double(t.nsecsElapsed()) / 1e6);
        std::printf("run %d: fill %.0f ms, fill+show+scroll %.0f ms\n", run + 1, fills.back(), totals.back());
    }
    std::printf("grid 100000 x 9, median of %d runs: fill %.0f ms, fill+show+scroll %.0f ms\n", runs,
                BenchRuns::median(fills), BenchRuns::median(totals));
    return 0;
}
