// Parse and store a full interval ring (288 pages, one log) and a full alarm-trend area (ten trends),
// as a download does, against the floor: the same rows inserted with one prepared statement per table
// in one transaction. Prints the medians of several runs, rows and bytes written, and the ratio; and
// the median of the check made before a clear.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "core/Database.h"
#include "core/Globals.h"
#include "imagebuilder/ImageScenarios.h"
#include "instrument/clsInstrument.h"
#include "logs/LogBatchStore.h"
#include "logs/trend/StoredTrendLog.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "support/DataFolders.h"
#include "support/LogTables.h"

namespace {
constexpr int kRuns = 31;

QByteArray fullImage()
{
    MemoryImage image;
    FindImageScenario(QStringLiteral("interval-full"))->build(image);
    FindImageScenario(QStringLiteral("alarm-full"))->build(image);
    return image.bytes();
}

qint64 folderBytes(const QString &folder)
{
    qint64 n = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += QFileInfo(it.next()).size();
    return n;
}

template <class Collection>
bool storeAll(Collection &logs, clsInstrument &instrument)
{
    const QStringList failures = StoreLogs(logs, &instrument);
    for (const QString &failure : failures)
        std::fprintf(stderr, "store failed: %s\n", qPrintable(failure));
    return failures.isEmpty();
}

struct ImportTimes {
    double parseMs = -1, storeMs = -1, checkMs = -1;
    double total() const { return parseMs + storeMs; }
};

// The check before the instrument's memory is cleared, of every trend log the store found or put whole.
template <class Collection>
bool storedWhole(const Collection &logs)
{
    const QSqlDatabase db = Database::connection(gDatabasePath);
    for (qint32 i = 1; i <= logs.Count(); ++i) {
        qint64 records = 0;
        QString why;
        if (!StoredTrendLogWhole(db, logs.Item(i)->Stored(), records, &why)) {
            std::fprintf(stderr, "not whole: %s\n", qPrintable(why));
            return false;
        }
    }
    return true;
}

// One download's worth: both walks, then every Update under one batch, as a download stores all its
// kinds under one commit.
ImportTimes importOnce(const QByteArray &image, clsInstrument &instrument)
{
    ImportTimes times;
    QElapsedTimer t;
    t.start();
    clsIntervals intervals;
    intervals.setModelName(QStringLiteral("QM-7T"));
    clsAlarms alarms;
    alarms.setModelName(QStringLiteral("QM-7T"));
    if (!intervals.ReadImage(image) || !alarms.ReadImage(image))
        return times;
    const double parsed = double(t.nsecsElapsed()) / 1e6;
    LogBatch download(gDatabasePath);
    QString error;
    if (!storeAll(intervals, instrument) || !storeAll(alarms, instrument) || !download.finish(&error))
        return times;
    const double stored = double(t.nsecsElapsed()) / 1e6;
    if (!storedWhole(intervals) || !storedWhole(alarms))
        return times;
    times.parseMs = parsed;
    times.storeMs = stored - parsed;
    times.checkMs = double(t.nsecsElapsed()) / 1e6 - stored;
    return times;
}

// The rows of a table, all columns, in SeqNo order.
QList<QVariantList> rowsOf(const QString &db, const QString &table, QStringList &columns)
{
    QSqlQuery q(Database::connection(db));
    QList<QVariantList> rows;
    if (!DbSelect(q, QStringLiteral("Select * From %1 Order By SeqNo").arg(table)))
        return rows;
    const QSqlRecord rec = q.record();
    columns.clear();
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

// The floor: the same rows into a fresh database, one prepared statement per table, one transaction.
double floorOnce(const QString &db, const QMap<QString, QPair<QStringList, QList<QVariantList>>> &tables)
{
    QElapsedTimer t;
    t.start();
    QSqlDatabase c = Database::connection(db);
    DbTransaction tx(c);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QSqlQuery q(c);
        const QStringList &columns = it.value().first;
        q.prepare(QStringLiteral("Insert Into %1(%2) Values (%3)")
                      .arg(it.key(), columns.join(u','), DbParameters(int(columns.size()))));
        for (const QVariantList &row : it.value().second) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(DbParameter(i), row.at(i));
            if (!q.exec())
                return -1;
        }
    }
    if (!tx.commit())
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Runs the import and its floor kRuns times with the database's synchronous setting as given ("" keeps
// the program's own); prints the medians.
bool measure(const QByteArray &image, const char *synchronous)
{
    QTemporaryDir dir;
    clsInstrument instrument;
    instrument.setRomNumber(1);
    QList<double> runs, parses, stores, checks, floors;
    qint64 trendBytes = 0, dbBytes = 0;
    int headRows = 0, eventRows = 0;
    const auto prepare = [&](const QString &db) {
        if (!TestSupport::createLogTables(db))
            return false;
        if (*synchronous)
            QSqlQuery(Database::connection(db)).exec(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(synchronous)));
        return true;
    };
    for (int run = 0; run < kRuns; ++run) {
        const QString base = dir.filePath(QString::number(run));
        QDir().mkpath(base);
        TestSupport::useDataFolders(base);
        if (!prepare(gDatabasePath))
            return false;
        const ImportTimes times = importOnce(image, instrument);
        if (times.storeMs < 0)
            return false;
        runs << times.total();
        parses << times.parseMs;
        stores << times.storeMs;
        checks << times.checkMs;

        QMap<QString, QPair<QStringList, QList<QVariantList>>> tables;
        for (const QString &table : {QStringLiteral("Log_head"), QStringLiteral("Interval_Event")}) {
            QStringList columns;
            const QList<QVariantList> rows = rowsOf(gDatabasePath, table, columns);
            tables.insert(table, qMakePair(columns, rows));
        }
        headRows = int(tables.value(QStringLiteral("Log_head")).second.size());
        eventRows = int(tables.value(QStringLiteral("Interval_Event")).second.size());
        trendBytes = folderBytes(gDataFolder);
        Database::closeAll();
        dbBytes = folderBytes(base) - trendBytes;

        const QString floorDb = base + QStringLiteral("/floor.mdb");
        if (!prepare(floorDb))
            return false;
        const double floorMs = floorOnce(floorDb, tables);
        if (floorMs < 0)
            return false;
        floors << floorMs;
        Database::closeAll();
    }
    const double ms = median(runs), floorMs = median(floors);
    std::printf("database synchronous=%s\n", *synchronous ? synchronous : "as the program sets it (FULL)");
    std::printf("  full interval ring + full alarm area: %.2f ms (median of %d): parse %.2f ms, store %.2f ms\n", ms,
                kRuns, median(parses), median(stores));
    std::printf("  rows: %d Log_head + %d Interval_Event; bytes written: %lld trend files + %lld database\n",
                headRows, eventRows, (long long)trendBytes, (long long)dbBytes);
    std::printf("  floor (same rows, one prepared statement per table, one transaction): %.2f ms\n", floorMs);
    std::printf("  ratio: %.2f (target <= 2)\n", ms / floorMs);
    std::printf("  check before a clear (every stored trend file read and compared): %.2f ms\n", median(checks));
    return true;
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray image = fullImage();
    // The second run shows how much of both sides is the commit's syncs to the disk.
    return measure(image, "") && measure(image, "NORMAL") ? 0 : 1;
}
