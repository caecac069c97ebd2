// Times the trend graph with a long record: six series of 54,000 samples loaded as the data viewer
// loads them, the whole record drawn and repainted on screen at 1475 x 867 pixels, a zoomed window
// scrolled, the cursor moved with its repaint, a PDF print.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/VbDate.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "platform/Twips.h"

namespace {
constexpr int kRuns = 21;
constexpr int kSeries = 6;
constexpr int kSamples = 54000;

double medianMs(const std::function<void()> &step)
{
    std::vector<double> ms;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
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
    uclTsmGraph g;
    g.resize(1475 + 2 * g.frameWidth(), 867 + 2 * g.frameWidth());
    g.show();
    app.processEvents();

    const double loadMs = medianMs([&] { load(g); });
    const double wholeMs = medianMs([&] { g.Refresh(); });
    // what the user waits for: the drawing pass and the picture on the screen
    const double repaintMs = medianMs([&] {
        g.Refresh();
        QCoreApplication::processEvents();
    });
    g.setZoom(10);
    QScrollBar *bar = g.findChild<QScrollBar *>(QStringLiteral("hslWidth"));
    int position = 0;
    const double scrollMs = medianMs([&] {
        position = (position + 700) % bar->maximum();
        bar->setValue(position);
    });
    const double cursorMs = medianMs([&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(g.Picture(), &key);
        QCoreApplication::processEvents();
    });
    g.setZoom(1);
    QTemporaryDir dir;
    const double printMs = medianMs([&] {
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
    std::printf("graph, %d series x %d samples, 200 marks each, picture %d x %d; medians of %d runs\n", kSeries,
                kSamples, g.Picture()->width(), g.Picture()->height(), kRuns);
    std::printf("  load through the members   %8.2f ms\n", loadMs);
    std::printf("  draw the whole record      %8.2f ms\n", wholeMs);
    std::printf("  draw and repaint on screen %8.2f ms\n", repaintMs);
    std::printf("  scroll a zoom-10 window    %8.2f ms\n", scrollMs);
    std::printf("  move the cursor, repainted %8.2f ms\n", cursorMs);
    std::printf("  print to a PDF page        %8.2f ms\n", printMs);
    return 0;
}
