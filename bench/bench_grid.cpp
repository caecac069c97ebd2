// Times filling and showing a grid of 100,000 rows: the largest table the data viewer opens.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "platform/QmGrid.h"

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    for (int run = 0; run < 3; ++run) {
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
        const qint64 filled = t.elapsed();
        g.setRedraw(true);
        g.show();
        app.processEvents();
        g.scrollToBottom();
        app.processEvents();
        std::printf("grid 100000 x 9: fill %lld ms, fill+show+scroll %lld ms\n", filled, t.elapsed());
    }
    return 0;
}
