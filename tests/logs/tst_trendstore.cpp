// Interval and alarm trends from synthetic memory images, end to end: the walk, the trend value files
// on disk and the rows of a real SQLite database, a second import, and the failures of a save.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/Globals.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/TrendImageBytes.h"
#include "instrument/clsInstrument.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"
#include "support/DataFolders.h"
#include "support/LogTables.h"

namespace {
QVariant scalar(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(Database::connection(gDatabasePath));
    if (!DbSelect(q, sql, binds) || !q.next())
        return QVariant();
    return q.value(0);
}

int rows(const QString &table)
{
    return scalar(QStringLiteral("Select Count(*) From %1").arg(table)).toInt();
}

}  // namespace

class TestTrendStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_image;
    clsInstrument m_instrument;
    int m_run = 0;

private slots:
    void init()
    {
        const QString base = m_dir.filePath(QString::number(++m_run));
        QVERIFY(QDir().mkpath(base));
        TestSupport::useDataFolders(base);
        m_image = base + QStringLiteral("/QM7T.DAT");
        QString error;
        QVERIFY2(TestSupport::createLogTables(gDatabasePath, &error), qPrintable(error));
        m_instrument.setRomNumber(1234);
        gExportRawData = false;
        gCondensedView = false;
    }
    void cleanup() { Database::closeAll(); }

    void scenarios_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("kind");
        for (const char *name : {"interval-linear", "interval-wrapped", "interval-full"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("interval");
        for (const char *name : {"alarm-linear", "alarm-wrapped", "alarm-full"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("alarm");
    }
    // Every log is found in ring order under its key, stored once with the values a correct program
    // stores, its trend file lies at its path; a second import adds nothing.
    void scenarios()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, kind);
        const ImageScenario *s = FindImageScenario(scenario);
        QVERIFY(s);
        MemoryImage image;
        const QJsonObject built = s->build(image);
        const QJsonArray expected = built.value(kind).toArray();
        if (built.contains(QStringLiteral("pages")))
            QCOMPARE(built.value(QStringLiteral("pages")).toInt(), 288);
        QVERIFY(image.save(m_image));

        const auto walk = [&](QStringList &keys, QStringList &errors) {
            const bool interval = kind == QLatin1String("interval");
            clsIntervals intervals;
            clsAlarms alarms;
            LogCollectionBase &logs = interval ? static_cast<LogCollectionBase &>(intervals) : alarms;
            logs.setModelName(QStringLiteral("QM-7T"));
            const bool ok = logs.ReadBinaryLog(m_image);
            for (qint32 i = 1; i <= logs.Count(); ++i) {
                TrendLogRecord *r = interval ? static_cast<TrendLogRecord *>(intervals.Item(i)) : alarms.Item(i);
                keys << r->Key();
                r->setInstrument(&m_instrument);
                QString error;
                if (!r->Update(&error))
                    errors << error;
                if (r->Error())
                    errors << QStringLiteral("Error set on ") + r->Key();
            }
            return ok;
        };
        QStringList keys, errors;
        QVERIFY(walk(keys, errors));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QStringList expectedKeys;
        int storedLogs = 0, events = 0;
        for (const QJsonValue &v : expected) {
            const QJsonObject log = v.toObject();
            expectedKeys << log.value(QStringLiteral("key")).toString();
            const bool stored = log.value(QStringLiteral("stored")).toBool(true);
            const QString names = log.value(QStringLiteral("Names")).toString();
            const QString folder = log.value(QStringLiteral("FolderID")).toString();
            QFile trend(TrendFilePath(folder, names));
            QVERIFY2(trend.exists(), qPrintable(trend.fileName()));
            QCOMPARE(TrendRecordCount(trend.size()), log.value(QStringLiteral("trendRecords")).toInt());
            QCOMPARE(trend.fileName(), gDataFolder + QLatin1Char('/') + folder.right(2) + QLatin1Char('/')
                                           + folder.left(2) + QLatin1Char('/') + names + QStringLiteral(".Dat"));
            if (kind == QLatin1String("alarm"))
                QCOMPARE(trend.size(), 23040);
            QSqlQuery q(Database::connection(gDatabasePath));
            QVERIFY(DbSelect(q, QStringLiteral("Select Types, Dcount, FolderID, UserID, StationID, SerialNo, Dates,"
                                               " RomNum, Model, Gas6Name From Log_Head Where Names = ?"),
                             {names}));
            if (!stored) {
                QVERIFY(!q.next());
                continue;
            }
            ++storedLogs;
            events += log.value(QStringLiteral("events")).toInt();
            QVERIFY2(q.next(), qPrintable(names));
            QCOMPARE(q.value(0).toInt(), log.value(QStringLiteral("Types")).toInt());
            QCOMPARE(q.value(1).toInt(), log.value(QStringLiteral("Dcount")).toInt());
            QCOMPARE(q.value(2).toString(), folder);
            QCOMPARE(q.value(3).toString(), log.value(QStringLiteral("UserID")).toString());
            QCOMPARE(q.value(4).toString(), log.value(QStringLiteral("StationID")).toString());
            QCOMPARE(q.value(5).toString(), log.value(QStringLiteral("SerialNo")).toString());
            QCOMPARE(q.value(6).toString(), log.value(QStringLiteral("Dates")).toString());
            QCOMPARE(q.value(7).toInt(), 1234);
            QCOMPARE(q.value(8).toString(), QStringLiteral("QM-7T"));
            QCOMPARE(q.value(9).toString(), QStringLiteral("Temperature"));
            QVERIFY(!q.next());
        }
        QCOMPARE(keys, expectedKeys);
        QCOMPARE(rows(QStringLiteral("Log_head")), storedLogs);
        QCOMPARE(rows(QStringLiteral("Interval_Event")), events);

        QStringList again, againErrors;
        walk(again, againErrors);
        QVERIFY2(againErrors.isEmpty(), qPrintable(againErrors.join(u'\n')));
        QCOMPARE(rows(QStringLiteral("Log_head")), storedLogs);
        QCOMPARE(rows(QStringLiteral("Interval_Event")), events);
    }
};

QTEST_GUILESS_MAIN(TestTrendStore)
#include "tst_trendstore.moc"
