// Times the data viewer's largest table: an interval trend of 100,000 points whose readings change
// at every point, reloaded from its trend file and filled into the data table, then shown and
// scrolled to its end. Prints the medians of five runs.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/ChangingIntervalTrend.h"
#include "browser/BrowseDatasType.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "platform/QmGrid.h"
#include "support/DataFolders.h"
#include "support/LogTables.h"
#include "viewer/DataTableContext.h"
#include "viewer/DataTables.h"

namespace {
constexpr int kPoints = 100000;

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Stores the scenario's interval trend, then gives it a trend file of kPoints changing readings.
bool prepareLog(const QString &folder, qint32 &seqNo)
{
    TestSupport::useDataFolders(folder);
    QString error;
    if (!TestSupport::createLogTables(gDatabasePath, &error)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return false;
    }
    clsInstrument instrument;
    QString names;
    VbDate start;
    if (!storeChangingIntervalTrend(folder, kPoints, instrument, names, start))
        return false;
    QSqlQuery q(Database::connection(gDatabasePath));
    if (!DbSelect(q, QStringLiteral("Select SeqNo From Log_head Where Names = ?"), {names}, &error) || !q.next())
        return false;
    seqNo = q.value(0).toInt();
    return true;
}
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetResLanguage(ResLanguage::English);
    QTemporaryDir dir;
    qint32 seqNo = 0;
    if (!dir.isValid() || !prepareLog(dir.path(), seqNo)) {
        std::fprintf(stderr, "cannot prepare the log\n");
        return 1;
    }
    std::vector<qint64> reloads, fills, shows;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        QmGrid table, summary;
        table.resize(1000, 700);
        BrowseDatasType selection;
        selection.Types = 1;
        selection.SeqNo = seqNo;
        selection.setModelName(QStringLiteral("QM-7T"));
        gCondensedView = true;  // as the reload sets it for a log of more than 54,000 points
        QElapsedTimer t;
        t.start();
        clsInterval &rec = selection.Interval();
        rec.ClearDatas();
        rec.setSeqNo(seqNo);
        rec.setModelName(selection.ModelName());
        QString error;
        if (!rec.ReLoad(&error)) {
            std::fprintf(stderr, "reload: %s\n", qPrintable(error));
            return 1;
        }
        reloads.push_back(t.restart());
        table.setRedraw(false);
        const DataTableContext ctx{table, summary, selection, false, gDatabasePath};
        if (!FillDataTableOf(ctx, &error)) {
            std::fprintf(stderr, "table: %s\n", qPrintable(error));
            return 1;
        }
        table.setRedraw(true);
        fills.push_back(t.restart());
        table.show();
        app.processEvents();
        table.scrollToBottom();
        app.processEvents();
        shows.push_back(t.elapsed());
        rows = table.rows();
    }
    std::printf("interval-trend table of %d rows: reload %lld ms, table fill %lld ms, show and scroll %lld ms "
                "(medians of 5)\n",
                rows, median(reloads), median(fills), median(shows));
    Database::closeAll();
    return 0;
}
