// Times what the user waits for on "View Data": a stored interval trend of 54,000 points whose
// readings change at every point, chosen in the browser and opened on the data viewer page until
// the page is painted, once on the table view and once on the graph view. Prints the median of
// seven opens of each and the process's peak memory. First the first open on the table view in a
// fresh process, as a user meets it after the start: seven processes ("--first" runs one), median.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "browser/LogBrowser.h"
#include "BenchRuns.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/ChangingIntervalTrend.h"
#include "support/MainWindowFolder.h"
#include "support/ViewStoredLog.h"

namespace {
constexpr int kPoints = 54000;
constexpr int kRuns = 7;


// The first open of each of kRuns fresh processes, in ms; empty when one fails.
std::vector<double> firstOpens()
{
    std::vector<double> opens;
    for (int run = 0; run < kRuns; ++run) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first")});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            std::fprintf(stderr, "first open: %s\n", p.readAllStandardError().constData());
            return {};
        }
        opens.push_back(p.readAllStandardOutput().trimmed().toDouble());
    }
    return opens;
}
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bool firstOnly = app.arguments().contains(QStringLiteral("--first"));
    if (!firstOnly) {
        const std::vector<double> firsts = firstOpens();
        if (firsts.empty())
            return 1;
        std::printf("first open of an interval trend of %d points on the table view in a fresh process: %.0f ms "
                    "(median of %d processes)\n",
                    kPoints, BenchRuns::median(firsts), kRuns);
    }
    SetResLanguage(ResLanguage::English);
    Dialogs::setScripted(true);
    QTemporaryDir dir;
    std::unique_ptr<frmMain> w = TestSupport::loadedMainWindow(dir.path());
    if (!w) {
        std::fprintf(stderr, "cannot make the main window\n");
        return 1;
    }
    w->resize(1600, 1000);
    QString names;
    VbDate start;
    if (!storeChangingIntervalTrend(gStartFolder, kPoints, w->CurrentInstrument(), names, start))
        return 1;
    auto *browser = w->findChild<LogBrowser *>();
    if (firstOnly) {
        // the second a user takes at least to find the log and click "View Data"
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
    }
    // the page opens on the view chosen before: the table filled, or the graph drawn
    const char *views[] = {"table", "graph"};
    for (int view = 0; view < 2; ++view) {
        std::vector<double> opens;
        int samples = 0, rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            w->optBrowse[size_t(view)]->setChecked(true);
            QElapsedTimer t;
            t.start();
            const QString why = TestSupport::viewStoredLog(*w, *browser, 1);
            app.processEvents();
            opens.push_back(t.nsecsElapsed() / 1e6);
            if (!why.isEmpty()) {
                std::fprintf(stderr, "view: %s\n", qPrintable(why));
                return 1;
            }
            if (firstOnly) {
                std::printf("%.3f\n", opens.back());
                w.reset();
                Database::closeAll();
                return 0;
            }
            samples = w->tsmGraph->SampleCount();
            rows = w->vfgBrowse->rows();
        }
        std::printf("open an interval trend of %d points on the %s view (%d %s) to a painted page: %.0f ms "
                    "(median of %d)\n",
                    kPoints, views[view], view == 0 ? rows : samples, view == 0 ? "table rows" : "graph samples",
                    BenchRuns::median(opens), kRuns);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.0f MB\n", usage.ru_maxrss / 1024.0);
    w.reset();
    Database::closeAll();
    return 0;
}
