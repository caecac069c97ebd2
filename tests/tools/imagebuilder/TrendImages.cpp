#include <QJsonArray>
#include <QJsonObject>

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

QString logName(const char *prefix, const VbDate &date)
{
    return QLatin1String(prefix) + date.toDateTime().toString(QStringLiteral("ddHHmmss")) + QStringLiteral("_SN0042");
}

QJsonObject expectedLog(qint32 key, int types, const QString &names, const VbDate &dates, int trendRecords,
                        int events)
{
    return QJsonObject{{QStringLiteral("key"), QString::number(key) + QStringLiteral(" L")},
                       {QStringLiteral("Types"), types},
                       {QStringLiteral("Names"), names},
                       {QStringLiteral("Dates"), dates.toIso()},
                       {QStringLiteral("FolderID"), dates.toDateTime().toString(QStringLiteral("MM/yy"))},
                       {QStringLiteral("UserID"), QStringLiteral("O'Brien \"J\"")},
                       {QStringLiteral("StationID"), QStringLiteral("Tank 'B'")},
                       {QStringLiteral("SerialNo"), QStringLiteral("SN0042")},
                       {QStringLiteral("trendRecords"), trendRecords},
                       {QStringLiteral("events"), events},
                       {QStringLiteral("Dcount"), trendRecords + events}};
}

// One group of readings: every channel (0 to 2 and the temperature 5) one sample.
QList<QByteArray> sampleGroup(int k)
{
    return {IntervalValue(0, quint16(k % 100), 1), IntervalValue(1, quint16(209 - k % 10), 1),
            IntervalValue(2, quint16(k % 7), 1), IntervalValue(5, quint16(250 + k % 5), 1)};
}

// A log of `groups` sample groups with an alarm on CH4 after the second group, then its trailer.
void writeIntervalLog(IntervalRingWriter &ring, const LogHeaderSpec &header, int groups, bool samePage = false)
{
    ring.header(header, samePage);
    for (int k = 0; k < groups; ++k) {
        ring.records(sampleGroup(k));
        if (k == 1)
            ring.records({IntervalEvent(0, 0, 2)});
    }
    IntervalTrailerSpec t;
    t.channels = {TrailerChannelSpec{0, 0x20, 10, 50, 0, header.date.addSeconds(20), header.date}};
    t.end = header.date.addSeconds(qint64(groups) * header.interval);
    ring.trailer(t);
}

QJsonObject intervalLinear(MemoryImage &image)
{
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    QJsonArray logs;
    const VbDate t1 = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    writeIntervalLog(ring, trendHeader(t1), 5);
    logs << expectedLog(ring.lastHeaderAt(), 1, logName("iv", t1), t1, 5, 1);

    // A bar hole with a reading: its Dates become the end time less one interval.
    const VbDate t2 = VbDate::fromParts(2024, 3, 8, 10, 0, 0);
    LogHeaderSpec bar = trendHeader(t2, 30);
    bar.channels = {gas(0, "CH4", 0x10, 100, 0x42)};
    ring.header(bar);
    ring.records({IntervalValue(0, 42, 1)});
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 42, 42, 42, t2, t2}}, t2.addSeconds(60)});
    logs << expectedLog(ring.lastHeaderAt(), 9, logName("iv", t2), t2.addSeconds(30), 1, 0);

    // A bar hole whose trailer holds no reading is not stored.
    const VbDate t3 = VbDate::fromParts(2024, 3, 8, 11, 0, 0);
    bar.date = t3;
    ring.header(bar);
    ring.records({IntervalValue(0, 0xFFFF, 1)});
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{}}, t3.addSeconds(30)});
    QJsonObject skipped = expectedLog(ring.lastHeaderAt(), 9, logName("iv", t3), t3, 1, 0);
    skipped.insert(QStringLiteral("stored"), false);
    logs << skipped;
    return QJsonObject{{QStringLiteral("interval"), logs}};
}

// Logs after an erased gap run over the ring's end: the oldest from page 0x4FE00 on, the newest at
// the area's start, then erased pages again.
QJsonObject intervalWrapped(MemoryImage &image)
{
    IntervalRingWriter ring(image, 0x4FE00);
    QJsonArray logs;
    const VbDate t1 = VbDate::fromParts(2024, 11, 30, 23, 0, 0);
    writeIntervalLog(ring, trendHeader(t1), 60);  // 0x4FE00 .. 0x3E000 and on
    logs << expectedLog(0x4FE00, 1, logName("iv", t1), t1, 60, 1);
    const VbDate t2 = VbDate::fromParts(2024, 12, 1, 8, 0, 0);
    writeIntervalLog(ring, trendHeader(t2), 3);
    logs << expectedLog(ring.lastHeaderAt(), 1, logName("iv", t2), t2, 3, 1);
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
                        QJsonArray{expectedLog(DumpLayout::IntervalAreaStart, 1, logName("iv", t), t, groups, events)}},
                       {QStringLiteral("pages"), ring.pagesUsed()}};
}

// Sample k of a trend: CH4 k % 100, O2 20.9 %, CO k % 7, temperature 25.0; channel 3 not present.
QList<AlarmSampleSpec> alarmSamples()
{
    QList<AlarmSampleSpec> samples;
    for (int k = 0; k < 720; ++k) {
        AlarmSampleSpec s;
        s.presence = 0x07;
        s.readings = {quint16(k % 100), 209, quint16(k % 7), 0xFFFF, 0xFFFF, 250};
        samples << s;
    }
    return samples;
}

void writeAlarmTrends(MemoryImage &image, const QList<int> &blocks)
{
    for (int index : blocks) {
        const VbDate t = VbDate::fromParts(2024, 4, 1 + index, 12, 0, 0);
        LogHeaderSpec h = trendHeader(t, 1);
        h.logNo = quint16(index);
        WriteAlarmBlock(image, index, EncodeAlarmBlock(h, alarmSamples()));
    }
}

QJsonObject alarmTrends(MemoryImage &image, const QList<int> &blocks, const QList<int> &order)
{
    writeAlarmTrends(image, blocks);
    QJsonArray logs;
    for (int index : order) {
        const VbDate t = VbDate::fromParts(2024, 4, 1 + index, 12, 0, 0);
        logs << expectedLog(DumpLayout::AlarmAreaStart + index * DumpLayout::AlarmBlockSize, 2, logName("al", t), t,
                            720, 0);
    }
    return QJsonObject{{QStringLiteral("alarm"), logs}};
}
}  // namespace

QList<ImageScenario> TrendImageScenarios()
{
    return {
        ImageScenario{QStringLiteral("interval-linear"),
                      QStringLiteral("an interval trend, a bar hole and a bar hole without reading from the ring's start"),
                      intervalLinear},
        ImageScenario{QStringLiteral("interval-wrapped"),
                      QStringLiteral("interval trends that run over the ring's end after an erased gap"), intervalWrapped},
        ImageScenario{QStringLiteral("interval-full"), QStringLiteral("one interval trend over all 288 pages of the ring"),
                      intervalFull},
        ImageScenario{QStringLiteral("alarm-linear"), QStringLiteral("alarm trends in the first three blocks"),
                      [](MemoryImage &image) { return alarmTrends(image, {0, 1, 2}, {0, 1, 2}); }},
        ImageScenario{QStringLiteral("alarm-other-block"),
                      QStringLiteral("alarm trends in the first three blocks, the second's record number naming block 7"),
                      [](MemoryImage &image) {
                          const QJsonObject expected = alarmTrends(image, {0, 1, 2}, {0, 1, 2});
                          image.write(DumpLayout::AlarmAreaStart + DumpLayout::AlarmBlockSize + 2, QByteArray("\x00\x07", 2));
                          return expected;
                      }},
        ImageScenario{QStringLiteral("alarm-wrapped"),
                      QStringLiteral("alarm trends in every block but the third: the oldest after it"),
                      [](MemoryImage &image) {
                          return alarmTrends(image, {0, 1, 3, 4, 5, 6, 7, 8, 9}, {3, 4, 5, 6, 7, 8, 9, 0, 1});
                      }},
        ImageScenario{QStringLiteral("alarm-full"), QStringLiteral("alarm trends in all ten blocks"),
                      [](MemoryImage &image) {
                          return alarmTrends(image, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
                      }},
    };
}
