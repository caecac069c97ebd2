// Times the trend graph with a long record: six series of 54,000 samples loaded as the data viewer
// loads them, the whole record drawn and repainted on screen at 1475 x 867 pixels, the window
// resized as a hand drags its edge, a zoomed window scrolled, the cursor moved by a key and by a
// click with their repaints, a PDF print. Run it under a real X display too (xvfb-run -a with
// QT_QPA_PLATFORM=xcb): the offscreen platform copies the picture differently.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchRuns.h"
#include "core/VbDate.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "platform/Twips.h"

namespace {
constexpr int kSeries = 6;
constexpr int kSamples = 54000;
constexpr int kWidth = 1475;
constexpr int kHeight = 867;

// Times of the runs of one step, sorted, in milliseconds.
struct Timings {
    std::vector<double> ms;
    double median() const { return ms[ms.size() / 2]; }
    double p90() const { return ms[std::min(ms.size() - 1, ms.size() * 9 / 10)]; }
    void print(const char *what) const
    {
        std::printf("  %-27s median %7.2f ms  p90 %7.2f ms  (%.2f to %.2f)\n", what, median(), p90(), ms.front(),
                    ms.back());
    }
};

Timings timed(int runs, const std::function<void(int)> &step)
{
    Timings t;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        step(r);
        t.ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(t.ms.begin(), t.ms.end());
    return t;
}

void click(QWidget *picture, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, picture->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &e);
    }
}

void load(uclTsmGraph &g)
{
    const VbDate start = VbDate::fromParts(2026, 3, 15, 14, 30, 5);
    g.Clear();
    g.setCursorVisible(true);
    for (int s = 0; s < kSeries; ++s) {
        g.AddSample(QStringLiteral("GAS%1").arg(s), QColor::fromHsv(s * 60, 255, 200), QStringLiteral("ppm"),
                    QStringLiteral("#0.0"), 100, QString(), 0);
        g.setEventVisible(s, true);
    }
    for (int i = 0; i < kSamples; ++i) {
        g.setValueX(i, start.addSeconds(i * 10));
        for (int s = 0; s < kSeries; ++s)
            g.setValueY(s, i, i % 997 == 0 ? -0.01f : float((i * (s + 1)) % 400) / 4);
    }
    for (int s = 0; s < kSeries; ++s) {
        for (int k = 0; k < 200; ++k) {
            g.setEventX(s, k, start.addSeconds(k * 800 + s * 10));
            g.setEventFlag(s, k, QStringLiteral("A%1").arg(k));
        }
        g.setEventCount(s, 200);
    }
    g.setSampleCount(kSamples);
    g.setZoom(1);
    g.setMinX(0);
    g.setMaxX(0);
    for (int s = 0; s < kSeries; ++s) {
        g.setMinY(0, s);
        g.setMaxY(0, s);
    }
}
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = BenchRuns::runs(argc, argv, 21);
    // a drag's sizes: one in every size event, each a few pixels from the last
    const int resizes = std::max(runs, 101);
    uclTsmGraph g;
    const QSize frame(2 * g.frameWidth(), 2 * g.frameWidth());
    g.resize(QSize(kWidth, kHeight) + frame);
    g.show();
    app.processEvents();

    const Timings loaded = timed(runs, [&](int) { load(g); });
    const Timings whole = timed(runs, [&](int) { g.Refresh(); });
    // what the user waits for: the drawing pass and the picture on the screen
    const Timings repaint = timed(runs, [&](int) {
        g.Refresh();
        QCoreApplication::processEvents();
    });
    const Timings resize = timed(resizes, [&](int r) {
        const int k = (r + 1) % 16;
        g.resize(QSize(kWidth - 5 * k, kHeight - 3 * k) + frame);
        QCoreApplication::processEvents();
    });
    g.resize(QSize(kWidth, kHeight) + frame);
    QCoreApplication::processEvents();
    const Timings clicked = timed(resizes, [&](int r) {
        click(g.Picture(), QPoint(100 + (r * 397) % (g.Picture()->width() - 200), g.Picture()->height() / 2));
        QCoreApplication::processEvents();
    });
    g.setZoom(10);
    QScrollBar *bar = g.findChild<QScrollBar *>(QStringLiteral("hslWidth"));
    int position = 0;
    const Timings scroll = timed(runs, [&](int) {
        position = (position + 700) % bar->maximum();
        bar->setValue(position);
    });
    const Timings key = timed(resizes, [&](int) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(g.Picture(), &press);
        QCoreApplication::processEvents();
    });
    g.setZoom(1);
    QTemporaryDir dir;
    const Timings print = timed(runs, [&](int) {
        QPdfWriter pdf(dir.filePath(QStringLiteral("graph.pdf")));
        pdf.setResolution(600);
        QPainter painter(&pdf);
        g.setDrawObj(&painter);
        g.setSetDrawLeft(200);
        g.setSetDrawTop(4000);
        g.setSetDrawWidth(10000);
        g.setSetDrawHeight(6000);
        g.Refresh();
        g.setDrawObj(nullptr);
    });
    std::printf("graph, %d series x %d samples, 200 marks each, picture %d x %d at %g device pixels a pixel, %s; "
                "%d runs (%d of the resize, click and key)\n",
                kSeries, kSamples, kWidth, kHeight, g.devicePixelRatioF(), qPrintable(QGuiApplication::platformName()),
                runs, resizes);
    loaded.print("load through the members");
    whole.print("draw the whole record");
    repaint.print("draw and repaint on screen");
    resize.print("resize and repaint");
    clicked.print("click on the plot, repainted");
    scroll.print("scroll a zoom-10 window");
    key.print("move the cursor by a key");
    print.print("print to a PDF page");
    return 0;
}
