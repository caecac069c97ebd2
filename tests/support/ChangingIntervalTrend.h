#pragma once
// The large interval trend that the viewer's benchmarks open: the image builder's interval trend,
// stored as a download stores it, its trend file then rewritten to many readings that change at
// every point, ten seconds apart.
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

#include "imagebuilder/ImageScenarios.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "imagebuilder/MemoryImage.h"
#include "logs/LogBatchStore.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"

// Stores the log from an image written into folder and gives it points readings; names its Names
// and start date. False, with the reason printed, when any step fails.
inline bool storeChangingIntervalTrend(const QString &folder, int points, clsInstrument &instrument, QString &names,
                                       VbDate &start)
{
    MemoryImage image;
    FindImageScenario(QStringLiteral("interval-linear"))->build(image);
    const QString imagePath = QDir(folder).filePath(QStringLiteral("QM7T.DAT"));
    if (!image.save(imagePath))
        return false;
    clsIntervals logs;
    logs.setModelName(QStringLiteral("QM-7T"));
    logs.ReadBinaryLog(imagePath);
    const QStringList failures = StoreLogs(logs, &instrument);
    if (logs.Count() < 1 || !failures.isEmpty()) {
        std::fprintf(stderr, "store: %s\n", qPrintable(failures.join(u'\n')));
        return false;
    }
    clsInterval &first = *logs.Item(1);
    names = first.GasBaseInfo(0).toString();
    start = first.GasBaseInfo(2).toDate();
    QString error;
    TrendFile file;
    const qint64 had = TrendRecordCount(QFileInfo(first.TrendFilePath()).size());
    if (!file.open(first.TrendFilePath(), &error))
        return false;
    file.reserveRecords(points);
    for (int k = 0; k < points; ++k)
        file.PutTrendRecord(k + 1, start.addSeconds(10 * k),
                            {float(k % 100), 20.9f - float(k % 3) / 10, float(k % 7), -101, -101, 25});
    // the head row counts the records the file now holds, or the viewer reports it damaged
    return file.close(&error)
           && DbExec(Database::connection(gDatabasePath),
                     QStringLiteral("Update Log_head Set Dcount = Dcount + ? Where Names = ?"), {points - had, names},
                     &error);
}
