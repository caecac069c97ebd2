// Times one layout pass of the data viewer page on its graph view: a stored interval trend of
// 92,011 points whose readings change at every point, its six channels of the longest names, so
// that their boxes stand in two rows under the graph at the window's first size. The window is
// resized by one pixel back and forth (--runs N passes, 101 by default); prints the median time of
// a pass and how often the passes resized the graph (each resize lays it out and draws it).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "BenchRuns.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/ChangingIntervalTrend.h"
#include "support/MainWindowFolder.h"
#include "support/ViewStoredLog.h"

namespace {
constexpr int kPoints = 92011;

// Counts the events of one type a widget receives.
class EventCount : public QObject {
public:
    EventCount(QWidget *watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int passes = BenchRuns::runs(argc, argv, 101);
    SetResLanguage(ResLanguage::English);
    Dialogs::setScripted(true);
    QTemporaryDir dir;
    std::unique_ptr<frmMain> w = TestSupport::loadedMainWindow(dir.path());
    if (!w) {
        std::fprintf(stderr, "cannot make the main window\n");
        return 1;
    }
    QString names;
    VbDate start;
    if (!storeChangingIntervalTrend(gStartFolder, kPoints, w->CurrentInstrument(), names, start))
        return 1;
    QString error;
    for (int c = 1; c <= 6; ++c)
        if (!DbExec(Database::connection(gDatabasePath),
                    QStringLiteral("Update Log_head Set Gas%1Name = 'WWWWWWWWWW', Gas%1Enable = 1, Gas%1Full = 100, "
                                   "Gas%1Point = 0, Gas%1Unit = '%LEL'")
                        .arg(c),
                    {}, &error)) {
            std::fprintf(stderr, "names: %s\n", qPrintable(error));
            return 1;
        }
    const QSize first = MainWindowSize::first();
    w->resize(first);
    w->optBrowse[1]->setChecked(true);
    const QString why = TestSupport::viewStoredLog(*w, *w->findChild<LogBrowser *>(), 1);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "view: %s\n", qPrintable(why));
        return 1;
    }
    app.processEvents();
    EventCount resizes(w->tsmGraph, QEvent::Resize);
    std::vector<double> times;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer t;
        t.start();
        w->resize(first + QSize(1 - pass % 2, 0));
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("layout pass of the data viewer's graph view, %d graph samples, channel boxes in two rows at "
                "%dx%d: %.2f ms (median of %d); %d graph resizes in %d passes\n",
                w->tsmGraph->SampleCount(), first.width(), first.height(), BenchRuns::median(times), passes,
                resizes.count, passes);
    w.reset();
    Database::closeAll();
    return 0;
}
