// Interval and alarm trends from synthetic memory images, end to end: the walk, the trend value files
// on disk and the rows of a real SQLite database, a second import, and the failures of a save.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

#include "core/Database.h"
#include "core/DiskSync.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/TrendImageBytes.h"
#include "link/modBinaryDump.h"
#include "instrument/clsInstrument.h"
#include "logs/LogBatchStore.h"
#include "logs/trend/StoredTrendLog.h"
#include "logs/trend/StrayTrendFiles.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"
#include "support/DataFolders.h"
#include "support/FullDisk.h"
#include "support/LogTables.h"
#include "support/StoredLogs.h"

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


// Stores every log of an image as the download does; the errors of the saves.
QStringList storeAll(const QList<TrendLogRecord *> &records, clsInstrument &instrument)
{
    QStringList errors;
    for (TrendLogRecord *r : records) {
        r->setInstrument(&instrument);
        QString error;
        if (!r->Update(&error))
            errors << error;
    }
    return errors;
}

template <class Collection>
QList<TrendLogRecord *> itemsOf(Collection &logs)
{
    QList<TrendLogRecord *> items;
    for (qint32 i = 1; i <= logs.Count(); ++i)
        items << logs.Item(i);
    return items;
}

ChannelBlockSpec ch4()
{
    ChannelBlockSpec c;
    c.code = 0x02;
    c.name = QStringLiteral("CH4");
    c.format = 0x10;
    c.full = 100;
    return c;
}

// One CH4 log of the given runs (reading, points) with one alarm after the first run.
MemoryImage runsImage(const QList<std::pair<quint16, quint8>> &runs, const VbDate &date)
{
    MemoryImage image;
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    LogHeaderSpec h;
    h.userId = QStringLiteral("it's");
    h.serial = "SN7";
    h.date = date;
    h.channels = {ch4()};
    ring.header(h);
    for (int k = 0; k < runs.size(); ++k) {
        ring.records({IntervalValue(0, runs[k].first, runs[k].second)});
        if (k == 0)
            ring.records({IntervalEvent(0, 0, 2)});
    }
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 1, 2, 0, date, date, 0}}, date.addSeconds(3600)});
    return image;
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

        QStringList expectedKeys;
        for (const QJsonValue &v : expected)
            expectedKeys << v.toObject().value(QStringLiteral("key")).toString();
        // The collection keeps each log under its key; the record's own Key, emptied by ClearDatas, is empty.
        const auto walk = [&](QStringList &keys, QStringList &errors) {
            const bool interval = kind == QLatin1String("interval");
            clsIntervals intervals;
            clsAlarms alarms;
            LogCollectionBase &logs = interval ? static_cast<LogCollectionBase &>(intervals) : alarms;
            logs.setModelName(QStringLiteral("QM-7T"));
            const bool ok = logs.ReadBinaryLog(m_image);
            for (qint32 i = 1; i <= logs.Count(); ++i) {
                TrendLogRecord *r = interval ? static_cast<TrendLogRecord *>(intervals.Item(i)) : alarms.Item(i);
                const QString key = expectedKeys.value(i - 1);
                const TrendLogRecord *underKey =
                    interval ? static_cast<TrendLogRecord *>(intervals.Item(key)) : alarms.Item(key);
                keys << (underKey == r && r->Key().isEmpty() ? key : QStringLiteral("not ") + key);
                r->setInstrument(&m_instrument);
                QString error;
                if (!r->Update(&error))
                    errors << error;
                if (r->Error())
                    errors << QStringLiteral("Error set on ") + key;
            }
            return ok;
        };
        QStringList keys, errors;
        QVERIFY(walk(keys, errors));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        int storedLogs = 0, events = 0;
        for (const QJsonValue &v : expected) {
            const QJsonObject log = v.toObject();
            const bool stored = log.value(QStringLiteral("stored")).toBool(true);
            const QString names = log.value(QStringLiteral("Names")).toString();
            const QString folder = log.value(QStringLiteral("FolderID")).toString();
            QFile trend(TrendFilePath(folder, names));
            QCOMPARE(trend.exists(), stored);
            if (!stored)
                continue;
            QCOMPARE(TrendRecordCount(trend.size()), log.value(QStringLiteral("trendRecords")).toInt());
            QCOMPARE(trend.fileName(), gDataFolder + QLatin1Char('/') + folder.right(2) + QLatin1Char('/')
                                           + folder.left(2) + QLatin1Char('/') + names + QStringLiteral(".Dat"));
            if (kind == QLatin1String("alarm"))
                QCOMPARE(trend.size(), 23040);
            QSqlQuery q(Database::connection(gDatabasePath));
            QVERIFY(DbSelect(q, QStringLiteral("Select Types, Dcount, FolderID, UserID, StationID, SerialNo, Dates,"
                                               " RomNum, Model, Gas6Name, Gas6UpperLimit From Log_Head Where Names = ?"),
                             {names}));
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
            // no header word gives the temperature channel an upper limit: a new record's 0 stays
            QVERIFY(!q.value(10).isNull());
            QCOMPARE(q.value(10).toDouble(), 0.0);
            QVERIFY(!q.next());
        }
        QCOMPARE(keys, expectedKeys);
        // a log that is not kept leaves no file behind
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList());
        QCOMPARE(rows(QStringLiteral("Log_head")), storedLogs);
        QCOMPARE(rows(QStringLiteral("Interval_Event")), events);
        // an event without a new station ID stores an empty text, never Null
        QSqlQuery nulls(Database::connection(gDatabasePath));
        QVERIFY(DbSelect(nulls, QStringLiteral("Select Count(*) From Interval_Event Where CommonData Is Null")) && nulls.next());
        QCOMPARE(nulls.value(0).toInt(), 0);

        QStringList again, againErrors;
        walk(again, againErrors);
        QVERIFY2(againErrors.isEmpty(), qPrintable(againErrors.join(u'\n')));
        QCOMPARE(rows(QStringLiteral("Log_head")), storedLogs);
        QCOMPARE(rows(QStringLiteral("Interval_Event")), events);
    }

    // The reload gives back what was stored: header, readings (condensed as asked), events, and the
    // raw-data file when that option is on.
    void intervalReload()
    {
        const VbDate start = VbDate::fromParts(2024, 7, 1, 8, 0, 0);
        const MemoryImage image = runsImage({{10, 5}, {20, 5}}, start);
        clsIntervals logs;
        logs.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(logs.ReadImage(image.bytes()));
        QVERIFY(storeAll(itemsOf(logs), m_instrument).isEmpty());

        clsInterval r;
        r.setSeqNo(1);
        r.setModelName(QStringLiteral("QM-7T"));
        gExportRawData = true;
        QString error;
        QVERIFY2(r.ReLoad(&error), qPrintable(error));
        QCOMPARE(r.GasBaseInfo(BaseInfo::UserID).toString(), QStringLiteral("it's"));
        QCOMPARE(r.GasBaseInfo(BaseInfo::Dcount).toDouble(), 11.0);
        QCOMPARE(r.GasBaseInfo(BaseInfo::Last).toDate(), start.addSeconds(3600));
        QCOMPARE(r.GasListInfo(0, ListInfo::Max).toDouble(), 2.0);
        // The temperature channel: as the header forced it, its statistics not kept.
        QCOMPARE(r.GasListInfo(5, ListInfo::Name).toString(), QStringLiteral("Temperature"));
        QCOMPARE(r.GasListInfo(5, ListInfo::Full).toDouble(), 70.0);
        QCOMPARE(r.GasListInfo(5, ListInfo::Max).toDouble(), -121.0);
        QCOMPARE(r.DataCount(), 10);
        QCOMPARE(r.ValueCount(), 10);
        QCOMPARE(r.GasValue(0, 4).toDouble(), 10.0);
        QCOMPARE(r.GasValue(0, 5).toDouble(), 20.0);
        QCOMPARE(r.DateTimes(0), start.addSeconds(10));
        QCOMPARE(r.GasValue(1, 0).toDouble(), -101.0);
        QCOMPARE(r.EventCount(), 1);
        QCOMPARE(r.EventDateTimes(0), start.addSeconds(50));
        QCOMPARE(r.GasEvent(0, 0).toDouble(), -104.0);
        QCOMPARE(r.GasEvent(1, 0).toDouble(), -101.0);
        QFile raw(QDir(gStartFolder).filePath(r.GasBaseInfo(BaseInfo::Names).toString() + QStringLiteral(".csv")));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = raw.readAll().split('\n');
        QCOMPARE(lines.size(), 10 + 1 + 1);  // value lines, the event line, the end
        QVERIFY(lines[0].endsWith(",10,-101,-101,-101,-101,-101\r"));
        QVERIFY(lines[10].contains(",ALARM,-----,"));

        // Condensed: the first and last points of a run of equal readings, and the last file record.
        gCondensedView = true;
        clsInterval c;
        c.setSeqNo(1);
        QVERIFY(c.ReLoad(&error));
        QCOMPARE(c.DataCount(), 4);
        QCOMPARE(c.DateTimes(1), start.addSeconds(50));
        QCOMPARE(c.DateTimes(2), start.addSeconds(60));
        QCOMPARE(c.DateTimes(3), start.addSeconds(100));

        // A long log turns the condensed view on.
        gCondensedView = false;
        gExportRawData = false;
        clsIntervals longLogs;
        QVERIFY(longLogs.ReadImage(runsImage(QList<std::pair<quint16, quint8>>(212, {10, 255}), start.addDays(1)).bytes()));
        QVERIFY(storeAll(itemsOf(longLogs), m_instrument).isEmpty());
        clsInterval l;
        l.setSeqNo(scalar(QStringLiteral("Select Max(SeqNo) From Log_head")).toInt());
        QVERIFY2(l.ReLoad(&error), qPrintable(error));
        QVERIFY(l.GasBaseInfo(BaseInfo::Dcount).toDouble() > clsInterval::CondenseAbove);
        QVERIFY(gCondensedView);
    }

    void condensing_data()
    {
        QTest::addColumn<QList<int>>("readings");
        QTest::addColumn<QList<int>>("kept");  // record numbers from 1
        QTest::newRow("all equal") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << QList<int>{1, 10};
        QTest::newRow("two runs") << QList<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2} << QList<int>{1, 5, 6, 10};
        QTest::newRow("last differs") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2} << QList<int>{1, 10};
        QTest::newRow("one spike") << QList<int>{1, 1, 1, 1, 1, 2, 1, 1, 1, 1} << QList<int>{1, 5, 6, 7, 10};
        QTest::newRow("first differs") << QList<int>{1, 2, 2, 2, 2, 2, 2, 2, 2, 2} << QList<int>{1, 2, 10};
        QTest::newRow("no value then zero") << QList<int>{0xFFFF, 0, 0} << QList<int>{1, 2, 3};
    }
    void condensing()
    {
        QFETCH(QList<int>, readings);
        QFETCH(QList<int>, kept);
        QList<std::pair<quint16, quint8>> runs;
        for (int v : readings)
            runs << std::pair{quint16(v), quint8(1)};
        const VbDate start = VbDate::fromParts(2024, 7, 2, 8, 0, 0);
        clsIntervals logs;
        QVERIFY(logs.ReadImage(runsImage(runs, start).bytes()));
        QVERIFY(storeAll(itemsOf(logs), m_instrument).isEmpty());
        gCondensedView = true;
        clsInterval r;
        r.setSeqNo(1);
        QString error;
        QVERIFY2(r.ReLoad(&error), qPrintable(error));
        QList<int> got;
        for (qint32 i = 0; i < r.DataCount(); ++i)
            got << int(start.secondsTo(r.DateTimes(i)) / 10);
        QCOMPARE(got, kept);
    }

    void alarmReload()
    {
        MemoryImage image;
        FindImageScenario(QStringLiteral("alarm-linear"))->build(image);
        clsAlarms logs;
        logs.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(logs.ReadImage(image.bytes()));
        QVERIFY(storeAll(itemsOf(logs), m_instrument).isEmpty());
        gExportRawData = true;
        clsAlarm a;
        a.setSeqNo(2);
        a.setModelName(QStringLiteral("QM-7T"));
        QString error;
        QVERIFY2(a.ReLoad(&error), qPrintable(error));
        const VbDate alarm = VbDate::fromParts(2024, 4, 2, 12, 0, 0);
        QCOMPARE(a.GasBaseInfo(BaseInfo::Dates).toDate(), alarm);
        QCOMPARE(a.GasBaseInfo(BaseInfo::StationID).toString(), QStringLiteral("Tank 'B'"));
        QCOMPARE(a.DataCount(), 720);
        QCOMPARE(a.DateTimes(360), alarm);
        QCOMPARE(a.DateTimes(0), alarm.addSeconds(-360));
        QCOMPARE(a.Value(0, 365), 65.0f);
        QCOMPARE(a.Value(1, 0), 20.9f);
        QCOMPARE(a.Value(3, 0), -101.0f);
        QCOMPARE(a.Value(5, 0), 25.0f);
        QFile raw(QDir(gStartFolder).filePath(a.GasBaseInfo(BaseInfo::Names).toString() + QStringLiteral(".csv")));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QCOMPARE(raw.readAll().count('\n'), 720);

        // A record asked for a log that is not there stays empty, and so does its raw-data file.
        const QString emptyRaw = QDir(gStartFolder).filePath(QStringLiteral(".csv"));
        clsAlarm none;
        none.setSeqNo(99);
        QVERIFY(none.ReLoad(&error));
        QCOMPARE(none.DataCount(), 0);
        QVERIFY(QFileInfo::exists(emptyRaw));
        QCOMPARE(QFileInfo(emptyRaw).size(), 0);
        QVERIFY(QFile::remove(emptyRaw));
        clsInterval noInterval;
        noInterval.setSeqNo(99);
        QVERIFY(noInterval.ReLoad(&error));
        QCOMPARE(noInterval.DataCount(), 0);
        QVERIFY(QFileInfo::exists(emptyRaw));
        QCOMPARE(QFileInfo(emptyRaw).size(), 0);
    }

    void reloadFailures()
    {
        const MemoryImage image = runsImage({{10, 3}}, VbDate::fromParts(2024, 7, 3, 8, 0, 0));
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        QVERIFY(storeAll(itemsOf(logs), m_instrument).isEmpty());
        QVERIFY(QFile::remove(logs.Item(1)->TrendFilePath()));
        clsInterval r;
        r.setSeqNo(1);
        QString error;
        QVERIFY(!r.ReLoad(&error));
        QVERIFY(!error.isEmpty());
        // a row whose folder leads out of the data folder names no file there: the row is named
        const QString outside = QFileInfo(gDataFolder).path() + QStringLiteral("/03/")
                                + logs.Item(1)->GasBaseInfo(BaseInfo::Names).toString() + QStringLiteral(".Dat");
        QVERIFY(QDir().mkpath(QFileInfo(outside).path()));
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(96, '\x11')) == 96);
        file.close();
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Update Log_head Set FolderID = '03/..'")));
        clsInterval edited;
        edited.setSeqNo(1);
        QVERIFY(!edited.ReLoad(&error));
        QCOMPARE(error, GetResText(30368, {1, QStringLiteral("03/..")}));
        // No database file: nothing loaded, no failure.
        Database::closeAll();
        QVERIFY(QFile::remove(gDatabasePath));
        clsInterval n;
        n.setSeqNo(1);
        QVERIFY(n.ReLoad(&error));
        QCOMPARE(n.GasBaseInfo(BaseInfo::Names).toString(), QString());
    }

    // A save that cannot finish stores nothing: a failed lookup or a missing trend file sets Error; a
    // failure after the header row takes the row back.
    // A kind's logs are stored as one batch: a log whose store fails is undone alone and reported,
    // the others land.
    void batchKeepsTheOthers()
    {
        MemoryImage image;
        FindImageScenario(QStringLiteral("alarm-full"))->build(image);
        clsAlarms alarms;
        alarms.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(alarms.ReadImage(image.bytes()));
        QCOMPARE(alarms.Count(), 10);
        const QString refused = alarms.Item(4)->header().Names;
        const QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, QStringLiteral("Create Table Refused (Names Text)")));
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Refused Values (?)"), {refused}));
        QVERIFY(DbExec(db, QStringLiteral("Create Trigger refuse Before Insert On Log_Head When New.Names In"
                                          " (Select Names From Refused) Begin Select Raise(Abort, 'refused'); End")));
        bool recordError = false;
        const QStringList failures = StoreLogs(alarms, &m_instrument, &recordError);
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains(QLatin1String("refused")), qPrintable(failures.first()));
        QCOMPARE(rows(QStringLiteral("Log_Head")), 9);
        QCOMPARE(scalar(QStringLiteral("Select Count(*) From Log_Head Where Names = ?"), {refused}).toInt(), 0);
        // its parsed file is not left behind
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList());
        // the refused log comes in with the next import, the others are not stored twice
        QVERIFY(DbExec(db, QStringLiteral("Drop Trigger refuse")));
        clsAlarms next;
        next.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(next.ReadImage(image.bytes()));
        QVERIFY(StoreLogs(next, &m_instrument).isEmpty());
        QCOMPARE(rows(QStringLiteral("Log_Head")), 10);
    }
    void storeFailures_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("error");
        QTest::newRow("lookup fails") << QStringLiteral("lookup") << true;
        QTest::newRow("trend file gone") << QStringLiteral("file") << true;
        QTest::newRow("event rows refused") << QStringLiteral("events") << false;
    }
    void storeFailures()
    {
        QFETCH(QString, damage);
        QFETCH(bool, error);
        const MemoryImage image = runsImage({{10, 3}}, VbDate::fromParts(2024, 7, 4, 8, 0, 0));
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        clsInterval *r = logs.Item(1);
        QSqlDatabase db = Database::connection(gDatabasePath);
        if (damage == QLatin1String("lookup"))
            QVERIFY(DbExec(db, QStringLiteral("Alter Table Log_head Rename Column UserID To Other")));
        else if (damage == QLatin1String("file"))
            QVERIFY(QFile::remove(r->ParsedTrendFilePath()));
        else
            QVERIFY(DbExec(db, QStringLiteral("Drop Table Interval_Event")));
        r->setInstrument(&m_instrument);
        QString why;
        QVERIFY(!r->Update(&why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(r->Error(), error);
        QCOMPARE(rows(QStringLiteral("Log_head")), 0);
    }

    void aStoredLogsRecordsNeverChange_data()
    {
        QTest::addColumn<bool>("grown");  // else the later log has other readings
        QTest::newRow("the log grown since") << true;
        QTest::newRow("other readings") << false;
    }
    // The same log read again from a later image (the instrument's memory was not cleared in between).
    // A log the instrument went on writing is brought up to date in its own row and file, with a note;
    // one whose stored readings are not its first readings now cannot be told from a damaged file: its
    // store fails, names the file and changes nothing.
    void aStoredLogsRecordsNeverChange()
    {
        QFETCH(bool, grown);
        const VbDate date = VbDate::fromParts(2024, 7, 5, 8, 0, 0);
        clsIntervals first;
        QVERIFY(first.ReadImage(runsImage({{10, 3}, {20, 2}}, date).bytes()));
        QVERIFY(storeAll(itemsOf(first), m_instrument).isEmpty());
        const QString path = first.Item(1)->TrendFilePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        file.close();

        clsIntervals later;
        const auto laterRuns = grown ? QList<std::pair<quint16, quint8>>{{10, 3}, {20, 2}, {30, 2}}
                                     : QList<std::pair<quint16, quint8>>{{30, 7}};
        QVERIFY(later.ReadImage(runsImage(laterRuns, date).bytes()));
        const qint64 parsed = QFileInfo(later.Item(1)->ParsedTrendFilePath()).size();
        const QStringList errors = storeAll(itemsOf(later), m_instrument);
        QCOMPARE(errors.isEmpty(), grown);
        if (!grown)
            QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        QCOMPARE(now.size(), grown ? TrendRecordCount(parsed) * TrendFileLayout::RecordSize : kept.size());
        QVERIFY(now.startsWith(kept));
        QCOMPARE(rows(QStringLiteral("Log_head")), 1);
        QCOMPARE(later.Item(1)->Stored().seqNo, grown ? 1 : 0);
        QCOMPARE(later.Item(1)->GrownFrom(), grown ? 5 : -1);
        QVERIFY(!QFile::exists(path + QStringLiteral(".old")));
        clsInterval r;
        r.setSeqNo(1);
        QString error;
        QVERIFY2(r.ReLoad(&error), qPrintable(error));
        QCOMPARE(r.DataCount(), now.size() / TrendFileLayout::RecordSize);
        QVERIFY(!QFile::exists(later.Item(1)->ParsedTrendFilePath()));
    }

    void readingsHeld_data()
    {
        QTest::addColumn<QList<QList<float>>>("stored");  // per record its three channels, 0: never written
        QTest::addColumn<QList<QList<float>>>("parsed");
        QTest::addColumn<QList<int>>("storedTimes");       // seconds of each stored record
        QTest::addColumn<bool>("held");
        const QList<QList<float>> whole{{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}};
        const QList<int> times{10, 20, 30};
        QTest::newRow("channels at other counts, written on")
            << QList<QList<float>>{{1, 2, 3}, {1, 0, 3}, {0, 0, 6}} << whole << times << true;
        QTest::newRow("a reading of 0 written on") << QList<QList<float>>{{1, 2, 3}, {1, 2, 0}, {0, 0, 0}}
                                                    << QList<QList<float>>{{1, 2, 3}, {1, 2, -100}, {4, 5, 6}}
                                                    << times << true;
        QTest::newRow("a slot cleared before a channel's last reading")
            << QList<QList<float>>{{1, 0, 3}, {1, 2, 3}, {0, 0, 6}} << whole << times << false;
        QTest::newRow("a written reading differs")
            << QList<QList<float>>{{1, 2, 3}, {1, 0, 3}, {0, 0, 7}} << whole << times << false;
        QTest::newRow("a record's time differs")
            << QList<QList<float>>{{1, 2, 3}, {1, 0, 3}, {0, 0, 6}} << whole << QList<int>{10, 20, 31} << false;
        QTest::newRow("more records stored than parsed") << whole << whole.mid(0, 3) << QList<int>{10, 20, 30, 40}
                                                         << false;
    }
    // The rule that tells a log the instrument went on writing from another: every reading stored,
    // each channel up to its own last one, lies as it is in the parsed records; slots a channel had not
    // reached may hold readings now.
    void readingsHeld()
    {
        QFETCH(QList<QList<float>>, stored);
        QFETCH(QList<QList<float>>, parsed);
        QFETCH(QList<int>, storedTimes);
        QFETCH(bool, held);
        const VbDate start = VbDate::fromParts(2024, 7, 10, 8, 0, 0);
        const auto bytes = [&](const QList<QList<float>> &records, const QList<int> &seconds) {
            QByteArray b(records.size() * TrendFileLayout::RecordSize, '\0');
            for (int n = 0; n < records.size(); ++n) {
                const double days = start.addSeconds(seconds.value(n, 10 * (n + 1))).toDays();
                std::memcpy(b.data() + n * TrendFileLayout::RecordSize, &days, 8);
                for (int c = 0; c < records[n].size(); ++c)
                    std::memcpy(b.data() + n * TrendFileLayout::RecordSize + 8 + c * 4, &records[n][c], 4);
            }
            return b;
        };
        QCOMPARE(TrendReadingsHeld(bytes(stored, storedTimes), bytes(parsed, {})), held);
    }

    void anUnevenLogIsBroughtUpToDate_data()
    {
        QTest::addColumn<QString>("first");   // the image of the first store
        QTest::addColumn<QString>("edit");    // what became of the stored log since
        QTest::addColumn<QString>("later");   // the image read again
        QTest::addColumn<qint64>("grownFrom");  // -1: refused
        const QString logging = QStringLiteral("interval-logging-uneven");
        const QString loggedOn = QStringLiteral("interval-logged-on-uneven");
        QTest::newRow("written on") << logging << QString() << loggedOn << qint64(8);
        QTest::newRow("a stored reading differs")
            << logging << QString() << QStringLiteral("interval-logged-on-uneven-other-readings") << qint64(-1);
        QTest::newRow("a stored event differs")
            << logging << QStringLiteral("Update Interval_Event Set Gas1Event = -103") << loggedOn << qint64(-1);
        QTest::newRow("an event came since, no reading")
            << loggedOn
            << QStringLiteral("Delete From Interval_Event Where SeqNo = 2; Update Log_head Set Dcount = Dcount - 1")
            << loggedOn << qint64(14);
    }
    // A log whose channels were caught at different sample counts (7, 6, 8, 0): the stored file's last
    // records hold slots never written. Read again once the instrument wrote on, it is brought up to
    // date in its own row and file, as a store of the whole log into an empty database stores it; a log
    // whose stored readings or events are not those of the instrument's is refused and named.
    void anUnevenLogIsBroughtUpToDate()
    {
        QFETCH(QString, first);
        QFETCH(QString, edit);
        QFETCH(QString, later);
        QFETCH(qint64, grownFrom);
        MemoryImage firstImage;
        FindImageScenario(first)->build(firstImage);
        clsIntervals stored;
        stored.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(stored.ReadImage(firstImage.bytes()));
        QCOMPARE(StoreLogs(stored, &m_instrument), QStringList());
        const QString path = stored.Item(1)->TrendFilePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        file.close();
        const QSqlDatabase db = Database::connection(gDatabasePath);
        for (const QString &sql : edit.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            QVERIFY(DbExec(db, sql));
        const QString keptEvents = scalar(QStringLiteral("Select Group_Concat(Gas1Event) From Interval_Event")).toString();

        MemoryImage laterImage;
        const QJsonObject expected = FindImageScenario(later)->build(laterImage);
        clsIntervals again;
        again.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(again.ReadImage(laterImage.bytes()));
        QFile parsedFile(again.Item(1)->ParsedTrendFilePath());
        QVERIFY(parsedFile.open(QIODevice::ReadOnly));
        QByteArray parsed = parsedFile.readAll();
        parsed.resize(TrendRecordCount(parsed.size()) * TrendFileLayout::RecordSize, '\0');
        parsedFile.close();
        const QStringList errors = StoreLogs(again, &m_instrument);
        QCOMPARE(rows(QStringLiteral("Log_head")), 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        if (grownFrom < 0) {
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
            QVERIFY(again.Item(1)->Error());
            QVERIFY(now == kept);
            QCOMPARE(scalar(QStringLiteral("Select Group_Concat(Gas1Event) From Interval_Event")).toString(), keptEvents);
            return;
        }
        QCOMPARE(errors, QStringList());
        QCOMPARE(again.Item(1)->GrownFrom(), grownFrom);
        QCOMPARE(again.Item(1)->Stored().seqNo, 1);
        QVERIFY(now == parsed);
        QCOMPARE(TestSupport::storedLogs(gDatabasePath, expected), TestSupport::storableLogs(expected));
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList());
        clsInterval r;
        r.setSeqNo(1);
        QString error;
        QVERIFY2(r.ReLoad(&error), qPrintable(error));
        QCOMPARE(r.DataCount(), 14);
        QCOMPARE(r.EventCount(), 2);
    }

    // Channels of one log with more samples on one than on another: the parse leaves the last record
    // begun; the store keeps the records the count rule gives as whole records (unwritten slots read
    // as no value), so that the stored file holds exactly the bytes its records take.
    void aRecordBegunIsStoredWhole()
    {
        const VbDate date = VbDate::fromParts(2024, 7, 9, 8, 0, 0);
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        LogHeaderSpec h;
        h.serial = "SN8";
        h.date = date;
        ChannelBlockSpec o2 = ch4();
        o2.code = 0x03;
        o2.name = QStringLiteral("O2");
        h.channels = {ch4(), o2};
        ring.header(h);
        ring.records({IntervalValue(0, 10, 3), IntervalValue(1, 20, 2)});
        ring.trailer(IntervalTrailerSpec{{}, date.addSeconds(3600)});
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        const qint64 parsed = QFileInfo(logs.Item(1)->ParsedTrendFilePath()).size();
        QCOMPARE(parsed, 2 * TrendFileLayout::RecordSize + 12);
        QVERIFY(storeAll(itemsOf(logs), m_instrument).isEmpty());
        const qint64 records = TrendRecordCount(parsed);
        QCOMPARE(QFileInfo(logs.Item(1)->TrendFilePath()).size(), records * TrendFileLayout::RecordSize);
        clsInterval r;
        r.setSeqNo(1);
        QString error;
        QVERIFY2(r.ReLoad(&error), qPrintable(error));
        QCOMPARE(r.DataCount(), records);
    }

    void aDamagedStoredFileIsStoredAgain_data()
    {
        QTest::addColumn<int>("cut");        // bytes cut off the stored file's end, -1: all
        QTest::addColumn<bool>("sameLog");   // the later image holds the log as it was stored
        QTest::newRow("emptied") << -1 << true;
        QTest::newRow("cut by 4 bytes") << 4 << true;
        QTest::newRow("emptied, the instrument's log has grown") << -1 << false;
    }
    // A stored log whose file was emptied or cut (a power cut after its rows were synced) is not taken
    // as stored already: the same log's file from the image takes its place, with a note; a log that
    // is no longer the one stored cannot mend it and fails.
    void aDamagedStoredFileIsStoredAgain()
    {
        QFETCH(int, cut);
        QFETCH(bool, sameLog);
        const VbDate date = VbDate::fromParts(2024, 7, 8, 8, 0, 0);
        clsIntervals first;
        QVERIFY(first.ReadImage(runsImage({{10, 3}, {20, 2}}, date).bytes()));
        QVERIFY(storeAll(itemsOf(first), m_instrument).isEmpty());
        QCOMPARE(first.Item(1)->Stored().seqNo, 1);
        QVERIFY(first.Item(1)->StoreNote().isEmpty());
        const QString path = first.Item(1)->TrendFilePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        QVERIFY(file.resize(cut < 0 ? 0 : whole.size() - cut));

        clsIntervals later;
        QVERIFY(later.ReadImage(runsImage(sameLog ? QList<std::pair<quint16, quint8>>{{10, 3}, {20, 2}}
                                                  : QList<std::pair<quint16, quint8>>{{10, 3}, {20, 4}},
                                          date)
                                    .bytes()));
        const QStringList errors = storeAll(itemsOf(later), m_instrument);
        QCOMPARE(rows(QStringLiteral("Log_head")), 1);
        if (!sameLog) {
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
            QCOMPARE(later.Item(1)->Stored().seqNo, 0);
            QVERIFY(later.Item(1)->Error());
            return;
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), whole);
        file.close();
        QCOMPARE(later.Item(1)->Stored().seqNo, 1);
        QVERIFY(later.Item(1)->StoreNote().contains(QDir::toNativeSeparators(path)));
        QVERIFY(!QFile::exists(later.Item(1)->ParsedTrendFilePath()));
        clsInterval r;
        r.setSeqNo(1);
        QString error;
        QVERIFY2(r.ReLoad(&error), qPrintable(error));
        QCOMPARE(r.DataCount(), 5);
    }

    void aFullDiskAtEachStepNamesTheTrendFile_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QList<int>>("steps");  // the texts of the steps the disk fills at, each met
        QTest::newRow("a new log") << "new" << QList<int>{30890, 30891};
        QTest::newRow("a damaged stored file replaced") << "damaged" << QList<int>{30890, 30870};
        QTest::newRow("a stored log brought up to date") << "grown" << QList<int>{30890, 30892};
    }
    // A store of trend logs as a download makes it (its mark, its batch, its syncs) on a data folder
    // whose disk has a little more room at each try, so that it fills at each step in turn: writing
    // the parsed log, noting it in the store's mark, keeping the copy of a file replaced, setting a
    // stored file aside. Every failure names the trend file and what was being done to it, and every
    // path a failure names is there or is the user's own (a trend file, the database), never one of
    // the program's files that went with the failure; nothing of a failed store is kept.
    void aFullDiskAtEachStepNamesTheTrendFile()
    {
        QFETCH(QString, road);
        QFETCH(QList<int>, steps);
        FullDisk disk(2048);
        if (!disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        gDataFolder = disk.filePath(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(gDataFolder));
        // a log of some pages, so that its copy may fill the disk part-way
        const VbDate date = VbDate::fromParts(2024, 7, 10, 8, 0, 0);
        const MemoryImage first = runsImage({{10, 250}, {20, 250}}, date);
        MemoryImage later = first;
        if (road == QLatin1String("grown"))
            later = runsImage({{10, 250}, {20, 250}, {30, 250}}, date);
        if (road != QLatin1String("new")) {
            clsIntervals stored;
            stored.setModelName(QStringLiteral("QM-7T"));
            QVERIFY(stored.ReadImage(first.bytes()));
            QCOMPARE(StoreLogs(stored, &m_instrument), QStringList());
        }
        QString trendFile;
        QByteArray before;
        {
            clsIntervals probe;
            QVERIFY(probe.ReadImage(first.bytes()));
            trendFile = probe.Item(1)->TrendFilePath();
            QVERIFY(QFile::remove(probe.Item(1)->ParsedTrendFilePath()));
        }
        if (road == QLatin1String("damaged")) {
            QFile file(trendFile);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.size() > 3 * 4096);
            QVERIFY(file.seek(4096) && file.write(QByteArray(64, '\0')) == 64);
        }
        if (road != QLatin1String("new")) {
            QFile file(trendFile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }
        const QString database = gDatabasePath;
        QList<int> met;
        bool stored = false;
        for (qint64 room = 0; !stored && room <= 256 * 1024; room += 4096) {
            QStringList failures;
            disk.fillLeaving(room);
            {
                TrendStoreMark storing;
                GatheredSyncs syncs;
                LogBatch download(gDatabasePath);
                clsIntervals logs;
                logs.setModelName(QStringLiteral("QM-7T"));
                logs.ReadImage(later.bytes());
                failures << StoreLogs(logs, &m_instrument);
                QString error;
                stored = failures.isEmpty() && syncs.sync(&error);
                if (stored)
                    stored = storing.committing(&error) && download.finish(&error);
                if (stored)
                    storing.committed();
                else if (!error.isEmpty())
                    failures << error;
            }
            disk.free();
            for (const QString &failure : std::as_const(failures)) {
                // what was being done: the words of the step's text around its arguments
                for (const int step : {30890, 30891, 30892, 30870})
                    if (failure.contains(GetResText(step, {QString(), QString()})))
                        met << step;
                const QRegularExpression named(QStringLiteral("(/[^\\s:;]+)"));
                for (auto m = named.globalMatch(failure); m.hasNext();) {
                    const QString path = m.next().captured(1);
                    QVERIFY2(QFileInfo::exists(path) || path == QDir::toNativeSeparators(trendFile) || path == database,
                             qPrintable(QStringLiteral("%1 names %2").arg(failure, path)));
                }
                QVERIFY2(failure.contains(QDir::toNativeSeparators(trendFile)) || !failure.contains(gDataFolder),
                         qPrintable(failure));
            }
            if (!stored) {
                QFile file(trendFile);
                QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
                QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList());
            }
        }
        QVERIFY(stored);
        for (const int step : steps)
            QVERIFY2(met.contains(step), qPrintable(QStringLiteral("no failure at the step of text %1").arg(step)));
    }

    // A file left at a new log's name that no row names (its database moved aside, a copied folder)
    // is never written over: the log takes the next free name, and its file and Dcount are its own.
    void aLeftoverFileGivesTheLogNothing()
    {
        const MemoryImage image = runsImage({{10, 3}}, VbDate::fromParts(2024, 7, 6, 8, 0, 0));
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        const QString path = logs.Item(1)->TrendFilePath();
        const QByteArray left(100 * TrendFileLayout::RecordSize, '\x11');
        QFile leftover(path);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        QVERIFY(leftover.write(left) == left.size());
        leftover.close();
        QVERIFY(storeAll(itemsOf(logs), m_instrument).isEmpty());
        QVERIFY(leftover.open(QIODevice::ReadOnly));
        QCOMPARE(leftover.readAll(), left);
        const QString names = scalar(QStringLiteral("Select Names From Log_head")).toString();
        QCOMPARE(names, logs.Item(1)->GasBaseInfo(BaseInfo::Names).toString());
        QVERIFY2(names.endsWith(QLatin1String("(2)")), qPrintable(names));
        QCOMPARE(TrendRecordCount(QFileInfo(logs.Item(1)->TrendFilePath()).size()), 3);
        // three readings and the alarm event
        QCOMPARE(scalar(QStringLiteral("Select Dcount From Log_head")).toInt(), 4);
        clsInterval r;
        r.setSeqNo(scalar(QStringLiteral("Select SeqNo From Log_head")).toInt());
        QString error;
        QVERIFY2(r.ReLoad(&error), qPrintable(error));
        QCOMPARE(r.DataCount(), 3);
    }

    void damagedTrendFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");  // the file's new size, -2: half of it, else bytes added
        for (const char *kind : {"interval", "alarm"}) {
            QTest::addRow("%s cut in half", kind) << QString::fromLatin1(kind) << qint64(-2);
            QTest::addRow("%s emptied", kind) << QString::fromLatin1(kind) << qint64(0);
            QTest::addRow("%s with 256 MB added", kind) << QString::fromLatin1(kind) << qint64(256) * 1024 * 1024;
            QTest::addRow("%s cut by 4 bytes", kind) << QString::fromLatin1(kind) << qint64(-4);
            QTest::addRow("%s with 4 bytes added", kind) << QString::fromLatin1(kind) << qint64(4);
        }
        QTest::addRow("bar hole cut from 32 to 16 bytes") << QStringLiteral("bar hole") << qint64(-2);
    }
    // A trend file that does not hold its log's records is reported when the log is reloaded, and
    // never read as a shorter or longer log: not even when it lacks less than a record.
    void damagedTrendFile()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        const bool interval = kind != QLatin1String("alarm");
        const bool barHole = kind == QLatin1String("bar hole");
        MemoryImage image;
        if (barHole)
            FindImageScenario(QStringLiteral("interval-linear"))->build(image);
        else if (interval)
            image = runsImage({{10, 40}}, VbDate::fromParts(2024, 7, 7, 8, 0, 0));
        else
            FindImageScenario(QStringLiteral("alarm-linear"))->build(image);
        clsIntervals intervals;
        clsAlarms alarms;
        QVERIFY(interval ? intervals.ReadImage(image.bytes()) : alarms.ReadImage(image.bytes()));
        TrendLogRecord *stored = interval ? static_cast<TrendLogRecord *>(intervals.Item(barHole ? 2 : 1)) : alarms.Item(1);
        QVERIFY(storeAll({stored}, m_instrument).isEmpty());

        QFile file(stored->TrendFilePath());
        const qint64 whole = file.size();
        QCOMPARE(whole % TrendFileLayout::RecordSize, 0);
        QVERIFY(!barHole || whole == TrendFileLayout::RecordSize);
        QVERIFY(file.resize(size == -2 ? whole / 2 : size == 0 ? 0 : whole + size));
        std::unique_ptr<LogRecord> reloaded;
        if (interval)
            reloaded = std::make_unique<clsInterval>();
        else
            reloaded = std::make_unique<clsAlarm>();
        reloaded->setSeqNo(scalar(QStringLiteral("Select SeqNo From Log_head")).toInt());
        QString error;
        QVERIFY(!reloaded->ReLoad(&error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(file.fileName())), qPrintable(error));
        // whole records other than the count name the count beside the file
        QVERIFY2(error.contains(QLatin1String("damaged")) || error.contains(QLatin1String("Log_head.Dcount")),
                 qPrintable(error));
    }
    void logsOfOneName_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const QString &name : TrendScenariosOfOneName())
            QTest::newRow(qPrintable(name)) << name;
    }
    // Logs that come to one trend file name, downloaded three times from an instrument that was not
    // cleared: first with only the first log of each kind, then whole, then again. Each log is stored
    // once, with its own readings in a file of its own that its reload finds; a stored log's file
    // never changes.
    void logsOfOneName()
    {
        QFETCH(QString, scenario);
        MemoryImage image;
        const QJsonObject expected = FindImageScenario(scenario)->build(image);
        QMap<QString, QByteArray> firstFiles;
        for (int download = 1; download <= 3; ++download) {
            clsIntervals intervals;
            clsAlarms alarms;
            for (LogCollectionBase *logs : std::initializer_list<LogCollectionBase *>{&intervals, &alarms}) {
                logs->setModelName(QStringLiteral("QM-7T"));
                QVERIFY(logs->ReadImage(image.bytes()) || logs->FailLine().isEmpty());
            }
            if (download == 1) {
                // the instrument held only the first log of each kind then
                for (TrendLogRecord *r : itemsOf(intervals).mid(1) + itemsOf(alarms).mid(1))
                    QVERIFY(QFile::remove(r->ParsedTrendFilePath()));
                while (intervals.Count() > 1)
                    intervals.Remove(intervals.Count());
                while (alarms.Count() > 1)
                    alarms.Remove(alarms.Count());
            }
            // what each log's parse wrote: after the store that log's file holds it
            QList<QPair<TrendLogRecord *, QByteArray>> parsed;
            for (TrendLogRecord *r : itemsOf(intervals) + itemsOf(alarms)) {
                QFile f(r->ParsedTrendFilePath());
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                // stored as whole records: a last record begun is completed with slots never written
                QByteArray bytes = f.readAll();
                bytes.resize(TrendRecordCount(bytes.size()) * TrendFileLayout::RecordSize, '\0');
                parsed.append({r, bytes});
            }
            QCOMPARE(StoreLogs(intervals, &m_instrument) + StoreLogs(alarms, &m_instrument), QStringList());
            for (const auto &[r, bytes] : parsed) {
                QFile f(r->TrendFilePath());
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(r->TrendFilePath()));
                const QByteArray stored = f.readAll();
                if (download == 1) {
                    QCOMPARE(stored, bytes);
                    firstFiles.insert(f.fileName(), stored);
                }
            }
            for (auto it = firstFiles.begin(); it != firstFiles.end(); ++it) {
                QFile f(it.key());
                QVERIFY(f.open(QIODevice::ReadOnly));
                QVERIFY2(f.readAll() == it.value(), qPrintable(it.key()));
            }
            QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList());
        }
        QCOMPARE(TestSupport::storedLogs(gDatabasePath, expected), TestSupport::storableLogs(expected));

        // each stored log is reloaded from its own file
        QSqlQuery q(Database::connection(gDatabasePath));
        QVERIFY(DbSelect(q, QStringLiteral("Select SeqNo, Types, Dcount, (Select Count(*) From Interval_Event e"
                                           " Where e.RelNo = h.SeqNo) From Log_head h")));
        while (q.next()) {
            std::unique_ptr<LogRecord> r;
            if (q.value(1).toInt() == 2)
                r = std::make_unique<clsAlarm>();
            else
                r = std::make_unique<clsInterval>();
            r->setSeqNo(q.value(0).toInt());
            QString error;
            QVERIFY2(r->ReLoad(&error), qPrintable(error));
            QCOMPARE(r->DataCount(), q.value(2).toInt() - q.value(3).toInt());
        }
    }

    // A kill or a failed commit after trend files were put in place leaves files without rows: the
    // next start or store removes those, and parsed files left behind, and keeps every other file.
    void strayFilesAreRemoved()
    {
        const MemoryImage image = runsImage({{10, 3}}, VbDate::fromParts(2024, 7, 8, 8, 0, 0));
        clsIntervals kept;
        QVERIFY(kept.ReadImage(image.bytes()));
        QVERIFY(StoreLogs(kept, &m_instrument).isEmpty());
        const QString keptFile = kept.Item(1)->TrendFilePath();
        const QString month = QFileInfo(keptFile).path();
        const QString earlier = QStringLiteral("24/07/iv08090000_SN7.Dat");
        const QStringList leftovers{month + QStringLiteral("/iv08090000_SN7.Dat"),
                                    month + QStringLiteral("/iv08090000_SN7.Dat.4096.part")};
        const auto writeLeftovers = [&] {
            for (const QString &path : leftovers) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(64, '\x11')) == 64);
            }
        };
        writeLeftovers();
        // no store under way: the trend file without a row may be the user's, only the parsed file goes
        RemoveStrayTrendFiles();
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList{earlier});
        {
            // a store that was not committed takes away what it put in place, and nothing else
            TrendStoreMark storing;
            LogBatch download(gDatabasePath);
            clsIntervals undone;
            QVERIFY(undone.ReadImage(runsImage({{10, 5}}, VbDate::fromParts(2024, 7, 9, 8, 0, 0)).bytes()));
            QVERIFY(StoreLogs(undone, &m_instrument).isEmpty());
            QVERIFY(QFile::exists(undone.Item(1)->TrendFilePath()));
        }
        QCOMPARE(rows(QStringLiteral("Log_head")), 1);
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList{earlier});
        QVERIFY(QFile::exists(keptFile));

        // a store killed before its commit leaves its mark, which names what it put in place: the next
        // start removes that, and keeps a file it did not put there
        QFile mark(gDataFolder + QStringLiteral("/Storing"));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        QVERIFY(mark.write("24/07/iv10080000_SN7.Dat\n24/07/iv08080000_SN7.Dat\n") > 0);
        mark.close();
        writeLeftovers();
        const QString killed = month + QStringLiteral("/iv10080000_SN7.Dat");
        QFile killedFile(killed);
        QVERIFY(killedFile.open(QIODevice::WriteOnly) && killedFile.write(QByteArray(64, '\x11')) == 64);
        killedFile.close();
        RemoveStrayTrendFiles();
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList{earlier});
        QVERIFY(!QFile::exists(killed));
        QVERIFY(QFile::exists(keptFile));  // named by the mark, but a stored log's
        QVERIFY(!mark.exists());
        // a store killed in its commit: in the database file it committed to, the rows tell what
        // landed; once that file was replaced (moved aside, restored from a copy), what it put in
        // place stays
        for (const bool replaced : {false, true}) {
            auto killedStore = std::make_unique<TrendStoreMark>();  // never ended, as by a kill
            clsIntervals cut;
            QVERIFY(cut.ReadImage(runsImage({{10, 5}}, VbDate::fromParts(2024, 7, 11, 8, 0, 0)).bytes()));
            {
                LogBatch download(gDatabasePath);
                const QStringList why = StoreLogs(cut, &m_instrument);
                QVERIFY2(why.isEmpty(), qPrintable(why.join(u'\n')));
                QVERIFY(killedStore->committing(nullptr));
            }  // the commit did not land
            const QString cutFile = cut.Item(1)->TrendFilePath();
            QVERIFY(QFile::exists(cutFile));
            if (replaced) {
                Database::closeAll();
                const QString copy = gDatabasePath + QStringLiteral(".copy");
                QVERIFY(QFile::copy(gDatabasePath, copy) && QFile::remove(gDatabasePath));
                QVERIFY(QFile::rename(copy, gDatabasePath));
            }
            RemoveStrayTrendFiles();
            QCOMPARE(QFile::exists(cutFile), replaced);
            QVERIFY(!mark.exists());
            QCOMPARE(rows(QStringLiteral("Log_head")), 1);
            QFile::remove(cutFile);
            killedStore.reset();
        }
        // a mark that cannot say the commit began (its disk full, the file gone to a folder) holds the
        // commit back: after a kill it would be taken for undone and its files taken from its rows
        {
            TrendStoreMark storing;
            LogBatch download(gDatabasePath);
            clsIntervals unmarked;
            QVERIFY(unmarked.ReadImage(runsImage({{10, 5}}, VbDate::fromParts(2024, 7, 9, 8, 0, 0)).bytes()));
            QVERIFY(StoreLogs(unmarked, &m_instrument).isEmpty());
            QVERIFY(mark.remove() && QDir(gDataFolder).mkdir(QStringLiteral("Storing")));
            QString error;
            QVERIFY(!storing.committing(&error));
            // named as the mark, the file that failed, never as the database, which was not written
            QVERIFY2(error.startsWith(QDir::toNativeSeparators(mark.fileName()) + QStringLiteral(": ")), qPrintable(error));
            QVERIFY2(!error.contains(QDir::toNativeSeparators(gDatabasePath)), qPrintable(error));
            QVERIFY(QFile::exists(unmarked.Item(1)->TrendFilePath()));
            QVERIFY(QDir(gDataFolder).rmdir(QStringLiteral("Storing")));
            QVERIFY(mark.open(QIODevice::WriteOnly) && mark.write("24/07/iv09080000_SN7.Dat\n") > 0);
            mark.close();
        }
        QCOMPARE(rows(QStringLiteral("Log_head")), 1);
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList{earlier});
        // a committed store takes its mark away and leaves the files it stored
        {
            TrendStoreMark storing;
            LogBatch download(gDatabasePath);
            clsIntervals done;
            QVERIFY(done.ReadImage(runsImage({{10, 5}}, VbDate::fromParts(2024, 7, 9, 8, 0, 0)).bytes()));
            QVERIFY(StoreLogs(done, &m_instrument).isEmpty());
            QVERIFY(download.finish(nullptr));
            storing.committed();
        }
        QCOMPARE(rows(QStringLiteral("Log_head")), 2);
        QCOMPARE(TestSupport::strayTrendFiles(gDatabasePath), QStringList{earlier});
    }
};

QTEST_GUILESS_MAIN(TestTrendStore)
#include "tst_trendstore.moc"
