#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <tuple>

#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/TrendImageBytes.h"
#include "link/modBinaryDump.h"

namespace {
ChannelBlockSpec gas(int channel, const char *name, quint8 format, quint16 full, quint8 codeBase = 0x02)
{
    ChannelBlockSpec c;
    c.code = quint8(codeBase + channel);
    c.name = QString::fromLatin1(name);
    c.format = format;
    c.full = full;
    c.upperLimit = full;
    return c;
}

// CH4 %LEL (0 decimals), O2 vol% (1 decimal), CO ppm (0 decimals); IDs with quotes in them.
LogHeaderSpec trendHeader(const VbDate &date, quint16 interval = 10)
{
    LogHeaderSpec h;
    h.userId = QStringLiteral("O'Brien \"J\"");
    h.stationId = QStringLiteral("Tank 'B'");
    h.serial = "SN0042";
    h.interval = interval;
    h.date = date;
    h.channels = {gas(0, "CH4", 0x10, 100), gas(1, "O2", 0x01, 250), gas(2, "CO", 0x20, 500)};
    return h;
}

QString logName(const char *prefix, const VbDate &date, const QByteArray &serial = "SN0042")
{
    return QLatin1String(prefix) + date.toDateTime().toString(QStringLiteral("ddHHmmss")) + QLatin1Char('_')
           + QString::fromLatin1(serial);
}

// What a log is stored as: its kind, name, start, records in its trend file, events, and the highest
// CH4 reading of its file (its own readings, not another log's).
struct StoredLog {
    int types = 1;
    QString names;
    VbDate dates;
    int trendRecords = 0;
    int events = 0;
    int peak = 0;
};

QJsonObject expectedLog(qint32 key, const LogHeaderSpec &h, const StoredLog &s)
{
    return QJsonObject{{QStringLiteral("key"), QString::number(key) + QStringLiteral(" L")},
                       {QStringLiteral("Types"), s.types},
                       {QStringLiteral("Names"), s.names},
                       {QStringLiteral("Dates"), s.dates.toIso()},
                       {QStringLiteral("FolderID"), s.dates.toDateTime().toString(QStringLiteral("MM/yy"))},
                       {QStringLiteral("UserID"), h.userId},
                       {QStringLiteral("StationID"), h.stationId},
                       {QStringLiteral("SerialNo"), QString::fromLatin1(h.serial)},
                       {QStringLiteral("trendRecords"), s.trendRecords},
                       {QStringLiteral("events"), s.events},
                       {QStringLiteral("Dcount"), s.trendRecords + s.events},
                       {QStringLiteral("peak"), s.peak}};
}

// One group of readings: every channel (0 to 2 and the temperature 5) one sample; CH4 counts up to
// cycle - 1 and starts again.
QList<QByteArray> sampleGroup(int k, int cycle = 100)
{
    return {IntervalValue(0, quint16(k % cycle), 1), IntervalValue(1, quint16(209 - k % 10), 1),
            IntervalValue(2, quint16(k % 7), 1), IntervalValue(5, quint16(250 + k % 5), 1)};
}

// The highest CH4 reading of a log of that many groups.
int groupsPeak(int groups, int cycle = 100)
{
    return qMin(groups, cycle) - 1;
}

// A log of `groups` sample groups with an alarm on CH4 after the second group, then its trailer.
// partRecord: the instrument stopped within the next group, after its CH4 sample.
void writeIntervalLog(IntervalRingWriter &ring, const LogHeaderSpec &header, int groups, bool samePage = false,
                      int cycle = 100, bool partRecord = false)
{
    ring.header(header, samePage);
    for (int k = 0; k < groups; ++k) {
        ring.records(sampleGroup(k, cycle));
        if (k == 1)
            ring.records({IntervalEvent(0, 0, 2)});
    }
    if (partRecord)
        ring.records({sampleGroup(groups, cycle).first()});
    IntervalTrailerSpec t;
    t.channels = {TrailerChannelSpec{0, 0x20, 10, 50, 0, header.date.addSeconds(20), header.date}};
    t.end = header.date.addSeconds(qint64(groups) * header.interval);
    ring.trailer(t);
}

// The header of a bar hole of one channel started at t.
LogHeaderSpec barHoleHeader(const VbDate &t)
{
    LogHeaderSpec bar = trendHeader(t, 30);
    bar.channels = {gas(0, "CH4", 0x10, 100, 0x42)};
    return bar;
}

// A bar hole started at t with a reading: its Dates become the end time less one interval. What
// it stores.
QJsonObject barHoleWithAReading(IntervalRingWriter &ring, const VbDate &t)
{
    const LogHeaderSpec bar = barHoleHeader(t);
    ring.header(bar);
    ring.records({IntervalValue(0, 42, 1)});
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 42, 42, 42, t, t}}, t.addSeconds(60)});
    return expectedLog(ring.lastHeaderAt(), bar, {9, logName("iv", t), t.addSeconds(30), 1, 0, 42});
}

// cycle: that of the first log's CH4 readings (another gives the same logs with other readings)
QJsonObject intervalLinear(MemoryImage &image, int cycle = 100)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    QJsonArray logs;
    const VbDate t1 = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    writeIntervalLog(ring, trendHeader(t1), 5, false, cycle);
    logs << expectedLog(ring.lastHeaderAt(), trendHeader(t1), {1, logName("iv", t1), t1, 5, 1, groupsPeak(5, cycle)});

    logs << barHoleWithAReading(ring, VbDate::fromParts(2024, 3, 8, 10, 0, 0));

    // A bar hole whose trailer holds no reading is not stored.
    const VbDate t3 = VbDate::fromParts(2024, 3, 8, 11, 0, 0);
    const LogHeaderSpec bar = barHoleHeader(t3);
    ring.header(bar);
    ring.records({IntervalValue(0, 0xFFFF, 1)});
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{}}, t3.addSeconds(30)});
    QJsonObject skipped = expectedLog(ring.lastHeaderAt(), bar, {9, logName("iv", t3), t3, 1, 0, -101});
    skipped.insert(QStringLiteral("stored"), false);
    logs << skipped;
    return QJsonObject{{QStringLiteral("interval"), logs}};
}

// An ordinary log, then one whose header gives an interval the instrument never logs at (15 s):
// that one is refused and stored nowhere.
QJsonObject intervalRefusedHeader(MemoryImage &image)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    const VbDate t1 = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    writeIntervalLog(ring, trendHeader(t1), 5);
    const QJsonObject stored = expectedLog(ring.lastHeaderAt(), trendHeader(t1), {1, logName("iv", t1), t1, 5, 1, groupsPeak(5)});
    writeIntervalLog(ring, trendHeader(VbDate::fromParts(2024, 3, 8, 10, 0, 0), 15), 3);
    return QJsonObject{{QStringLiteral("interval"), QJsonArray{stored}}};
}

// An interval trend the instrument was still writing when it was downloaded: no trailer yet. loggedOn:
// the same log later, written on with more sample groups, a second alarm event and its trailer.
QJsonObject intervalLogging(MemoryImage &image, bool loggedOn)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    const VbDate t = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    const LogHeaderSpec header = trendHeader(t);
    const int groups = loggedOn ? 9 : 5;
    ring.header(header);
    for (int k = 0; k < groups; ++k) {
        ring.records(sampleGroup(k));
        if (k == 1 || k == 6)
            ring.records({IntervalEvent(0, 0, 2)});
    }
    if (loggedOn) {
        IntervalTrailerSpec trailer;
        trailer.channels = {TrailerChannelSpec{0, 0x20, 10, 50, 0, t.addSeconds(20), t}};
        trailer.end = t.addSeconds(qint64(groups) * header.interval);
        ring.trailer(trailer);
    }
    return QJsonObject{{QStringLiteral("interval"),
                        QJsonArray{expectedLog(ring.lastHeaderAt(), header,
                                               {1, logName("iv", t), t, groups, loggedOn ? 2 : 1, groupsPeak(groups)})}}};
}
// The instrument writes a channel's run of equal readings once its value changes: a log caught while
// written has its channels at different sample counts. One log of four channels (runs below, by
// channel: reading, samples) with a CH4 alarm after its first run and one more after sample 11.
// Stage 0: caught after sample 8 (no trailer; CH4 7, O2 6, CO 8, temperature no sample, so the file's
// last record holds CO alone); 1: written on to sample 14 and ended; 2: as 1, but a CH4 run stored at
// stage 0 reads otherwise.
QJsonObject intervalUneven(MemoryImage &image, int stage)
{
    struct Run {
        int channel;
        quint16 reading;
        quint8 samples;
    };
    const QList<QList<Run>> channels{
        {{0, 0, 3}, {0, quint16(stage == 2 ? 6 : 5), 4}, {0, 7, 2}, {0, 9, 5}},
        {{1, 209, 6}, {1, 208, 5}, {1, 207, 3}},
        {{2, 0, 2}, {2, 1, 2}, {2, 2, 2}, {2, 3, 2}, {2, 4, 2}, {2, 5, 4}},
        {{5, 250, 10}, {5, 251, 4}}};
    const int caught = stage == 0 ? 8 : 14;
    // each run written at the sample that ends it, the channels in order within one sample
    QList<std::pair<int, QByteArray>> written;
    for (const QList<Run> &runs : channels) {
        int end = 0;
        for (const Run &r : runs) {
            end += r.samples;
            if (end <= caught)
                written << std::pair{end * 8 + r.channel, IntervalValue(r.channel, r.reading, r.samples)};
        }
    }
    written << std::pair{3 * 8 + 7, IntervalEvent(0, 0, 2)};
    if (caught >= 11)
        written << std::pair{11 * 8 + 7, IntervalEvent(0, 5, 2)};
    std::stable_sort(written.begin(), written.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    const VbDate t = VbDate::fromParts(2024, 3, 9, 14, 0, 0);
    const LogHeaderSpec header = trendHeader(t);
    ring.header(header);
    for (const auto &w : written)
        ring.records({w.second});
    if (stage > 0) {
        IntervalTrailerSpec trailer;
        trailer.channels = {TrailerChannelSpec{0, 0x20, 5, 9, 0, t.addSeconds(100), t}};
        trailer.end = t.addSeconds(qint64(caught) * header.interval);
        ring.trailer(trailer);
    }
    return QJsonObject{{QStringLiteral("interval"),
                        QJsonArray{expectedLog(ring.lastHeaderAt(), header,
                                               {1, logName("iv", t), t, caught, stage == 0 ? 1 : 2, stage == 0 ? 5 : 9})}}};
}

// Logs after an erased gap run over the ring's end: the oldest from page 0x4FE00 on, the newest at
// the area's start, then erased pages again.
QJsonObject intervalWrapped(MemoryImage &image)
{
    IntervalRingWriter ring(image, 0x4FE00);
    QJsonArray logs;
    const VbDate t1 = VbDate::fromParts(2024, 11, 30, 23, 0, 0);
    writeIntervalLog(ring, trendHeader(t1), 60);  // 0x4FE00 .. 0x3E000 and on
    logs << expectedLog(0x4FE00, trendHeader(t1), {1, logName("iv", t1), t1, 60, 1, groupsPeak(60)});
    const VbDate t2 = VbDate::fromParts(2024, 12, 1, 8, 0, 0);
    writeIntervalLog(ring, trendHeader(t2), 3);
    logs << expectedLog(ring.lastHeaderAt(), trendHeader(t2), {1, logName("iv", t2), t2, 3, 1, groupsPeak(3)});
    return QJsonObject{{QStringLiteral("interval"), logs}};
}

// One log fills all 288 pages: no page is erased.
QJsonObject intervalFull(MemoryImage &image)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    const VbDate t = VbDate::fromParts(2025, 1, 2, 3, 4, 5);
    const LogHeaderSpec header = trendHeader(t);
    ring.header(header);
    int groups = 0, events = 0;
    const int trailerSize = int(EncodeIntervalTrailer(IntervalTrailerSpec{{TrailerChannelSpec{}}, t}).size());
    // Fill until the last page holds just room for one more group and the trailer.
    while (!(ring.page() == DumpLayout::IntervalLastPage && ring.position() + 2 * (16 + 2) + trailerSize > 256)) {
        ring.records(sampleGroup(groups++));
        if (groups % 40 == 0) {
            ring.records({IntervalEvent(0, 0, groups % 80 == 0 ? 2 : 0)});
            ++events;
        }
    }
    IntervalTrailerSpec trailer;
    trailer.channels = {TrailerChannelSpec{0, 0x20, 10, 99, 0, t, t}};
    trailer.end = t.addSeconds(qint64(groups) * header.interval);
    ring.trailer(trailer);
    return QJsonObject{{QStringLiteral("interval"),
                        QJsonArray{expectedLog(DumpLayout::IntervalAreaStart, header,
                                               {1, logName("iv", t), t, groups, events, groupsPeak(groups)})}},
                       {QStringLiteral("pages"), ring.pagesUsed()}};
}

// The interval ring of an instrument in long use: 33 interval trends of 95,225 records in all, each
// of 100 sample groups whose runs of equal readings share out its records, then 4 bar holes; the
// rest of the ring's 288 pages is erased.
QJsonObject intervalMany(MemoryImage &image)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    QJsonArray logs;
    constexpr int kTrends = 33, kGroups = 100;
    for (int i = 0; i < kTrends; ++i) {
        const VbDate t = VbDate::fromParts(2025, 1, 1, 8, 0, 0).addDays(i);
        const LogHeaderSpec header = trendHeader(t);
        const int records = i + 1 < kTrends ? 2885 : 2905;
        ring.header(header);
        for (int k = 0; k < kGroups; ++k) {
            const quint8 run = quint8(records / kGroups + (k < records % kGroups ? 1 : 0));
            QList<QByteArray> group;
            for (const QByteArray &value : sampleGroup(k))
                group << value.left(3) + char(run);
            ring.records(group);
            if (k == 1)
                ring.records({IntervalEvent(0, 0, 2)});
        }
        IntervalTrailerSpec trailer;
        trailer.channels = {TrailerChannelSpec{0, 0x20, 10, 99, 0, t.addSeconds(20), t}};
        trailer.end = t.addSeconds(qint64(records) * header.interval);
        ring.trailer(trailer);
        logs << expectedLog(ring.lastHeaderAt(), header, {1, logName("iv", t), t, records, 1, groupsPeak(kGroups)});
    }
    for (int j = 0; j < 4; ++j) {
        logs << barHoleWithAReading(ring, VbDate::fromParts(2025, 3, 1 + j, 10, 0, 0));
    }
    return QJsonObject{{QStringLiteral("interval"), logs}, {QStringLiteral("pages"), ring.pagesUsed()}};
}

// Sample k of a trend: CH4 k % cycle, O2 20.9 %, CO k % 7, temperature 25.0; channel 3 not present.
QList<AlarmSampleSpec> alarmSamples(int cycle = 100)
{
    QList<AlarmSampleSpec> samples;
    for (int k = 0; k < 720; ++k) {
        AlarmSampleSpec s;
        s.presence = 0x07;
        s.readings = {quint16(k % cycle), 209, quint16(k % 7), 0xFFFF, 0xFFFF, 250};
        samples << s;
    }
    return samples;
}

void writeAlarmTrends(MemoryImage &image, const QList<int> &blocks, int cycle = 100)
{
    for (int index : blocks) {
        const VbDate t = VbDate::fromParts(2024, 4, 1 + index, 12, 0, 0);
        LogHeaderSpec h = trendHeader(t, 1);
        h.logNo = quint16(index);
        WriteAlarmBlock(image, index, EncodeAlarmBlock(h, alarmSamples(cycle)));
    }
}

QJsonObject alarmTrends(MemoryImage &image, const QList<int> &blocks, const QList<int> &order, int cycle = 100)
{
    writeAlarmTrends(image, blocks, cycle);
    QJsonArray logs;
    for (int index : order) {
        const VbDate t = VbDate::fromParts(2024, 4, 1 + index, 12, 0, 0);
        logs << expectedLog(DumpLayout::AlarmAreaStart + index * DumpLayout::AlarmBlockSize, trendHeader(t, 1),
                            {2, logName("al", t), t, 720, 0, cycle - 1});
    }
    return QJsonObject{{QStringLiteral("alarm"), logs}};
}

// The second trend's record number names the third block: its samples are those of that block.
QJsonObject alarmNamingAnotherBlock(MemoryImage &image)
{
    QJsonObject expected = alarmTrends(image, {0, 1, 2}, {0, 1, 2});
    LogHeaderSpec third = trendHeader(VbDate::fromParts(2024, 4, 3, 12, 0, 0), 1);
    third.logNo = 2;
    WriteAlarmBlock(image, 2, EncodeAlarmBlock(third, alarmSamples(50)));
    image.write(DumpLayout::AlarmAreaStart + DumpLayout::AlarmBlockSize + 2, QByteArray("\x00\x02", 2));
    QJsonArray logs = expected.value(QStringLiteral("alarm")).toArray();
    for (int i : {1, 2}) {
        QJsonObject log = logs.at(i).toObject();
        log.insert(QStringLiteral("peak"), 49);
        logs.replace(i, log);
    }
    expected.insert(QStringLiteral("alarm"), logs);
    return expected;
}

// --- logs that come to one file name: each is stored with its own readings, the first under its
// usual name, the second under that name with "(2)" ---

// Two interval trends one after the other: the first of 180 samples (its peak 60), the second of 5.
QJsonArray intervalPair(MemoryImage &image, const LogHeaderSpec &first, const LogHeaderSpec &second, const VbDate &dates)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    writeIntervalLog(ring, first, 180, false, 61);
    QJsonArray logs{expectedLog(ring.lastHeaderAt(), first, {1, logName("iv", dates, first.serial), dates, 180, 1, 60})};
    writeIntervalLog(ring, second, 5);
    logs << expectedLog(ring.lastHeaderAt(), second,
                        {1, logName("iv", dates, second.serial) + QStringLiteral("(2)"), dates, 5, 1, groupsPeak(5)});
    return logs;
}

// The date bytes of a clock that was lost: month 13.
const QByteArray month13("\x18\x0D\x07\x09\x05\x1E", 6);

// A clock that was lost: an invalid month gives the logs no valid start date, and so one name.
QJsonObject undatedTrends(MemoryImage &image)
{
    const VbDate none = VbDate::emptyDate();
    LogHeaderSpec h = trendHeader(VbDate::fromParts(2024, 3, 7, 9, 5, 30));
    h.dateBytes = month13;
    QJsonArray alarms;
    for (int index : {0, 1}) {
        LogHeaderSpec a = trendHeader(none, 1);
        a.dateBytes = month13;
        a.logNo = quint16(index);
        const int cycle = index == 0 ? 100 : 50;
        WriteAlarmBlock(image, index, EncodeAlarmBlock(a, alarmSamples(cycle)));
        alarms << expectedLog(DumpLayout::AlarmAreaStart + index * DumpLayout::AlarmBlockSize, a,
                              {2, logName("al", none) + (index == 0 ? QString() : QStringLiteral("(2)")), none, 720, 0,
                               cycle - 1});
    }
    return QJsonObject{{QStringLiteral("interval"), intervalPair(image, h, h, none)}, {QStringLiteral("alarm"), alarms}};
}

// Two undated interval trends, each ended within a record: its CH4 sample written, the others not.
QJsonObject undatedPartRecords(MemoryImage &image)
{
    const VbDate none = VbDate::emptyDate();
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    QJsonArray logs;
    for (const auto &[logNo, groups, cycle] : {std::tuple{5, 180, 61}, std::tuple{6, 5, 100}}) {
        LogHeaderSpec h = trendHeader(none);
        h.dateBytes = month13;
        h.logNo = quint16(logNo);
        writeIntervalLog(ring, h, groups, false, cycle, true);
        const QString names = logName("iv", none) + (logNo == 5 ? QString() : QStringLiteral("(2)"));
        logs << expectedLog(ring.lastHeaderAt(), h,
                            {1, names, none, groups + 1, 1, qMax(groupsPeak(groups, cycle), groups % cycle)});
    }
    return QJsonObject{{QStringLiteral("interval"), logs}};
}

// Two undated bar holes in clean air, one record after the other: alike but for their record numbers.
QJsonObject undatedBarHoles(MemoryImage &image)
{
    const VbDate none = VbDate::emptyDate();
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    QJsonArray logs;
    for (quint16 logNo : {22, 23}) {
        LogHeaderSpec bar = trendHeader(none, 30);
        bar.dateBytes = month13;
        bar.logNo = logNo;
        bar.channels = {gas(0, "CH4", 0x10, 100, 0x42), gas(1, "O2", 0x01, 250, 0x42), gas(2, "CO", 0x20, 500, 0x42),
                        gas(3, "H2S", 0x21, 300, 0x42)};
        ring.header(bar);
        ring.records({IntervalValue(0, 0, 1), IntervalValue(1, 209, 1), IntervalValue(2, 0, 1), IntervalValue(3, 0, 1)});
        ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 0, 0, 0, std::nullopt, std::nullopt}}, std::nullopt});
        const QString names = logName("iv", none) + (logNo == 22 ? QString() : QStringLiteral("(2)"));
        logs << expectedLog(ring.lastHeaderAt(), bar, {9, names, none, 1, 0, 0});
    }
    return QJsonObject{{QStringLiteral("interval"), logs}};
}

QJsonObject usersOfOneSecond(MemoryImage &image)
{
    const VbDate t = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    LogHeaderSpec other = trendHeader(t);
    other.userId = QStringLiteral("Ann");
    return QJsonObject{{QStringLiteral("interval"), intervalPair(image, trendHeader(t), other, t)}};
}

// Two interval trends of one start, of instruments with those serial numbers.
QJsonObject twoSerials(MemoryImage &image, const char *first, const char *second)
{
    const VbDate t = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    LogHeaderSpec a = trendHeader(t), b = trendHeader(t);
    a.serial = first;
    b.serial = second;
    return QJsonObject{{QStringLiteral("interval"), intervalPair(image, a, b, t)}};
}

QJsonObject serialsAlike(MemoryImage &image)
{
    return twoSerials(image, "SN/01", "SN:01");
}

// Two instruments whose serial numbers differ in letter case only.
QJsonObject serialsOfOtherCase(MemoryImage &image)
{
    return twoSerials(image, "7TCASE01", "7tcase01");
}

// A bar hole whose header bears the second of an interval trend's start.
QJsonObject barHoleOfOneSecond(MemoryImage &image)
{
    const VbDate t = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    writeIntervalLog(ring, trendHeader(t), 180, false, 61);
    QJsonArray logs{expectedLog(ring.lastHeaderAt(), trendHeader(t), {1, logName("iv", t), t, 180, 1, 60})};
    LogHeaderSpec bar = trendHeader(t, 30);
    bar.channels = {gas(0, "CH4", 0x10, 100, 0x42)};
    ring.header(bar);
    ring.records({IntervalValue(0, 42, 1)});
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 42, 42, 42, t, t}}, t.addSeconds(60)});
    logs << expectedLog(ring.lastHeaderAt(), bar, {9, logName("iv", t) + QStringLiteral("(2)"), t.addSeconds(30), 1, 0, 42});
    return QJsonObject{{QStringLiteral("interval"), logs}};
}

// An ordinary interval trend, then two of the same instrument whose logging stopped before the first
// sample: a header and a trailer, no data section; the trailer of the first has its channel blocks
// (no statistics), that of the second none. Both are stored with no record and an empty file.
QJsonObject intervalEmptyLogs(MemoryImage &image)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    QJsonArray logs;
    const VbDate t1 = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    writeIntervalLog(ring, trendHeader(t1), 5);
    logs << expectedLog(ring.lastHeaderAt(), trendHeader(t1), {1, logName("iv", t1), t1, 5, 1, groupsPeak(5)});
    const VbDate t2 = t1.addSeconds(3600);
    ring.header(trendHeader(t2));
    IntervalTrailerSpec blocks{{TrailerChannelSpec{}, TrailerChannelSpec{}, TrailerChannelSpec{}}, t2};
    for (int channel = 0; channel < 3; ++channel)
        blocks.channels[channel].channel = channel;
    ring.trailer(blocks);
    logs << expectedLog(ring.lastHeaderAt(), trendHeader(t2), {1, logName("iv", t2), t2, 0, 0, -101});
    const VbDate t3 = t2.addSeconds(3600);
    ring.header(trendHeader(t3), true);
    ring.trailer(IntervalTrailerSpec{{}, t3});
    logs << expectedLog(ring.lastHeaderAt(), trendHeader(t3), {1, logName("iv", t3), t3, 0, 0, -101});
    return QJsonObject{{QStringLiteral("interval"), logs}};
}
}  // namespace

QStringList TrendScenariosOfOneName()
{
    return {QStringLiteral("trend-undated"), QStringLiteral("trend-users-one-second"),
            QStringLiteral("trend-bar-hole-one-second"), QStringLiteral("trend-serials-alike"),
            QStringLiteral("trend-serials-case"), QStringLiteral("trend-undated-part-records"),
            QStringLiteral("trend-undated-bar-holes")};
}

QList<ImageScenario> TrendImageScenarios()
{
    return {
        ImageScenario{QStringLiteral("trend-undated"),
                      QStringLiteral("two interval and two alarm trends without a valid start date (a lost clock)"),
                      undatedTrends},
        ImageScenario{QStringLiteral("trend-users-one-second"),
                      QStringLiteral("two interval trends of one instrument and second under other users"),
                      usersOfOneSecond},
        ImageScenario{QStringLiteral("trend-bar-hole-one-second"),
                      QStringLiteral("an interval trend and a bar hole of one second"), barHoleOfOneSecond},
        ImageScenario{QStringLiteral("trend-serials-alike"),
                      QStringLiteral("two interval trends of one second whose serial numbers give one file name"),
                      serialsAlike},
        ImageScenario{QStringLiteral("trend-serials-case"),
                      QStringLiteral("two interval trends of one second whose serial numbers differ in letter case"),
                      serialsOfOtherCase},
        ImageScenario{QStringLiteral("trend-undated-part-records"),
                      QStringLiteral("two undated interval trends whose last record is partly written"),
                      undatedPartRecords},
        ImageScenario{QStringLiteral("trend-undated-bar-holes"),
                      QStringLiteral("two undated bar holes of clean air, records 22 and 23"), undatedBarHoles},
        ImageScenario{QStringLiteral("interval-linear"),
                      QStringLiteral("an interval trend, a bar hole and a bar hole without reading from the ring's start"),
                      [](MemoryImage &image) { return intervalLinear(image); }},
        ImageScenario{QStringLiteral("interval-linear-other-readings"),
                      QStringLiteral("the logs of interval-linear, the interval trend's CH4 readings counting to 2"),
                      [](MemoryImage &image) { return intervalLinear(image, 3); }},
        ImageScenario{QStringLiteral("interval-refused-header"),
                      QStringLiteral("an interval trend, then one whose header gives a 15-second interval"),
                      intervalRefusedHeader},
        ImageScenario{QStringLiteral("interval-logging"),
                      QStringLiteral("an interval trend the instrument is still writing (no trailer yet)"),
                      [](MemoryImage &image) { return intervalLogging(image, false); }},
        ImageScenario{QStringLiteral("interval-logged-on"),
                      QStringLiteral("the trend of interval-logging, written on since and ended"),
                      [](MemoryImage &image) { return intervalLogging(image, true); }},
        ImageScenario{QStringLiteral("interval-logging-uneven"),
                      QStringLiteral("an interval trend of four channels the instrument is still writing, its "
                                     "channels at different sample counts"),
                      [](MemoryImage &image) { return intervalUneven(image, 0); }},
        ImageScenario{QStringLiteral("interval-logged-on-uneven"),
                      QStringLiteral("the trend of interval-logging-uneven, written on since and ended"),
                      [](MemoryImage &image) { return intervalUneven(image, 1); }},
        ImageScenario{QStringLiteral("interval-logged-on-uneven-other-readings"),
                      QStringLiteral("the trend of interval-logged-on-uneven, a CH4 run it had already written "
                                     "reading otherwise"),
                      [](MemoryImage &image) { return intervalUneven(image, 2); }},
        ImageScenario{QStringLiteral("interval-wrapped"),
                      QStringLiteral("interval trends that run over the ring's end after an erased gap"), intervalWrapped},
        ImageScenario{QStringLiteral("interval-empty-logs"),
                      QStringLiteral("an interval trend, then two of the instrument with no data section, the "
                                     "trailer of one with channel blocks, of the other without"),
                      intervalEmptyLogs},
        ImageScenario{QStringLiteral("interval-full"), QStringLiteral("one interval trend over all 288 pages of the ring"),
                      intervalFull},
        ImageScenario{QStringLiteral("alarm-linear"), QStringLiteral("alarm trends in the first three blocks"),
                      [](MemoryImage &image) { return alarmTrends(image, {0, 1, 2}, {0, 1, 2}); }},
        ImageScenario{QStringLiteral("alarm-linear-other-readings"),
                      QStringLiteral("the trends of alarm-linear, their CH4 readings counting to 49"),
                      [](MemoryImage &image) { return alarmTrends(image, {0, 1, 2}, {0, 1, 2}, 50); }},
        ImageScenario{QStringLiteral("alarm-other-block"),
                      QStringLiteral("alarm trends in the first three blocks, the second's record number naming the "
                                     "third, whose samples differ"),
                      alarmNamingAnotherBlock},
        ImageScenario{QStringLiteral("alarm-wrapped"),
                      QStringLiteral("alarm trends in every block but the third: the oldest after it"),
                      [](MemoryImage &image) {
                          return alarmTrends(image, {0, 1, 3, 4, 5, 6, 7, 8, 9}, {3, 4, 5, 6, 7, 8, 9, 0, 1});
                      }},
        ImageScenario{QStringLiteral("interval-many"),
                      QStringLiteral("33 interval trends of 95,225 records in all and 4 bar holes, the ring's pages "
                                     "nearly all in use"),
                      intervalMany},
        ImageScenario{QStringLiteral("alarm-nine"), QStringLiteral("alarm trends in nine of the ten blocks"),
                      [](MemoryImage &image) {
                          return alarmTrends(image, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
                      }},
        ImageScenario{QStringLiteral("alarm-full"), QStringLiteral("alarm trends in all ten blocks"),
                      [](MemoryImage &image) {
                          return alarmTrends(image, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
                      }},
    };
}
