// What the walks of the interval ring and the alarm blocks take from the image: readings into the
// trend value file, events, trailer statistics, bar holes, and the bytes that are no log.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/TrendImageBytes.h"
#include "link/modBinaryDump.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"
#include "support/DataFolders.h"

namespace {
// The tests build a memory image from header, record, trailer and alarm specs, let clsIntervals or
// clsAlarms parse its bytes, and compare the resulting logs with values worked out by hand.
// Readings are checked through the parsed trend file, which trendOf loads into records; events,
// statistics and dates are checked through the log object's own accessors. Records written to the
// ring belong to the header written before them, so the order of the writer calls is part of each
// case. A fresh data folder is set up before each test, so parsed files of one test can't be
// picked up by another.
const VbDate kStart = VbDate::fromParts(2024, 3, 7, 9, 5, 30);

// Builds one channel block. The code byte is derived from the channel number, so channel 0 gets
// 0x02 and channel 3 gets 0x05; a test needing another code overwrites it afterwards, as barHoles
// does.
ChannelBlockSpec gas(int channel, const char *name, quint8 format, quint16 full, quint16 desit = 1)
{
    ChannelBlockSpec c;
    c.code = quint8(0x02 + channel);
    c.name = QString::fromLatin1(name);
    c.format = format;
    c.full = full;
    c.desit = desit;
    return c;
}

// CH4 %LEL, no channel 1, a 100000 ppm channel 2 (resolution 100), H2S ppm with 1 decimal.
LogHeaderSpec header(const VbDate &date = kStart)
{
    // Returned by value, so a test can change its date, channels or serial without affecting other
    // tests.
    LogHeaderSpec h;
    h.serial = "SN0001";
    h.interval = 10;
    h.date = date;
    h.channels = {gas(0, "CH4", 0x10, 100), gas(2, "XX", 0x20, 1000, 100), gas(3, "H2S", 0x21, 300, 50)};
    return h;
}

// What the parse wrote for the log, in whole records as a store keeps it, before any store.
std::vector<TrendRecord> trendOf(const TrendLogRecord *r)
{
    // Stays empty when the copy below fails, so a test that indexes the result relies on the parse
    // having written its file.
    std::vector<TrendRecord> records;
    // The read works on a copy, which leaves the log's own parsed file where it was.
    const QString copy = r->ParsedTrendFilePath() + QStringLiteral(".copy");
    // QFile::copy refuses to overwrite, so a copy left by an earlier call has to go first.
    QFile::remove(copy);
    if (QFile::copy(r->ParsedTrendFilePath(), copy))
        ReadTrendFile(copy, PutTrendFileInPlace(copy, copy), records);
    QFile::remove(copy);
    return records;
}
}  // namespace

// Qt Test runs the private slots as test functions, except init, which it calls before each of
// them. The temporary directory lives as long as the object and is removed with it.
class TestTrendParse : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Incremented before use, so the folders are named 1, 2, 3 and so on.
    int m_run = 0;

private slots:
    void init()
    {
        const QString base = m_dir.filePath(QString::number(++m_run));
        QDir().mkpath(base);
        TestSupport::useDataFolders(base);
    }

    // One log holding special codes, repeat counts, a negative reading, unknown channels and
    // events, to check how points and events are placed in time. Each channel advances by its own
    // points, independently of the others.
    void readingsAndEvents()
    {
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        ring.header(header());
        // (A record beginning with 0xFF ends its page, so no value record reads FF FF.)
        ring.records({IntervalValue(0, 0xFEFE, 1), IntervalValue(0, 0xDDDD, 1), IntervalValue(0, 0x0000, 1), IntervalValue(0, 0xD001, 1), IntervalValue(0, 7, 0),
                      IntervalValue(3, 0x00C8, 3), IntervalValue(3, 0x0010, 5), IntervalValue(5, 0x00C8, 1, true),
                      // channel 9 value and event records are stepped over
                      QByteArray("\x00\x01\x89\x01", 4), QByteArray("\x00\x01\x79\x02", 4),
                      IntervalEvent(15, 5, 2), IntervalEvent(0, 0, 30),
                      IntervalEvent(0, 1, 60, QByteArray("ABCDE")), IntervalValue(0, 9, 1)});
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        QCOMPARE(logs.Count(), 1);
        // Items count from 1, while event and channel indexes count from 0.
        clsInterval *r = logs.Item(1);
        // The lookup key is the header's address in decimal followed by " L": 253952 is 0x3E000,
        // where the interval area starts.
        QCOMPARE(logs.Item(QStringLiteral("253952 L")), r);
        QVERIFY(r->Key().isEmpty());  // emptied by ClearDatas; the collection keeps its own
        // The digits are day, hour, minute and second of the header date: 07, 09, 05, 30.
        QCOMPARE(r->GasBaseInfo(BaseInfo::Names).toString(), QStringLiteral("iv07090530_SN0001"));
        const std::vector<TrendRecord> t = trendOf(r);
        // The longest channel sets the number of records: H2S has 3 + 5 = 8 points, CH4 only 5.
        QCOMPARE(t.size(), size_t(8));
        QList<float> ch4;
        for (int k = 0; k < 5; ++k)
            ch4 << t[size_t(k)].values[0];
        // 0xFEFE and 0xDDDD are status codes and become -118 and -121, while 0xD001 becomes 50100.
        // The reading 7 has a repeat count of 0 and adds no point, so 9 comes fifth.
        QCOMPARE(ch4, (QList<float>{-118, -121, 0, 50100, 9}));
        // The first point lies one 10 s interval after the header date, so record k is at start +
        // (k + 1) x 10 s.
        QCOMPARE(t[0].time, kStart.addSeconds(10));
        QCOMPARE(t[4].time, kStart.addSeconds(50));
        // CH4 has run out of points here; -101 marks a channel without a value in a record.
        QCOMPARE(t[5].values[0], -101.0f);
        // H2S: 3 points of 20.0, then records 4 to 8 at 1.6.
        QCOMPARE(t[2].values[3], 20.0f);
        QCOMPARE(t[3].values[3], 1.6f);
        QCOMPARE(t[7].values[3], 1.6f);
        QCOMPARE(t[7].time, kStart.addSeconds(80));
        QCOMPARE(t[0].values[5], -20.0f);  // 0x95: negative temperature
        // The temperature was written once, so only the first record has it.
        QCOMPARE(t[1].values[5], -101.0f);

        // Events: channel 15 gives one per named gas channel at that channel's own time; status 30 has
        // no code (-101); the station change carries its text and takes 20 bytes (the CH4 value after
        // it is read).
        QCOMPARE(r->EventCount(), 5);
        QCOMPARE(r->EventDateTimes(0), kStart.addSeconds(40 + 5));  // CH4 after 4 points
        QCOMPARE(r->GasEvent(0, 0).toDouble(), -104.0);
        QCOMPARE(r->EventDateTimes(1), kStart.addSeconds(5));  // XX has no point yet
        QCOMPARE(r->GasEvent(2, 1).toDouble(), -104.0);
        QCOMPARE(r->EventDateTimes(2), kStart.addSeconds(80 + 5));  // H2S after 8 points
        QCOMPARE(r->GasEvent(3, 2).toDouble(), -104.0);
        // An event belongs to a single channel; asking it for another one gives -101.
        QCOMPARE(r->GasEvent(0, 2).toDouble(), -101.0);
        // The time is the channel's points so far plus the event's own offset: 4 x 10 + 0 s here,
        // 4 x 10 + 1 s for the next event.
        QCOMPARE(r->EventDateTimes(3), kStart.addSeconds(40));
        QCOMPARE(r->GasEvent(0, 3).toDouble(), -101.0);
        QCOMPARE(r->EventDateTimes(4), kStart.addSeconds(41));
        QCOMPARE(r->GasEvent(0, 4).toDouble(), -182.0);
        // The text is padded with spaces to 16 characters: 5 + 11.
        QCOMPARE(r->ComEvent(4).toString(), QStringLiteral("ABCDE") + QString(11, QLatin1Char(' ')));
        QCOMPARE(r->EventBaseDate(4), kStart);
    }

    // Checks the one raw value that stands for over range against its direct neighbour, which must
    // stay an ordinary reading.
    void overRange()
    {
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        LogHeaderSpec h = header();
        h.channels[1] = gas(2, "XX", 0x20, 0xD1F4, 1);  // 0xD1F4 decodes to 100000
        h.channels[1].desit = 100;
        ring.header(h);
        ring.records({IntervalValue(2, 0x8704, 1), IntervalValue(2, 0x8703, 1)});
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        QCOMPARE(logs.Item(1)->GasListInfo(2, ListInfo::Full).toDouble(), 100000.0);
        const std::vector<TrendRecord> t = trendOf(logs.Item(1));
        // 0x8704 gives full scale plus one resolution step: 100000 + 100.
        QCOMPARE(t[0].values[2], 100100.0f);
        // 0x8703 is simply 34563 in decimal; it is neither rounded to the resolution of 100 nor
        // taken as over range.
        QCOMPARE(t[1].values[2], 34563.0f);
    }

    // Statistics come from the trailer and not from the records: the single H2S reading of 1 shows
    // up in none of them.
    void trailer()
    {
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        ring.header(header());
        ring.records({IntervalValue(3, 1, 1)});
        const VbDate maxAt = kStart.addSeconds(600);
        ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{3, 0x20, 1234, 300, 5, maxAt, std::nullopt, 0x01},
                                          TrailerChannelSpec{0, 0x60, 0xFEFE, 0xDDDD, 0xFFFF, {}, {}, 0}},
                                         kStart.addSeconds(3600)});
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        const clsInterval *r = logs.Item(1);
        // 1234 / 5.0 = 246.8, rounded 247, x 5 = 1235, / 10.
        QCOMPARE(r->GasListInfo(3, ListInfo::Avr).toDouble(), double(123.5f));
        // The last trailer field, 0x01, negates the maximum only: 300 / 10 becomes -30.0, while
        // the minimum 5 / 10 stays 0.5.
        QCOMPARE(r->GasListInfo(3, ListInfo::Max).toDouble(), double(-30.0f));
        QCOMPARE(r->GasListInfo(3, ListInfo::Min).toDouble(), double(0.5f));
        QCOMPARE(r->GasListInfo(3, ListInfo::MaxDate).toDate(), maxAt);
        // A date missing from the trailer reads back as the empty date.
        QCOMPARE(r->GasListInfo(3, ListInfo::MinDate).toDate(), VbDate::emptyDate());
        QCOMPARE(r->GasListInfo(0, ListInfo::Avr).toDouble(), -118.0);
        QCOMPARE(r->GasListInfo(0, ListInfo::Max).toDouble(), -121.0);
        // 0xFFFF means no value here, next to the status codes 0xFEFE and 0xDDDD, which keep their
        // own numbers.
        QCOMPARE(r->GasListInfo(0, ListInfo::Min).toDouble(), -101.0);
        QCOMPARE(r->GasBaseInfo(BaseInfo::Last).toDate(), kStart.addSeconds(3600));
        QCOMPARE(r->GasBaseInfo(BaseInfo::Dates).toDate(), kStart);
        QVERIFY(!r->HasReading());
    }

    // Two logs that differ only in their date and in the trailer's channel block, so the different
    // HasReading results below hang on that block alone.
    void barHoles()
    {
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        LogHeaderSpec h = header();
        h.interval = 30;
        h.channels = {gas(0, "CH4", 0x10, 100)};
        h.channels[0].code = 0x42;
        const VbDate end = VbDate::fromParts(2024, 3, 7, 10, 0, 30);
        ring.header(h);
        ring.records({IntervalValue(0, 42, 1)});
        ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 0xDDDD, 42, 0xDDDD, {}, {}, 0}}, end});
        h.date = kStart.addDays(1);
        ring.header(h);
        ring.records({IntervalValue(0, 42, 1)});
        ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{}}, end.addDays(1)});
        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        QCOMPARE(logs.Count(), 2);
        QCOMPARE(logs.Item(1)->GasBaseInfo(BaseInfo::Sampling).toDouble(), 1.0);
        QVERIFY(logs.Item(1)->HasReading());
        // The start is counted back from the trailer's end: one point of 30 s before 10:00:30, in
        // place of the header's 09:05:30.
        QCOMPARE(logs.Item(1)->GasBaseInfo(BaseInfo::Dates).toDate(), VbDate::fromParts(2024, 3, 7, 10, 0, 0));
        QVERIFY(!logs.Item(2)->HasReading());
        QString error;
        QVERIFY(logs.Item(2)->Update(&error));  // passed over: nothing opened, no failure
        QVERIFY(!logs.Item(2)->Error());
    }

    // Two logs whose headers share a page stay two; a rejected header leaves an empty item whose data
    // is skipped until the next header.
    void pagesAndHeaders()
    {
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        LogHeaderSpec small = header();
        small.channels = {gas(0, "CH4", 0x10, 100)};
        ring.header(small);
        ring.records({IntervalValue(0, 1, 1)});
        small.date = kStart.addSeconds(3600);
        ring.header(small, true);
        ring.records({IntervalValue(0, 2, 1)});
        // Confirms the setup: both headers really lie in the first 256-byte page, otherwise the
        // test would not cover a shared page.
        QCOMPARE(ring.lastHeaderAt() / 256, DumpLayout::IntervalAreaStart / 256);
        LogHeaderSpec bad = header(kStart.addDays(2));
        // A serial filled with 0xFF bytes is what gets this header rejected.
        bad.serial = QByteArray(20, '\xFF');
        ring.header(bad);
        ring.records({IntervalValue(0, 3, 1)});
        ring.header(header(kStart.addDays(3)));
        ring.records({IntervalValue(0, 4, 1)});

        clsIntervals logs;
        QVERIFY(logs.ReadImage(image.bytes()));
        QCOMPARE(logs.Count(), 4);
        QCOMPARE(logs.Item(QStringLiteral("253952 L")), logs.Item(1));
        QVERIFY(logs.Item(2)->Key().isEmpty());
        QCOMPARE(trendOf(logs.Item(1))[0].values[0], 1.0f);
        QCOMPARE(trendOf(logs.Item(2))[0].values[0], 2.0f);
        QVERIFY(!logs.Item(3)->HeaderAccepted());
        QVERIFY(logs.Item(3)->GasBaseInfo(BaseInfo::Names).toString().isEmpty());
        // The reading 3 written after the rejected header has not run over into the next log.
        QCOMPARE(trendOf(logs.Item(4))[0].values[0], 4.0f);
        QString error;
        // A rejected log fails its update with a message, unlike the log without a reading in
        // barHoles, which is passed over and returns true.
        QVERIFY(!logs.Item(3)->Update(&error));
        QVERIFY(!error.isEmpty());
    }

    // An image without logs makes ReadImage return false and leaves the collection empty.
    void emptyAreas()
    {
        MemoryImage image;
        clsIntervals intervals;
        QVERIFY(!intervals.ReadImage(image.bytes()));
        QCOMPARE(intervals.Count(), 0);
        clsAlarms alarms;
        QVERIFY(!alarms.ReadImage(image.bytes()));
        QCOMPARE(alarms.Count(), 0);
        // A short image: what it lacks was never written.
        QVERIFY(!intervals.ReadImage(image.bytes().left(0x3E010)));
        // An image of zero bytes is handled the same way, with nothing to read even at the first
        // block.
        QVERIFY(!alarms.ReadImage(QByteArray()));
    }

    // Covers presence bits, sign bits, special codes and the choice of the block whose samples are
    // used. The three blocks share the same channels and differ in date, log number and first
    // reading, so the first reading tells which block was read.
    void alarmSamples()
    {
        const VbDate noon = VbDate::fromParts(2024, 4, 1, 12, 0, 0);
        LogHeaderSpec h = header(noon);
        h.interval = 1;
        h.logNo = 0;
        h.channels = {gas(0, "CH4", 0x10, 100), gas(1, "O2", 0x01, 250), gas(2, "XX", 0x20, 0xD1F4, 100),
                      gas(3, "H2S", 0x21, 300, 50)};
        // 720 samples at 1 s cover 12 minutes. The header date falls on sample 360, so the records
        // run from 11:54:00 to 12:05:59.
        QList<AlarmSampleSpec> samples(720);
        samples[0] = AlarmSampleSpec{0x05, {10, 20, 30, 40, 50, 250}, 0};
        samples[1] = AlarmSampleSpec{0x25, {10, 20, 0x8704, 40, 50, 250}, 0};
        // 0x1F marks channels 0 to 4 present and leaves the temperature bit clear. The sign byte
        // 0x21 has bits 0 and 5 set, for channel 0 and the temperature.
        samples[2] = AlarmSampleSpec{0x1F, {0xFEFE, 0xDDDD, 0xFFFF, 40, 50, 0x00C8}, 0x21};
        MemoryImage image;
        WriteAlarmBlock(image, 0, EncodeAlarmBlock(h, samples));
        h.logNo = 0;  // names another block: its samples are read from there, and that is reported
        h.date = noon.addDays(1);
        samples[0].readings[0] = 77;
        WriteAlarmBlock(image, 1, EncodeAlarmBlock(h, samples));
        h.logNo = 12;  // names no block: its own samples, reported
        h.date = noon.addDays(2);
        samples[0].readings[0] = 88;
        WriteAlarmBlock(image, 2, EncodeAlarmBlock(h, samples));
        clsAlarms alarms;
        QVERIFY(alarms.ReadImage(image.bytes()));
        QCOMPARE(alarms.Count(), 3);
        QCOMPARE(alarms.Item(QStringLiteral("65536 L")), alarms.Item(1));
        // Alarm blocks lie 12288 bytes apart: 65536 + 12288 = 77824.
        QCOMPARE(alarms.Item(QStringLiteral("77824 L")), alarms.Item(2));
        QVERIFY(alarms.Item(1)->Key().isEmpty());
        // Clear removes records by their own Key: parsed trend logs stay.
        alarms.Clear();
        QCOMPARE(alarms.Count(), 3);
        const std::vector<TrendRecord> t = trendOf(alarms.Item(1));
        QCOMPARE(t.size(), size_t(720));
        QCOMPARE(t[0].time, VbDate::fromParts(2024, 4, 1, 11, 54, 0));
        QCOMPARE(t[360].time, noon);
        QCOMPARE(t[719].time, VbDate::fromParts(2024, 4, 1, 12, 5, 59));
        // 0x05: channels 0 and 2 present, 1, 3 and 4 not; the temperature present (bit 5 clear).
        QCOMPARE(t[0].values[0], 10.0f);
        QCOMPARE(t[0].values[1], -101.0f);
        QCOMPARE(t[0].values[2], 30.0f);
        // H2S is in the header and has a raw 40 in the sample, but the cleared presence bit
        // decides.
        QCOMPARE(t[0].values[3], -101.0f);
        QCOMPARE(t[0].values[4], -101.0f);
        QCOMPARE(t[0].values[5], 25.0f);
        QCOMPARE(t[1].values[5], -101.0f);  // 0x25: the temperature absent
        QCOMPARE(t[1].values[2], 100100.0f);  // over range: full scale plus resolution
        QCOMPARE(t[2].values[0], -118.0f);  // not negated
        QCOMPARE(t[2].values[1], -121.0f);
        QCOMPARE(t[2].values[2], -101.0f);
        // The same raw 40 with its presence bit set; one decimal makes it 4.0.
        QCOMPARE(t[2].values[3], 4.0f);
        QCOMPARE(t[2].values[4], -101.0f);  // channel 4 has no block: not enabled
        // 0x00C8 is 200, or 20.0 with one decimal, negated by sign bit 5.
        QCOMPARE(t[2].values[5], -20.0f);
        // 10 comes from block 0; block 1's own first reading was 77.
        QCOMPARE(trendOf(alarms.Item(2))[0].values[0], 10.0f);
        QCOMPARE(trendOf(alarms.Item(3))[0].values[0], 88.0f);
        // One message per block, in block order, joined by a line break. The numbers are the
        // block's index from 0 and the log number it named, so Item(2) is reported as block 1.
        QCOMPARE(alarms.FailLine(), GetResText(30353, {alarms.Item(2)->GasBaseInfo(0).toString(), 1, 0}) + "\r\n"
                                        + GetResText(30355, {alarms.Item(3)->GasBaseInfo(0).toString(), 2, 12}));
    }

    // Over range with channel 2 as the only channel in the header. Its value still sits at index
    // 2, because records are indexed by channel number and not by position in the header.
    void alarmOverRange()
    {
        LogHeaderSpec h = header(VbDate::fromParts(2024, 4, 2, 12, 0, 0));
        h.logNo = 0;
        h.channels = {gas(2, "XX", 0x20, 0xD1F4, 100)};
        QList<AlarmSampleSpec> samples(720);
        samples[0] = AlarmSampleSpec{0x04, {0, 0, 0x8704, 0, 0, 0}, 0};
        MemoryImage image;
        WriteAlarmBlock(image, 0, EncodeAlarmBlock(h, samples));
        clsAlarms alarms;
        QVERIFY(alarms.ReadImage(image.bytes()));
        QCOMPARE(trendOf(alarms.Item(1))[0].values[2], 100100.0f);
    }
};

// Runs the tests without a GUI application object. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTrendParse)
#include "tst_trendparse.moc"
