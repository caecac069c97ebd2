// Deleting stored logs from a real SQLite file with the program's schema and real trend value files:
// one log of each family, a snapshot's power-on window, a folder's logs, a model's logs, every log;
// what goes, what stays, and that a failing statement leaves rows and files as they were.
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "browser/DeleteStoredLogs.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/MemoryImage.h"
#include "imagebuilder/TrendImageBytes.h"
#include "instrument/clsInstrument.h"
#include "link/modBinaryDump.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"
#include "support/DataFolders.h"

namespace {
const QString kModel = QStringLiteral("QM-7T");
const QString kOtherModel = QStringLiteral("QM-7T'X");  // an apostrophe in the model name
const QString kQuotedSerial = QStringLiteral("it's");

QSqlDatabase db()
{
    return Database::connection(gDatabasePath);
}

void exec(const QString &sql, const QVariantList &binds = {})
{
    QString error;
    QVERIFY2(DbExec(db(), sql, binds, &error), qPrintable(error + QStringLiteral(": ") + sql));
}

VbDate at(int day, int hour, int minute = 0)
{
    return VbDate::fromParts(2024, 5, day, hour, minute, 0);
}

// Rows per table and log ("Bump 7"), of every table a deletion may touch.
QMap<QString, int> detailRows()
{
    QMap<QString, int> rows;
    for (const char *table : {"Interval_Data", "Interval_Event", "Alarm_Data", "cHistory", "Alarm_Event",
                              "Trouble_Event", "Power_Event", "Setting_Event", "SensorHistory", "Bump", "SnapShot",
                              "Leak"}) {
        QSqlQuery q(db());
        if (!DbSelect(q, QStringLiteral("SELECT RelNo, COUNT(*) FROM %1 GROUP BY RelNo").arg(QLatin1String(table))))
            continue;
        while (q.next())
            rows.insert(QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(q.value(0).toInt()), q.value(1).toInt());
    }
    return rows;
}

QSet<int> headers()
{
    QSet<int> seqNos;
    QSqlQuery q(db());
    if (DbSelect(q, QStringLiteral("SELECT SeqNo FROM Log_head")))
        while (q.next())
            seqNos.insert(q.value(0).toInt());
    return seqNos;
}

// The files below the data folder, relative to it.
QSet<QString> dataFiles()
{
    QSet<QString> files;
    QDirIterator it(gDataFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(gDataFolder).relativeFilePath(it.next()));
    return files;
}

int count(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db());
    return DbSelect(q, sql, binds) && q.next() ? q.value(0).toInt() : -1;
}

// What the database and the data folder hold.
struct Snapshot {
    QSet<int> heads;
    QMap<QString, int> rows;
    QSet<QString> files;
    bool operator==(const Snapshot &) const = default;
};

Snapshot take()
{
    return {headers(), detailRows(), dataFiles()};
}

// The snapshot less the logs gone (with their rows, but for the tables kept) and the files gone.
Snapshot without(Snapshot s, const QList<int> &gone, const QStringList &files, const QStringList &keptTables = {})
{
    for (int seqNo : gone) {
        s.heads.remove(seqNo);
        for (auto it = s.rows.begin(); it != s.rows.end();) {
            const QStringList parts = it.key().split(u' ');
            if (parts.at(1).toInt() == seqNo && !keptTables.contains(parts.at(0)))
                it = s.rows.erase(it);
            else
                ++it;
        }
    }
    for (const QString &f : files)
        s.files.remove(f);
    return s;
}

void compare(const Snapshot &actual, const Snapshot &expected)
{
    QCOMPARE(actual.heads, expected.heads);
    QCOMPARE(actual.rows, expected.rows);
    QCOMPARE(actual.files, expected.files);
}
}  // namespace

class TestLogDeletion : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_run = 0;
    clsInstrument m_instrument;

    // The stored logs, by name.
    QMap<QString, int> m_log;

    // Interval trends of a model through the program's parse and store, one per (serial, date), with
    // their events and trend files.
    void storeIntervals(const QString &model, const QList<std::pair<QByteArray, VbDate>> &logs)
    {
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        quint16 logNo = 0;
        for (const auto &[serial, date] : logs) {
            LogHeaderSpec h;
            h.logNo = ++logNo;
            h.serial = serial;
            h.userId = QStringLiteral("USER01");
            h.date = date;
            ChannelBlockSpec c;
            c.name = QStringLiteral("CH4");
            c.full = 100;
            h.channels = {c};
            ring.header(h);
            ring.records({IntervalValue(0, 10, 5)});
            ring.records({IntervalEvent(0, 0, 2)});
            ring.trailer(
                IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 1, 2, 0, date, date, 0}}, date.addSeconds(3600)});
        }
        clsIntervals stored;
        stored.setModelName(model);
        QVERIFY(stored.ReadImage(image.bytes()));
        QCOMPARE(stored.Count(), logs.size());
        for (qint32 i = 1; i <= stored.Count(); ++i) {
            clsInterval *log = stored.Item(i);
            log->setInstrument(&m_instrument);
            QString error;
            QVERIFY2(log->Update(&error), qPrintable(error));
        }
    }

    // A header row written directly, for the kinds without an image at hand.
    int addHead(const QString &name, const QString &model, int types, const QString &serial, const QString &folder,
                const VbDate &date)
    {
        const int seqNo = count(QStringLiteral("SELECT COALESCE(MAX(SeqNo), 0) + 1 FROM Log_head"));
        exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Model, Types, Names, SerialNo, StationID, UserID, FolderID,"
                            " Dates, Interval, Sampling, Dcount, LunchBreak) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1, 0)"),
             {seqNo, model, types, name, serial, QString(16, u'-'), QStringLiteral("USER01"), folder, DbDate(date)});
        m_log.insert(name, seqNo);
        return seqNo;
    }

    void addRows(const QString &table, int relNo, int rows = 1)
    {
        for (int i = 0; i < rows; ++i)
            exec(QStringLiteral("INSERT INTO %1 (RelNo) VALUES (?)").arg(table), {relNo});
    }

    void addSnapRow(const QString &table, int relNo, const QString &serial, const VbDate &date)
    {
        exec(QStringLiteral("INSERT INTO %1 (RelNo, SerialNo, UserID, StationID, Dates) VALUES (?, ?, ?, ?, ?)")
                 .arg(table),
             {relNo, serial, QStringLiteral("USER01"), QString(16, u'-'), DbDate(date)});
        // each channel's title and reading, as a download stores them
        for (int n = 1; n <= 6; ++n)
            exec(QStringLiteral("UPDATE %1 SET Gas%2Name = 'CO', Gas%2Full = 500, Gas%2Point = 0, Gas%2Unit = 1,"
                                " Gas%2val = 0, Gas%2sts = 0 WHERE SeqNo = (SELECT MAX(SeqNo) FROM %1)")
                     .arg(table)
                     .arg(n));
    }

    // The SnapShot rows' SeqNo, each with the Names of its log.
    QMap<int, QString> snapRows()
    {
        QMap<int, QString> rows;
        QSqlQuery q(db());
        if (DbSelect(q, QStringLiteral("SELECT s.SeqNo, h.Names FROM SnapShot s, Log_head h WHERE s.RelNo = h.SeqNo")))
            while (q.next())
                rows.insert(q.value(0).toInt(), q.value(1).toString());
        return rows;
    }

    void writeTrendFile(const QString &folder, const QString &names)
    {
        TrendFile f;
        QVERIFY(QDir().mkpath(QFileInfo(TrendFilePath(folder, names)).path()));
        QVERIFY(f.open(TrendFilePath(folder, names)));
        f.PutTrendRecord(1, at(1, 9), {1, 2, 3, 4, 5, 6});
        QVERIFY(f.close());
    }

    int seqOfNames(const QString &names)
    {
        return count(QStringLiteral("SELECT SeqNo FROM Log_head WHERE Names = ?"), {names});
    }

    static QString trendFile(const QString &names)
    {
        return QStringLiteral("24/05/") + names + QStringLiteral(".Dat");
    }

    // Beside every trend file, the copies that stores kept when they replaced it, and a file whose
    // name only looks like one; the copies' names, relative to the data folder.
    static QStringList keepCopies()
    {
        QStringList copies;
        for (const QString &file : dataFiles()) {
            if (!file.endsWith(QLatin1String(".Dat")))
                continue;
            for (const char *stamp : {".replaced-20240501080000", ".replaced-20240501080000-2", ".replaced-later"}) {
                QFile copy(QDir(gDataFolder).filePath(file + QLatin1String(stamp)));
                if (!copy.open(QIODevice::WriteOnly))
                    return {};
                if (!QByteArrayView(stamp).endsWith("later"))
                    copies << file + QLatin1String(stamp);
            }
        }
        return copies;
    }

private slots:
    void initTestCase() { m_instrument.setRomNumber(1234); }

    // Model QM-7T: interval trends of SN1 and SN12 begun at the same moment (the second's file name
    // extends the first's) and one of "it's"; an alarm trend with its file; a bump history of "it's";
    // power events of SN1 (on 07:00, off 12:00 on May 1st); two normal-operation snapshots inside that
    // window and one after it, a benzene-select snapshot inside it; a sensor history; a leak check.
    // Model QM-7T'X: an interval trend of SN1 and alarm events.
    void init()
    {
        const QString base = m_dir.filePath(QString::number(++m_run));
        QVERIFY(QDir().mkpath(base));
        TestSupport::useDataFolders(base);
        QString error;
        QVERIFY2(CreateDatabaseFile(gDatabasePath, &error), qPrintable(error));
        exec(QStringLiteral("PRAGMA synchronous=OFF"));  // durability is not what these tests are about
        // as the main window's upgrade of a new file adds them
        for (int n = 1; n <= 6; ++n)
            exec(QStringLiteral("ALTER TABLE Log_head ADD COLUMN Gas%1UpperLimit Float").arg(n));
        m_log.clear();

        storeIntervals(kModel, {{"SN1", at(1, 8)}, {"SN12", at(1, 8)}, {kQuotedSerial.toLatin1(), at(2, 8)}});
        storeIntervals(kOtherModel, {{"SN1", at(3, 8)}});
        for (const QString &names : {QStringLiteral("iv01080000_SN1"), QStringLiteral("iv01080000_SN12"),
                                     QStringLiteral("iv02080000_it's")}) {
            m_log.insert(names, seqOfNames(names));
            QVERIFY(m_log.value(names) > 0);
        }
        m_log.insert(QStringLiteral("other"), count(QStringLiteral("SELECT SeqNo FROM Log_head WHERE Model = ?"),
                                                    {kOtherModel}));
        for (const QString &names : {QStringLiteral("iv01080000_SN1"), QStringLiteral("iv01080000_SN12")})
            addRows(QStringLiteral("Interval_Data"), m_log.value(names));

        const int alarm = addHead(QStringLiteral("al01090000_SN1"), kModel, 2, QStringLiteral("SN1"),
                                  QStringLiteral("05/24"), at(1, 9));
        addRows(QStringLiteral("Alarm_Data"), alarm, 3);
        writeTrendFile(QStringLiteral("05/24"), QStringLiteral("al01090000_SN1"));

        addRows(QStringLiteral("Bump"),
                addHead(QStringLiteral("bump"), kModel, 10, kQuotedSerial, QStringLiteral("-----"), at(2, 9)), 2);
        const int power = addHead(QStringLiteral("power"), kModel, 7, QStringLiteral("SN1"), QStringLiteral("-----"),
                                  at(1, 7));
        exec(QStringLiteral("INSERT INTO Power_Event (RelNo, Dates, Power_Type) VALUES (?, ?, 1), (?, ?, 0)"),
             {power, DbDate(at(1, 7)), power, DbDate(at(1, 12))});
        for (const auto &[name, hour] : {std::pair{"snap9", 9}, {"snap10", 10}, {"snap13", 13}}) {
            const int s = addHead(QLatin1String(name), kModel, 11, QStringLiteral("SN1"), QStringLiteral("05/24"),
                                  at(1, hour));
            addSnapRow(QStringLiteral("SnapShot"), s, QStringLiteral("SN1"), at(1, hour));
        }
        const int benzene = addHead(QStringLiteral("benzene"), kModel, 16, QStringLiteral("SN1"),
                                    QStringLiteral("05/24"), at(1, 9, 30));
        addSnapRow(QStringLiteral("SnapShot"), benzene, QStringLiteral("SN1"), at(1, 9, 30));
        const int leak = addHead(QStringLiteral("leak"), kModel, 13, QStringLiteral("SN1"), QStringLiteral("05/24"),
                                 at(1, 11));
        addSnapRow(QStringLiteral("Leak"), leak, QStringLiteral("SN1"), at(1, 11));
        addRows(QStringLiteral("SensorHistory"),
                addHead(QStringLiteral("sensor"), kModel, 8, QStringLiteral("SN1"), QStringLiteral("-----"), at(1, 6)));
        addRows(QStringLiteral("Alarm_Event"), addHead(QStringLiteral("otherEvents"), kOtherModel, 5,
                                                       QStringLiteral("SN1"), QStringLiteral("-----"), at(3, 9)),
                2);

        const QSet<QString> files = dataFiles();
        for (const QString &names : {QStringLiteral("iv01080000_SN1"), QStringLiteral("iv01080000_SN12"),
                                     QStringLiteral("iv02080000_it's"), QStringLiteral("al01090000_SN1")})
            QVERIFY2(files.contains(trendFile(names)), qPrintable(names));
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Interval_Event WHERE RelNo = ?"),
                      {m_log.value(QStringLiteral("iv01080000_SN1"))})
                > 0);
    }
    void cleanup() { Database::closeAll(); }

    // One log of each family: its header and detail rows go, and a trend log's file with the copies
    // kept of it; nothing else, not the files of the log whose name extends this one's, nor the rows
    // of the other model.
    void oneLog_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("interval trend") << kModel << 1 << "iv01080000_SN1" << QStringList{trendFile("iv01080000_SN1")};
        QTest::newRow("alarm trend") << kModel << 2 << "al01090000_SN1" << QStringList{trendFile("al01090000_SN1")};
        QTest::newRow("bump history of it's") << kModel << 10 << "bump" << QStringList();
        QTest::newRow("sensor history") << kModel << 8 << "sensor" << QStringList();
        QTest::newRow("leak check") << kModel << 13 << "leak" << QStringList();
        QTest::newRow("events of QM-7T'X") << kOtherModel << 5 << "otherEvents" << QStringList();
    }
    void oneLog()
    {
        QFETCH(QString, model);
        QFETCH(int, types);
        QFETCH(QString, log);
        QFETCH(QStringList, files);
        const QStringList copies = keepCopies();
        QVERIFY(!copies.isEmpty());
        for (const QString &file : QStringList(files))
            for (const QString &copy : copies)
                if (copy.startsWith(file + QLatin1Char('.')))
                    files << copy;
        const Snapshot before = take();
        QStringList left;
        QString error;
        QVERIFY2(DeleteStoredLog(db(), model, types, m_log.value(log), left, &error), qPrintable(error));
        QVERIFY(left.isEmpty());
        compare(take(), without(before, {m_log.value(log)}, files));
    }

    // A log asked for under another model or kind than its own stays, rows and file.
    void wrongModelOrKindDeletesNothing()
    {
        const Snapshot before = take();
        QStringList left;
        const int seqNo = m_log.value(QStringLiteral("iv01080000_SN1"));
        QVERIFY(DeleteStoredLog(db(), kOtherModel, 1, seqNo, left));
        QVERIFY(DeleteStoredLog(db(), kModel, 2, seqNo, left));
        compare(take(), before);
    }

    // A normal-operation snapshot takes the normal-operation logs of its power-on window (not the one
    // after the power-off) with their rows; the benzene-select log of the window keeps its header and
    // its row.
    void snapshotWindow()
    {
        const Snapshot before = take();
        QStringList left;
        QString error;
        QVERIFY2(DeleteStoredLog(db(), kModel, 11, m_log.value(QStringLiteral("snap9")), left, &error),
                 qPrintable(error));
        compare(take(), without(before, {m_log.value(QStringLiteral("snap9")), m_log.value(QStringLiteral("snap10"))},
                                {}));
    }

    // A snapshot row of a period holding two kinds and two models opens the rows of its own kind and
    // model in the period, and its deletion takes the very same rows.
    void snapshotOpensWhatItsDeletionTakes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("normal operation") << kModel << 11 << "snap9" << QStringList{"snap9", "snap10"};
        QTest::newRow("benzene select") << kModel << 16 << "benzene" << QStringList{"benzene"};
        QTest::newRow("normal operation of the other model")
            << kOtherModel << 11 << "otherSnap" << QStringList{"otherSnap"};
    }
    void snapshotOpensWhatItsDeletionTakes()
    {
        QFETCH(QString, model);
        QFETCH(int, types);
        QFETCH(QString, log);
        QFETCH(QStringList, rows);
        // the other model's instrument of the same serial number, on and off in the same hours
        const int power = addHead(QStringLiteral("otherPower"), kOtherModel, 7, QStringLiteral("SN1"),
                                  QStringLiteral("-----"), at(1, 7));
        exec(QStringLiteral("INSERT INTO Power_Event (RelNo, Dates, Power_Type) VALUES (?, ?, 1), (?, ?, 0)"),
             {power, DbDate(at(1, 7)), power, DbDate(at(1, 12))});
        const int other = addHead(QStringLiteral("otherSnap"), kOtherModel, 11, QStringLiteral("SN1"),
                                  QStringLiteral("05/24"), at(1, 9, 45));
        addSnapRow(QStringLiteral("SnapShot"), other, QStringLiteral("SN1"), at(1, 9, 45));
        exec(QStringLiteral("UPDATE Log_head SET LunchBreak = CASE Types WHEN 16 THEN 4 ELSE 0 END WHERE Types IN (11, 16)"));

        clsSnapShot opened;
        opened.setSeqNo(m_log.value(log));
        opened.setModelName(model);
        QString error;
        QVERIFY2(opened.ReLoad(&error), qPrintable(error));
        const QMap<int, QString> before = snapRows();
        QStringList shown;
        for (int i = 0; i < opened.RowCount(); ++i)
            shown << before.value(opened.rows().at(i).SeqNo);
        QCOMPARE(shown, rows);

        QStringList left;
        QVERIFY2(DeleteStoredLog(db(), model, types, m_log.value(log), left, &error), qPrintable(error));
        QMap<int, QString> gone = before;
        for (const int seqNo : snapRows().keys())
            gone.remove(seqNo);
        QCOMPARE(gone.values(), rows);
    }

    // Serial numbers compare exactly, as the tree groups them: the window of "AB'C" leaves the
    // snapshot of "ab'c" inside it.
    void snapshotWindowOfOneInstrumentOnly()
    {
        const int power = addHead(QStringLiteral("powerABC"), kModel, 7, QStringLiteral("AB'C"), QStringLiteral("-----"),
                                  at(4, 7));
        exec(QStringLiteral("INSERT INTO Power_Event (RelNo, Dates, Power_Type) VALUES (?, ?, 1), (?, ?, 0)"),
             {power, DbDate(at(4, 7)), power, DbDate(at(4, 12))});
        int logs[2] = {};
        for (const auto &[serial, hour] : {std::pair{"AB'C", 9}, {"ab'c", 10}}) {
            logs[hour - 9] = addHead(QLatin1String(serial), kModel, 11, QLatin1String(serial), QStringLiteral("05/24"),
                                     at(4, hour));
            addSnapRow(QStringLiteral("SnapShot"), logs[hour - 9], QLatin1String(serial), at(4, hour));
        }
        const Snapshot before = take();
        QStringList left;
        QString error;
        QVERIFY2(DeleteStoredLog(db(), kModel, 11, logs[0], left, &error), qPrintable(error));
        compare(take(), without(before, {logs[0]}, {}));
    }

    // Without a power-on before it, the window is the snapshot's own moment.
    void snapshotWithoutPowerOn()
    {
        exec(QStringLiteral("DELETE FROM Power_Event"));
        const Snapshot before = take();
        QStringList left;
        QVERIFY(DeleteStoredLog(db(), kModel, 11, m_log.value(QStringLiteral("snap9")), left));
        compare(take(), without(before, {m_log.value(QStringLiteral("snap9"))}, {}));
    }

    // A snapshot whose date another program left unreadable has no window: it goes alone, its
    // neighbours of the same power-on stay.
    void snapshotWithoutReadableDate_data()
    {
        QTest::addColumn<QVariant>("dates");
        QTest::newRow("null") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("x"));
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("1e12") << QVariant(1e12);
    }
    void snapshotWithoutReadableDate()
    {
        QFETCH(QVariant, dates);
        const int snap = m_log.value(QStringLiteral("snap9"));
        exec(QStringLiteral("UPDATE Log_head SET Dates = ? WHERE SeqNo = ?"), {dates, snap});
        const Snapshot before = take();
        QStringList left;
        QString error;
        QVERIFY2(DeleteStoredLog(db(), kModel, 11, snap, left, &error), qPrintable(error));
        compare(take(), without(before, {snap}, {}));
    }

    // A folder's condition, bound: an ID with an apostrophe selects its logs; every kind below the node
    // goes with its rows and files, SensorHistory rows stay, other models stay.
    void folder_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("serial it's") << QStringList{"SerialNo"} << QVariantList{kQuotedSerial}
                                     << QStringList{"iv02080000_it's", "bump"}
                                     << QStringList{trendFile("iv02080000_it's")};
        QTest::newRow("interval trends of 05/24 of SN1")
            << QStringList{"Types", "FolderID", "SerialNo"} << QVariantList{1, "05/24", "SN1"}
            << QStringList{"iv01080000_SN1"} << QStringList{trendFile("iv01080000_SN1")};
        QTest::newRow("serial SN1") << QStringList{"SerialNo"} << QVariantList{"SN1"}
                                    << QStringList{"iv01080000_SN1", "al01090000_SN1", "power", "snap9", "snap10",
                                                   "snap13", "benzene", "leak", "sensor"}
                                    << QStringList{trendFile("iv01080000_SN1"), trendFile("al01090000_SN1")};
        QTest::newRow("no log") << QStringList{"SerialNo"} << QVariantList{"SN9"} << QStringList() << QStringList();
    }
    void folder()
    {
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, files);
        LogCondition condition;
        for (int i = 0; i < columns.size(); ++i)
            condition.add(columns.at(i), values.at(i));
        QList<int> seqNos;
        for (const QString &log : gone)
            seqNos << m_log.value(log);
        const Snapshot before = take();
        QStringList left;
        QString error;
        QVERIFY2(DeleteLogsWhere(db(), kModel, condition, left, &error), qPrintable(error));
        QVERIFY(left.isEmpty());
        compare(take(), without(before, seqNos, files, {QStringLiteral("SensorHistory")}));
    }

    // A model: its logs, rows and files go; the other model's stay, and so does the data folder.
    void model()
    {
        const Snapshot before = take();
        QStringList left;
        QString error;
        QVERIFY2(DeleteModelLogs(db(), kOtherModel, left, &error), qPrintable(error));
        compare(take(), without(before, {m_log.value(QStringLiteral("other")), m_log.value(QStringLiteral("otherEvents"))},
                                {trendFile("iv03080000_SN1")}));
        bool other = false;
        QVERIFY(OtherModelStored(db(), kModel, other));
        QVERIFY(!other);
        QVERIFY(OtherModelStored(db(), kOtherModel, other));
        QVERIFY(other);
    }

    // Everything: the log tables are emptied, headers without a model included; the data folder is
    // made again, empty; the latest lists, certificates and SensorHistory stay.
    void everything()
    {
        exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types) VALUES (900, 5)"));
        exec(QStringLiteral("INSERT INTO cLatestHist (SerialNo) VALUES ('SN1')"));
        exec(QStringLiteral("INSERT INTO T_CERTIFICATE (C_NUMBER, CERTIFICATE) VALUES (1, 'C1')"));
        QStringList left;
        QString error;
        QVERIFY2(DeleteEveryLog(db(), left, &error), qPrintable(error));
        QVERIFY(left.isEmpty());
        QVERIFY(headers().isEmpty());
        QCOMPARE(detailRows().keys(), QStringList{QStringLiteral("SensorHistory %1").arg(m_log.value("sensor"))});
        QVERIFY(QFileInfo(gDataFolder).isDir());
        QVERIFY(dataFiles().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM cLatestHist")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM T_CERTIFICATE")), 1);
    }

    // Without a data folder set (it would name the current folder) no file is touched.
    void everythingWithoutDataFolder()
    {
        const QSet<QString> files = dataFiles();
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(gDataFolder));
        gDataFolder.clear();
        QStringList left;
        const bool ok = DeleteEveryLog(db(), left);
        QDir::setCurrent(current);
        QVERIFY(ok);
        QVERIFY(headers().isEmpty());
        TestSupport::useDataFolders(QFileInfo(gDatabasePath).path());
        QCOMPARE(dataFiles(), files);
    }

    // A statement failing part way (a detail table refusing the delete, a table missing) leaves every
    // row and every file where it was, and says why.
    void failureKeepsEverything_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("scope");  // 0 one trend log, 1 a folder, 2 a model, 3 everything
        const QString refuse = QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON Leak BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QString refuseEvents = QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON Interval_Event BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QTest::newRow("trend log, events refused") << refuseEvents << 0;
        QTest::newRow("trend log, header refused") << QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON Log_head BEGIN SELECT RAISE(ABORT, 'refused'); END") << 0;
        QTest::newRow("folder, leak rows refused") << refuse << 1;
        QTest::newRow("model, leak rows refused") << refuse << 2;
        QTest::newRow("everything, leak rows refused") << refuse << 3;
        QTest::newRow("model, Leak table missing") << QStringLiteral("DROP TABLE Leak") << 2;
    }
    void failureKeepsEverything()
    {
        QFETCH(QString, fault);
        QFETCH(int, scope);
        exec(fault);
        const Snapshot before = take();
        QStringList left;
        QString error;
        LogCondition serial;
        serial.add(QStringLiteral("SerialNo"), QStringLiteral("SN1"));
        bool ok = true;
        switch (scope) {
        case 0: ok = DeleteStoredLog(db(), kModel, 1, m_log.value("iv01080000_SN1"), left, &error); break;
        case 1: ok = DeleteLogsWhere(db(), kModel, serial, left, &error); break;
        case 2: ok = DeleteModelLogs(db(), kModel, left, &error); break;
        default: ok = DeleteEveryLog(db(), left, &error); break;
        }
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        compare(take(), before);
    }

    // A trend file that another remaining log uses stays, and so do the copies kept of it.
    void sharedTrendFileStays()
    {
        QVERIFY(!keepCopies().isEmpty());
        const int copy = addHead(QStringLiteral("iv01080000_SN1"), kOtherModel, 1, QStringLiteral("SN1"),
                                 QStringLiteral("05/24"), at(1, 8));
        Q_UNUSED(copy);
        const Snapshot before = take();
        const int seqNo = seqOfNames(QStringLiteral("iv01080000_SN1"));
        QStringList left;
        QVERIFY(DeleteStoredLog(db(), kModel, 1, seqNo, left));
        compare(take(), without(before, {seqNo}, {}));
    }

    // A row whose FolderID was edited to lead out of the data folder ("03/.." names a folder beside
    // it): its rows go, a file of its name outside the data folder stays, and the row is named.
    void aRowLeadingOutOfTheDataFolderRemovesNoFileThere()
    {
        const QString names = QStringLiteral("iv09090000_SN9");
        const QString outside = QFileInfo(gDataFolder).path() + QStringLiteral("/03/") + names + QStringLiteral(".Dat");
        QVERIFY(QDir().mkpath(QFileInfo(outside).path()));
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(64, '\x11')) == 64);
        file.close();
        const int seqNo = addHead(names, kModel, 1, QStringLiteral("SN9"), QStringLiteral("03/.."), at(1, 9));
        const Snapshot before = take();
        QStringList left;
        QVERIFY(DeleteStoredLog(db(), kModel, 1, seqNo, left));
        QVERIFY(QFile::exists(outside));
        QCOMPARE(left, QStringList{GetResText(30368, {seqNo, QStringLiteral("03/..")})});
        compare(take(), without(before, {seqNo}, {}));
    }
};

QTEST_GUILESS_MAIN(TestLogDeletion)
#include "tst_logdeletion.moc"
