// The trend records in memory (the time-ordered walk, searches, merges, the alarm samples) and the
// trend value file's format on disk.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/trend/TrendPlotValue.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"
#include "support/OrdinaryUser.h"

namespace {
// Checks the trend records and their value file by building small records in code and comparing
// what comes back. The in-memory tests add values, events or fixed-column text lines to a fresh
// clsInterval or clsAlarm and query it. The file tests write through TrendFile, whose close must
// succeed before the path is read back by GetTrendValue, ReadTrendFile or a plain QFile. Times are
// mostly offsets from kTen, so an expected time can be worked out by hand. The tests share one
// temporary folder and the global gDataFolder, which is set again before each test.
const VbDate kTen = VbDate::fromParts(2024, 6, 1, 10, 0, 0);

// Collects the merged order of values and events. setGetOrder(0) rewinds the record, then each
// getOrder call steps on by one entry until it gives 0.
QList<qint32> walk(clsInterval &r)
{
    QList<qint32> order;
    r.setGetOrder(0);
    // The limit of 100 entries ends the loop even if getOrder never comes to 0, so a broken walk
    // fails its comparison and does not hang the run.
    for (qint32 n = r.getOrder(); n != 0 && order.size() < 100; n = r.getOrder())
        order << n;
    return order;
}
}  // namespace

class TestTrendRecords : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // QtTest calls init before each test function and each data row. The folder is only named
    // here, not created.
    void init() { gDataFolder = m_dir.filePath(QStringLiteral("Data")); }

    void newRecordsAreEmpty()
    {
        clsInterval r;
        QCOMPARE(r.getOrder(), 0);
        // With neither values nor events there is nothing to find, and the answer is 0, the same
        // number that ends a walk.
        QCOMPARE(r.SerchValue(kTen), 0);
        QCOMPARE(r.DateTimes(0), VbDate());
        QVERIFY(r.GasValue(0, 0).isEmpty());
        QCOMPARE(r.GasBaseInfo(BaseInfo::UserID).toString(), QString(16, QLatin1Char('-')));
        // Channels are numbered 0 to 5. The last one holds a full-scale entry even in a new
        // record, while 6 is outside and gives an empty value, not an exception.
        QCOMPARE(r.GasListInfo(5, ListInfo::Full).isEmpty(), false);
        QVERIFY(r.GasListInfo(6, ListInfo::Full).isEmpty());
        clsAlarm a;
        QCOMPARE(a.DataCount(), 0);
        QCOMPARE(a.Value(0, 0), 0.0f);
        QCOMPARE(a.DateTimes(0), VbDate());
        QVERIFY(a.GasBaseInfo(BaseInfo::Last).isNull());
    }

    void timeOrderedWalk_data()
    {
        QTest::addColumn<QList<qint64>>("values");  // seconds after 10:00:00
        QTest::addColumn<QList<qint64>>("events");
        QTest::addColumn<QList<qint32>>("order");
        // Value numbers are positive and event numbers negative, both counted from 1 because 0
        // means the end. Here value 1 and event 1 share second 0 and the value goes first, then
        // value 2 at second 10: 1, -1, 2.
        QTest::newRow("value first at the same second") << QList<qint64>{0, 10} << QList<qint64>{0} << QList<qint32>{1, -1, 2};
        QTest::newRow("earlier event first") << QList<qint64>{5} << QList<qint64>{0} << QList<qint32>{-1, 1};
        QTest::newRow("events only") << QList<qint64>{} << QList<qint64>{0, 3} << QList<qint32>{-1, -2};
    }
    void timeOrderedWalk()
    {
        QFETCH(QList<qint64>, values);
        QFETCH(QList<qint64>, events);
        QFETCH(QList<qint32>, order);
        clsInterval r;
        for (qint64 s : values)
            r.AddValue(0, kTen.addSeconds(s), 1.0f);
        // Events are added after the values, so an event that leads the walk, as in the row giving
        // -1, 1, got there by its time and not by the order of the calls.
        for (qint64 s : events)
            r.AddEvents(0, kTen.addSeconds(s), -104, kTen, QString());
        QCOMPARE(walk(r), order);
    }

    void searches()
    {
        clsInterval r;
        r.AddValue(0, kTen, 1);
        r.AddValue(0, kTen.addSeconds(10), 2);
        r.AddValue(1, kTen.addSeconds(10), 3);  // merges into the value at that time
        QCOMPARE(r.DataCount(), 2);
        // Lengthening the list by hand and setting the time gives records 1 and 2 the same time,
        // the duplicate that the merge above avoided.
        r.setDataCount(3);
        r.setDateTimes(2, kTen.addSeconds(10));
        // Strictly after; the highest index among equal times.
        QCOMPARE(r.SerchDatas(kTen, 0), 2);
        QCOMPARE(r.SerchDatas(kTen.addSeconds(10), 0), -1);
        QCOMPARE(r.SerchDatas(kTen.addSeconds(-1), 0), 0);
        // The second argument equals DataCount, so the result is -1 although the three records lie
        // after the time asked for.
        QCOMPARE(r.SerchDatas(kTen.addSeconds(-1), 3), -1);
        r.AddEvents(0, kTen.addSeconds(10), -104, kTen, QString());
        // The sign follows the walk's numbering, but the tie falls the other way: in the walk a
        // value precedes an event of the same second.
        QCOMPARE(r.SerchValue(kTen), -1);  // the event at the same second comes first
        // Both far-off dates give 0, even the early one, which the whole log follows.
        QCOMPARE(r.SerchValue(VbDate::fromParts(1998, 1, 1)), 0);
        QCOMPARE(r.SerchValue(VbDate::fromParts(2199, 1, 1)), 0);
    }

    void eventMerge()
    {
        clsInterval r;
        // AddEvents returns the slot it used, counted from 0.
        QCOMPARE(r.AddEvents(0, kTen, -104, kTen, QString()), 0);
        QCOMPARE(r.AddEvents(1, kTen, -103, kTen, QString()), 0);  // another channel shares the slot
        QCOMPARE(r.EventCount(), 1);
        QCOMPARE(r.AddEvents(0, kTen, -102, kTen, QString()), 1);  // the same channel takes a new one
        QCOMPARE(r.EventCount(), 2);
        // Slot 1 was opened by channel 0 alone, so channel 1 reads -101 there, the mark for no
        // event, and its own -103 stays in slot 0.
        QCOMPARE(r.GasEvent(1, 1).toDouble(), -101.0);
        QCOMPARE(r.GasEvent(1, 0).toDouble(), -103.0);
        QVERIFY(r.GasEvent(0, 2).isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.GasEvent(7, 0));
        // The lists grow: no fixed slot count limits a log.
        for (int k = 0; k < 3000; ++k)
            r.AddEvents(2, kTen.addSeconds(k + 1), -104, kTen, QString());
        // The loop starts one second after kTen, so none of its 3000 events meets an earlier slot:
        // 2 + 3000.
        QCOMPARE(r.EventCount(), 3002);
        r.setEventCount(4000);
        // Slots made by raising the count read 0, unlike the -101 of a channel left out of an
        // added event.
        QCOMPARE(r.GasEvent(0, 3500).toDouble(), 0.0);
    }

    void eventPriority_data()
    {
        QTest::addColumn<int>("newEvent");
        QTest::addColumn<float>("current");
        QTest::addColumn<bool>("replaces");
        // The rule is no plain comparison of numbers: -102 replaces -103 and -105 replaces -107,
        // each the greater number, yet -104 does not replace -105.
        QTest::newRow("alarm over warning") << -104 << -103.0f << false;
        QTest::newRow("normal over warning") << -102 << -103.0f << true;
        QTest::newRow("stel over over") << -105 << -107.0f << true;
        QTest::newRow("alarm over stel") << -104 << -105.0f << false;
        QTest::newRow("other code") << -110 << -105.0f << true;
        QTest::newRow("no current") << -104 << -101.0f << true;
    }
    void eventPriority()
    {
        QFETCH(int, newEvent);
        QFETCH(float, current);
        QFETCH(bool, replaces);
        QCOMPARE(clsInterval::priorityEvent(newEvent, current), replaces);
    }

    void valueGuards()
    {
        clsInterval r;
        r.AddValue(0, kTen, 5);
        QVERIFY(r.GasValue(0, r.DataCount()).isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.GasValue(7, 0));
        // Text that is no number is refused with false, and the reading already there stays.
        QVERIFY(!r.setGasValue(0, 0, LogValue("abc")));
        QCOMPARE(r.GasValue(0, 0).toDouble(), 5.0);
        // A count out of range leaves the list as it was, whereas clsAlarm cuts 800 down to its
        // 720 samples.
        r.setDataCount(54000);  // ignored
        r.setDataCount(-1);
        QCOMPARE(r.DataCount(), 1);
    }

    void alarmSamples()
    {
        clsAlarm a;
        QVERIFY(a.setValue(2, 100, LogValue(12.5f)));
        QCOMPARE(a.Value(2, 100), 12.5f);
        QCOMPARE(a.Value(0, 100), 0.0f);
        // One step outside each end of the 6 channels and 720 samples: the write is refused and
        // the read gives 0.
        for (auto [g, i] : {std::pair{6, 0}, std::pair{-1, 0}, std::pair{0, 720}, std::pair{0, -1}}) {
            QVERIFY(!a.setValue(g, i, LogValue(1.0f)));
            QCOMPARE(a.Value(g, i), 0.0f);
        }
        a.setDataCount(800);
        QCOMPARE(a.DataCount(), 720);
        // A lower count does not shrink the storage: sample 700 can still be written and read.
        a.setDataCount(10);
        a.setDateTimes(700, kTen);
        QCOMPARE(a.DateTimes(700), kTen);
    }


    // The fixed-column text lines of an alarm trend.
    void alarmTextLines()
    {
        clsAlarm a;
        // The date and the interval must be set first, because a line carries only its sample
        // number n: its time is Dates + (n - 181) * Interval. With 2 seconds, 181 falls on kTen
        // and 1 gives -180 * 2 = -360 seconds.
        a.setGasBaseInfo(BaseInfo::Dates, LogValue(kTen));
        a.setGasBaseInfo(BaseInfo::Interval, LogValue(qint32(2)));
        QVERIFY(a.SetDataXX(QStringLiteral("0000000000 181"), false));
        QCOMPARE(a.DateTimes(180), kTen);
        QCOMPARE(a.Value(0, 180), -101.0f);
        QVERIFY(a.SetDataXX(QStringLiteral("0000000000   1"), false));
        QCOMPARE(a.DateTimes(0), kTen.addSeconds(-360));
        QVERIFY(!a.SetDataXX(QStringLiteral("0000000000 721"), false));
        QVERIFY(!a.SetDataXX(QStringLiteral("0000000000   0"), false));
        QVERIFY(!a.SetDataXX(QStringLiteral("000000000012"), false));
        // With true as second argument the line is only checked: it is accepted, but sample 99
        // keeps its empty time.
        QVERIFY(a.SetDataXX(QStringLiteral("0000000000 100"), true));
        QCOMPARE(a.DateTimes(99), VbDate());

        // Channel 2 fitted (digit in 11), channel 3 named without its digit: false, channel 2 stored.
        QVERIFY(!a.SetData96(QStringLiteral("AB96CO 05000.1H2S30.00.1"), false));
        QCOMPARE(a.GasListInfo(2, ListInfo::Name).toString(), QStringLiteral("CO "));
        QCOMPARE(a.GasListInfo(2, ListInfo::Full).toDouble(), 500.0);
        // The step is held as a single, so it is compared with 0.1f widened to double; a plain 0.1
        // would differ.
        QCOMPARE(a.GasListInfo(2, ListInfo::Desit).toDouble(), double(0.1f));
        QVERIFY(a.SetData96(QStringLiteral("AB96       0.1   30.00.1"), false));  // blank channel 2 is cleared
        QCOMPARE(a.GasListInfo(2, ListInfo::Name).toString(), QString());
        QCOMPARE(a.GasListInfo(2, ListInfo::Full).toDouble(), -101.0);

        QVERIFY(!a.SetDataBB(QStringLiteral("AB01            x12a4x1"), false));
        QCOMPARE(a.GasBaseInfo(BaseInfo::SerialNo).toString(), QString(20, QLatin1Char('-')));
        QCOMPARE(a.GasBaseInfo(BaseInfo::Sampling).toDouble(), 1.0);
        // Checked only, as above: this line ends in 0, yet Sampling stays 1.
        QVERIFY(a.SetDataBB(QStringLiteral("AB01SN12345     x0720x0"), true));
        QCOMPARE(a.GasBaseInfo(BaseInfo::Sampling).toDouble(), 1.0);

        // Seventy columns describe channels 3 and 4. Each replacement is as long as the text it
        // replaces, so the later columns do not shift.
        QString line(70, QLatin1Char(' '));
        line.replace(4, 3, QStringLiteral("H2_"));
        line.replace(46, 5, QStringLiteral("100.0"));
        line.replace(51, 5, QStringLiteral("  0.5"));
        line.replace(56, 4, QStringLiteral("HCN "));
        line.replace(60, 5, QStringLiteral("  30 "));
        line.replace(65, 5, QStringLiteral(" 0.10"));
        QVERIFY(a.SetDataBC(line, false));
        QCOMPARE(a.GasListInfo(3, ListInfo::Name).toString(), QStringLiteral("H2_"));
        QCOMPARE(a.GasListInfo(3, ListInfo::Full).toDouble(), 100.0);
        QCOMPARE(a.GasListInfo(4, ListInfo::Desit).toDouble(), double(0.1f));
        // The decimals are counted from the text: 0.10 has two, though its value is 0.1.
        QCOMPARE(a.GasListInfo(4, ListInfo::Point).toDouble(), 2.0);
        QVERIFY(a.GasListInfo(4, ListInfo::Enable).toBool());
        QVERIFY(!a.SetDataBC(line.left(60), false));
    }

    // The 32-byte records: little-endian date and six singles; 0 kept as -100 so that bytes never
    // written read as no value; writes past the end fill with zeros.
    void trendFileFormat()
    {
        const QString path = m_dir.filePath(QStringLiteral("t.Dat"));
        TrendFile f;
        QVERIFY(f.open(path));
        f.PutTrendValue(3, 1, 0.0f, kTen);
        QVERIFY(f.close());
        // Record 3 starts at 2 * 32 = 64, its first reading follows the 8-byte date at 72, and 4
        // bytes end it at 76.
        QCOMPARE(QFileInfo(path).size(), 76);
        QCOMPARE(TrendRecordCount(76), 3);  // a record begun counts
        float v = 1;
        QVERIFY(GetTrendValue(path, 3, 1, v));
        QCOMPARE(v, 0.0f);
        QVERIFY(GetTrendValue(path, 3, 2, v));
        QCOMPARE(v, -101.0f);
        QVERIFY(GetTrendValue(path, 1, 1, v));
        QCOMPARE(v, -101.0f);
        // Reopening keeps the contents; codes are kept as they are; a later time replaces the record's.
        QVERIFY(f.open(path));
        f.PutTrendValue(1, 6, -118.0f, kTen);
        f.PutTrendValue(1, 1, -100.0f, kTen.addSeconds(5));
        QVERIFY(f.close());
        std::vector<TrendRecord> records;
        // Three whole records take 96 bytes, and the file still has 76. Writing channel 6 of
        // record 3 below, at bytes 92 to 95, completes it.
        QVERIFY(!ReadTrendFile(path, 3, records));  // a stored log's file holds whole records
        QVERIFY(f.open(path));
        f.PutTrendValue(3, 6, 25.0f, kTen);
        QVERIFY(f.close());
        QVERIFY(ReadTrendFile(path, 3, records));
        QCOMPARE(records.size(), size_t(3));
        QCOMPARE(records[0].time, kTen.addSeconds(5));
        // This slot was written as -100 and reads as 0, so the two cannot be told apart once
        // stored.
        QCOMPARE(records[0].values[0], 0.0f);
        QCOMPARE(records[0].values[5], -118.0f);
        QCOMPARE(records[1].time, VbDate());
        QCOMPARE(records[2].values[0], 0.0f);
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The length is given because the literal begins with zero bytes, at which a plain C
        // string would end.
        QCOMPARE(bytes.mid(8, 4), QByteArray("\x00\x00\xC8\xC2", 4));  // -100.0f little-endian
        QVERIFY(!GetTrendValue(m_dir.filePath(QStringLiteral("missing.Dat")), 1, 1, v));
        raw.close();

        // A reading that is no number is no reading: the file is said to be damaged, by the record.
        QVERIFY(raw.open(QIODevice::ReadWrite) && raw.seek(2 * 32 + 8 + 4) && raw.write("\xFF\xFF\xFF\xFF", 4) == 4);
        raw.close();
        QString error;
        QVERIFY(!GetTrendValue(path, 3, 2, v, &error));
        QCOMPARE(error, QDir::toNativeSeparators(path) + QStringLiteral(": ") + GetResText(30936, {3}));
        // The damage is judged by the reading: channel 1 of the same record can still be read,
        // while ReadTrendFile refuses the whole file and empties the list.
        QVERIFY(GetTrendValue(path, 3, 1, v));
        QVERIFY(!ReadTrendFile(path, 3, records, &error));
        QVERIFY2(error.endsWith(GetResText(30936, {3})), qPrintable(error));
        QVERIFY(records.empty());
    }

    // A trend file the user may not write (write-protected, in a folder the user may write) is not
    // replaced by its new records: the store fails naming it and the system's reason, the file as it was.
    void aWriteProtectedFileIsNotReplaced()
    {
        if (!OrdinaryUser::available())
            QSKIP("needs root and a user \"nobody\": root may write any file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.Dat"));
        TrendFile f;
        QVERIFY(f.open(path));
        f.PutTrendValue(1, 1, 5.0f, kTen);
        QVERIFY(f.close());
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray before = raw.readAll();
        raw.close();
        QVERIFY(OrdinaryUser::giveFolder(dir.path()));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        QString error;
        // A failed open returns true and so fails the test: the refusal is expected from close,
        // when the new records would take the file's place.
        QVERIFY(!OrdinaryUser::run(true, [&] {
            if (!f.open(path, &error))
                return true;
            f.PutTrendValue(2, 1, 6.0f, kTen.addSeconds(60));
            return f.close(&error);
        }));
        QCOMPARE(error, FileFailureText(path, EACCES));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QCOMPARE(raw.readAll(), before);
        // No working file may stay beside the original after the failed store.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.Dat")});
        QCOMPARE(QFileInfo(path).permissions() & QFileDevice::WriteOwner, QFileDevice::Permissions());
    }

    // A file's records: every record begun counts, so that the readings of a last record whose
    // higher channels were never written are kept (a one-reading log of channel 1 is 12 bytes).
    void trendRecordCount_data()
    {
        // The count is the size over 32, rounded up: 76 = 2 * 32 + 12 gives 3, and 720 * 32 - 4
        // still gives 720.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("records");
        QTest::newRow("empty") << qint64(0) << qint64(0);
        QTest::newRow("one reading of channel 1") << qint64(12) << qint64(1);
        QTest::newRow("one whole record") << qint64(32) << qint64(1);
        QTest::newRow("a half record") << qint64(48) << qint64(2);
        QTest::newRow("third record, channel 1") << qint64(76) << qint64(3);
        QTest::newRow("third record, channel 2") << qint64(80) << qint64(3);
        QTest::newRow("720 less channel 6") << qint64(720 * 32 - 4) << qint64(720);
        QTest::newRow("721st record, channels 1 to 3") << qint64(23056) << qint64(721);
    }

    void trendRecordCount()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, records);
        QCOMPARE(TrendRecordCount(bytes), records);
    }

    // The graphs draw a reading as the table shows it: rounded to its decimals, a tie away from zero.
    void plottedReading_data()
    {
        QTest::addColumn<float>("reading");
        QTest::addColumn<float>("ceiling");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<float>("drawn");
        QTest::newRow("tie up") << 0.125f << 100.0f << 2 << 0.13f;
        QTest::newRow("tie away from zero") << -2.5f << 100.0f << 0 << -3.0f;
        QTest::newRow("below a tie") << 1.005f << 100.0f << 2 << 1.0f;  // the single lies under 1.005
        QTest::newRow("decimals beyond three show none") << 12.75f << 100.0f << 5 << 13.0f;
        QTest::newRow("at the ceiling") << 250.0f << 200.0f << 1 << 200.0f;
        // Readings without a value are drawn at -0.01, and the ceiling is not applied to them:
        // with it this row would give -101.
        QTest::newRow("no data") << -101.0f << -101.0f << 1 << -0.01f;
        QTest::newRow("a status code") << -118.0f << 100.0f << 1 << -0.01f;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 100.0f << 1 << -0.01f;
    }

    void plottedReading()
    {
        QFETCH(float, reading);
        QFETCH(float, ceiling);
        QFETCH(int, decimals);
        QFETCH(float, drawn);
        QCOMPARE(TrendPlot::Reading(reading, ceiling, decimals), drawn);
    }

    void fileNames()
    {
        QCOMPARE(SanitizeFileName(QStringLiteral("iv01020304_A/B:C")), QStringLiteral("iv01020304_A_B_C"));
        QCOMPARE(SanitizeFileName(QString(QChar(25))), QString(QChar(25)));
        // Seven forbidden characters become seven underscores, one for one, while the control
        // character above is kept.
        QCOMPARE(SanitizeFileName(QStringLiteral("*?\"<>|\\")), QStringLiteral("_______"));
        QCOMPARE(SanitizeFileName(QString()), QString());
        // The folder ID is month/year, but the path puts the year first: 03/24 becomes 24/03.
        QCOMPARE(TrendFilePath(QStringLiteral("03/24"), QStringLiteral("iv07090530_1")),
                 gDataFolder + QStringLiteral("/24/03/iv07090530_1.Dat"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTrendRecords)
#include "tst_trendrecords.moc"
