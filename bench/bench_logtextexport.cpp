// Times the data viewer's text export of a large interval trend: 50,000 readings whose values change
// at every point and 500 alarm events, opened on the viewer page of a loaded main window and exported
// through its Export command (comma and unit-column layouts) and its copy to the clipboard. Prints
// the medians of five runs of each and the size of the file.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/ChangingIntervalTrend.h"
#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/MainWindowFolder.h"
#include "viewer/DataViewer.h"

namespace {
constexpr int kPoints = 50000;
constexpr int kEventEvery = 100;

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The scenario's interval trend as a download stores it, then given a trend file of kPoints readings
// that change at every point and an alarm event every kEventEvery points.
bool storeLog(clsInstrument &instrument)
{
    QString names, error;
    VbDate start;
    if (!storeChangingIntervalTrend(gStartFolder, kPoints, instrument, names, start))
        return false;
    QSqlDatabase db = Database::connection(gDatabasePath);
    DbTransaction tx(db);
    int events = 0;
    for (int k = 1; k < kPoints; k += kEventEvery, ++events) {
        if (!DbExec(db,
                    QStringLiteral("Insert Into Interval_Event (RelNo, Datetimes, BaseDate, Gas1Event, Gas2Event, "
                                   "Gas3Event, Gas4Event, Gas5Event, Gas6Event) "
                                   "Select SeqNo, ?, ?, -104, -101, -101, -101, -101, -101 From Log_head Where Types = 1"),
                    {DbDate(start.addSeconds(10 * k)), DbDate(start)}, &error)) {
            std::fprintf(stderr, "events: %s\n", qPrintable(error));
            return false;
        }
    }
    // an interval trend's head row counts its events with its readings
    return DbExec(db, QStringLiteral("Update Log_head Set Dcount = Dcount + ? Where Types = 1"), {events}, &error)
           && tx.commit();
}
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetResLanguage(ResLanguage::English);
    Dialogs::setScripted(true);
    QTemporaryDir dir;
    auto w = TestSupport::loadedMainWindow(dir.path());
    clsInstrument instrument;
    if (!dir.isValid() || !w || !storeLog(instrument)) {
        std::fprintf(stderr, "cannot prepare the log\n");
        return 1;
    }
    auto *browser = w->findChild<LogBrowser *>();
    auto *viewer = w->findChild<DataViewer *>();
    QSqlQuery q(Database::connection(gDatabasePath));
    if (!DbSelect(q, QStringLiteral("Select SeqNo From Log_head Where Types = 1")) || !q.next())
        return 1;
    BrowseDatasType &sel = browser->BrowseSelection();
    sel.Types = 1;
    sel.SeqNo = q.value(0).toInt();
    sel.setModelName(QStringLiteral("QM-7T"));
    w->ShowPage(3);
    w->optBrowse[0]->setChecked(true);
    QString error;
    if (!viewer->OpenDataView(&error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("export.csv"));
    std::vector<qint64> comma, units, clipboard;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        Dialogs::queueAnswer(QVariantList{path, 0});
        t.start();
        w->cmdBrowse[2]->click();
        comma.push_back(t.elapsed());
        Dialogs::queueAnswer(QVariantList{path, 3});
        t.restart();
        w->cmdBrowse[2]->click();
        units.push_back(t.elapsed());
        t.restart();
        w->cmdBrowse[1]->click();
        clipboard.push_back(t.elapsed());
    }
    std::printf("interval-trend text export of %d readings and %d events (%lld bytes): to a file %lld ms, "
                "unit columns %lld ms, to the clipboard %lld ms (medians of 5)\n",
                kPoints, kPoints / kEventEvery, qint64(QFileInfo(path).size()), median(comma), median(units),
                median(clipboard));
    w.reset();
    Database::closeAll();
    return 0;
}
