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

#include "browser/BrowseDatasType.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/LogBatchStore.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"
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
    MemoryImage image;
    FindImageScenario(QStringLiteral("interval-linear"))->build(image);
    const QString imagePath = QDir(folder).filePath(QStringLiteral("QM7T.DAT"));
    if (!image.save(imagePath))
        return false;
    clsInstrument instrument;
    clsIntervals logs;
    logs.setModelName(QStringLiteral("QM-7T"));
    logs.ReadBinaryLog(imagePath);
    const QStringList failures = StoreLogs(logs, &instrument);
    if (logs.Count() < 1 || !failures.isEmpty()) {
        std::fprintf(stderr, "store: %s\n", qPrintable(failures.join(u'\n')));
        return false;
    }
    clsInterval &first = *logs.Item(1);
    QSqlQuery q(Database::connection(gDatabasePath));
    if (!DbSelect(q, QStringLiteral("Select SeqNo From Log_head Where Names = ?"), {first.GasBaseInfo(0).toString()}, &error)
        || !q.next())
        return false;
    seqNo = q.value(0).toInt();
    TrendFile file;
    if (!file.open(first.TrendFilePath(), &error))
        return false;
    file.reserveRecords(kPoints);
    const VbDate start = first.GasBaseInfo(2).toDate();
    for (int k = 0; k < kPoints; ++k)
        file.PutTrendRecord(k + 1, start.addSeconds(10 * k),
                            {float(k % 100), 20.9f - float(k % 3) / 10, float(k % 7), -101, -101, 25});
    return file.close(&error);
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
