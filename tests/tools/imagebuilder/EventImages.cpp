/*
 * Builds memory images holding an instrument's event logs, together with the rows a correct
 * program stores from them. The block functions turn values into padded blocks, and
 * WriteEventBlock puts a block at its slot in an area. The scenario builders write blocks and put
 * together the matching JSON rows, so a change to the bytes needs the same change in the JSON.
 * EventImageScenarios offers the builders by name; its last two entries add a bad alarm block to
 * the plain events and return the expectation unchanged.
 */
#include "imagebuilder/EventImages.h"

#include <QJsonArray>
#include <QJsonObject>

#include "imagebuilder/ImageScenarios.h"

QByteArray GasEventBlock(const LogHeaderSpec &header, const QList<GasEventBytes> &events, bool endMarker)
{
    // Works on a copy, since the caller's header may have upper limits switched on and this kind
    // of block has no place for them.
    LogHeaderSpec h = header;
    h.upperLimits = false;
    QByteArray b = EncodeLogHeader(h);
    b += QByteArray(2, '\0');
    for (const auto &[channel, status] : events) {
        b += char(channel);
        b += char(status);
    }
    if (endMarker)
        b += char(0xFF);
    // Cutting first keeps the fill count below from going negative. Events past the end of the
    // block are dropped without notice, and the end byte with them.
    b = b.left(EventArea::BlockSize);
    b.append(EventArea::BlockSize - b.size(), '\0');
    return b;
}

QByteArray PowerEventBlock(quint16 counter, const VbDate &date, bool on)
{
    QByteArray b = WordBytes(counter) + DateBytes(date);
    b += char(on ? 1 : 0);
    b.append(EventArea::BlockSize - b.size(), '\0');
    return b;
}

QByteArray SettingEventBlock(const VbDate &date, quint16 pno, const QByteArray &settingImage)
{
    // A setting image longer than 248 bytes is cut and a shorter one is filled up with 0xFF,
    // unlike the zero fill of the other two block kinds.
    QByteArray b = DateBytes(date) + WordBytes(pno) + settingImage.left(248);
    b.append(EventArea::BlockSize - b.size(), '\xFF');
    return b;
}

void WriteEventBlock(MemoryImage &image, qint32 area, int index, const QByteArray &block)
{
    // Slots are counted from 0, so index 2 starts two block sizes after the area's start. Slots
    // that are skipped keep what the image already held.
    image.write(area + index * EventArea::BlockSize, block);
}

namespace {
// The three channels sit at positions 0, 1 and 2, which events address as 0x70, 0x71 and 0x72. The
// expected gas names depend on these values: full scale 1000 for CH4 appears as 100.0%LEL, 250 for
// O2 as 25.0% and 500 for CO as 500ppm. Changing a channel here means changing those names in the
// builders.
LogHeaderSpec instrumentHeader(const QString &station, const VbDate &date)
{
    LogHeaderSpec h;
    h.userId = QStringLiteral("USER1");
    h.stationId = station;
    h.serial = "SN0042";
    h.channels = {GasChannelBlock(0, "CH4", 0x11, 1000), GasChannelBlock(1, "O2", 0x41, 250), GasChannelBlock(2, "CO", 0x20, 500)};
    h.date = date;
    return h;
}

// One expected row. The date is the block header's, because events carry no time of their own and
// those of one block share it.
QJsonObject gasEvent(int gasNo, const QString &gasName, int code, const VbDate &date)
{
    return QJsonObject{{QStringLiteral("GasNo"), gasNo}, {QStringLiteral("GasName"), gasName},
                       {QStringLiteral("Alarm_Type"), code}, {QStringLiteral("Dates"), date.toIso()}};
}

// Every event kind, from two instruments that differ only by station, with the rows a correct
// program stores from it.
QJsonObject buildEvents(MemoryImage &image)
{
    const VbDate t1 = VbDate::fromParts(2024, 5, 31, 14, 23, 59);
    const VbDate t2 = VbDate::fromParts(2024, 6, 1, 8, 0, 5);
    // Alarm events: CH4 WARNING and ALARM, the body, then a second instrument.
    WriteEventBlock(image, EventArea::AlarmEvents, 0,
                    GasEventBlock(instrumentHeader(QStringLiteral("ST-A"), t1), {{0x70, 1}, {0x70, 2}, {0x7F, 64}}));
    // Status 0 on channel 2 becomes the last expected alarm row, GasNo 2 with code -102; statuses
    // 1, 2 and 64 in the block before give -103, -104 and -108.
    WriteEventBlock(image, EventArea::AlarmEvents, 1,
                    GasEventBlock(instrumentHeader(QStringLiteral("ST-B"), t2), {{0x72, 0}}));
    // Trouble events: one per block; the second block's further bytes are no events.
    WriteEventBlock(image, EventArea::TroubleEvents, 0,
                    GasEventBlock(instrumentHeader(QStringLiteral("ST-A"), t1), {{0x7F, 16}}));
    // Slots 1 and 2 stay unwritten, so a reader that stops at the first gap misses this block. Its
    // first pair gives the row with GasNo 1 and code -150; the pair {0x70, 17} has no row.
    WriteEventBlock(image, EventArea::TroubleEvents, 3,
                    GasEventBlock(instrumentHeader(QStringLiteral("ST-A"), t2), {{0x71, 32}, {0x70, 17}}));
    // Power: on, off, and an erased block between them.
    WriteEventBlock(image, EventArea::Power, 0, PowerEventBlock(0, t1, true));
    // Slot 2 holds counter 1, so the expected LogCnt follows the counter in the block and not the
    // slot number.
    WriteEventBlock(image, EventArea::Power, 2, PowerEventBlock(1, t2, false));
    // Setting changes: one change of the first channel's COMB.
    QByteArray settings(248, '\0');
    settings[0] = 2;
    WriteEventBlock(image, EventArea::SettingEvents, 0, SettingEventBlock(t1, 300, settings));

    const QString ch4 = QStringLiteral("CH4(100.0%LEL)");
    // Rows stand in the order of the blocks and of the events within a block. SettingData is the
    // whole setting image in upper-case hex: 248 bytes give 496 digits, starting with 02.
    return QJsonObject{
        {QStringLiteral("alarmEvents"),
         QJsonArray{gasEvent(0, ch4, -103, t1), gasEvent(0, ch4, -104, t1), gasEvent(15, QStringLiteral("Body"), -108, t1),
                    gasEvent(2, QStringLiteral("CO(500ppm)"), -102, t2)}},
        {QStringLiteral("troubleEvents"),
         QJsonArray{gasEvent(15, QStringLiteral("Body"), -130, t1), gasEvent(1, QStringLiteral("O2(25.0%)"), -150, t2)}},
        {QStringLiteral("powerEvents"),
         QJsonArray{QJsonObject{{QStringLiteral("LogCnt"), 0}, {QStringLiteral("Dates"), t1.toIso()},
                                {QStringLiteral("Power_Type"), true}},
                    QJsonObject{{QStringLiteral("LogCnt"), 1}, {QStringLiteral("Dates"), t2.toIso()},
                                {QStringLiteral("Power_Type"), false}}}},
        {QStringLiteral("settingEvents"),
         QJsonArray{QJsonObject{{QStringLiteral("ChangeDate"), t1.toIso()}, {QStringLiteral("Pno"), QStringLiteral("300")},
                                {QStringLiteral("SettingData"), QString::fromLatin1(settings.toHex().toUpper())}}}}};
}

// Every block of the four event areas in use, as in an instrument's memory after long use, all of
// one instrument: 256 alarm blocks of 36 events each (four channels, nine states), 256 trouble
// events, 256 power events and 256 setting changes, each block an hour after the one before.
QJsonObject buildEventsFull(MemoryImage &image)
{
    const VbDate first = VbDate::fromParts(2024, 1, 1, 6, 0, 0);
    const QList<std::pair<quint8, QString>> channels{{0x70, QStringLiteral("CH4(100.0%LEL)")},
                                                     {0x71, QStringLiteral("O2(25.0%)")},
                                                     {0x72, QStringLiteral("CO(500ppm)")},
                                                     {0x7F, QStringLiteral("Body")}};
    QJsonArray alarms, troubles, power, settings;
    for (int k = 0; k < 256; ++k) {
        // With k = 255 the last block is dated 255 hours after the first, on 2024-01-11 at 21:00.
        const VbDate t = first.addSeconds(3600 * qint64(k));
        QList<GasEventBytes> events;
        for (const auto &[channel, name] : channels) {
            for (quint8 status = 0; status < 9; ++status) {
                events << GasEventBytes{channel, status};
                // The low four bits of the channel byte give GasNo, so 0x7F becomes 15. Codes run
                // in two stretches: statuses 0 to 5 give -102 to -107, and 6 to 8 give -193 to
                // -195.
                alarms << gasEvent(channel & 0x0F, name, status < 6 ? -102 - status : -193 - (status - 6), t);
            }
        }
        // The 36 events take 72 bytes, and they and the end byte must fit behind the header, or
        // GasEventBlock would cut them while their rows stay expected.
        WriteEventBlock(image, EventArea::AlarmEvents, k, GasEventBlock(instrumentHeader(QStringLiteral("ST-A"), t), events));
        WriteEventBlock(image, EventArea::TroubleEvents, k,
                        GasEventBlock(instrumentHeader(QStringLiteral("ST-A"), t), {{0x71, 32}}));
        troubles << gasEvent(1, QStringLiteral("O2(25.0%)"), -150, t);
        // Even counters are on and odd ones off; the expected row below repeats the same test.
        WriteEventBlock(image, EventArea::Power, k, PowerEventBlock(quint16(k), t, k % 2 == 0));
        power << QJsonObject{{QStringLiteral("LogCnt"), k}, {QStringLiteral("Dates"), t.toIso()},
                             {QStringLiteral("Power_Type"), k % 2 == 0}};
        QByteArray setting(248, '\0');
        // The first byte runs 1, 2, 3, 1 and so on, so it differs between neighbouring blocks.
        setting[0] = char(1 + k % 3);
        WriteEventBlock(image, EventArea::SettingEvents, k, SettingEventBlock(t, quint16(300 + k), setting));
        settings << QJsonObject{{QStringLiteral("ChangeDate"), t.toIso()}, {QStringLiteral("Pno"), QString::number(300 + k)},
                                {QStringLiteral("SettingData"), QString::fromLatin1(setting.toHex().toUpper())}};
    }
    return QJsonObject{{QStringLiteral("alarmEvents"), alarms},
                       {QStringLiteral("troubleEvents"), troubles},
                       {QStringLiteral("powerEvents"), power},
                       {QStringLiteral("settingEvents"), settings}};
}

// Alarm and trouble events of two instruments whose serial numbers differ only in letter case, their
// IDs ending in a tab and a no-break space (which stay) and blanks (which go). "heads": the
// identities of the log rows a correct program stores, by kind and serial number.
QJsonObject buildEventIdentities(MemoryImage &image)
{
    const VbDate t1 = VbDate::fromParts(2024, 6, 3, 9, 0, 0);
    const VbDate t2 = VbDate::fromParts(2024, 6, 3, 10, 0, 0);
    QJsonArray alarms, troubles, heads;
    // The number is the log kind as it appears in the heads, paired with the area its blocks go
    // to.
    for (const auto &[types, area] : {std::pair{5, EventArea::AlarmEvents}, std::pair{6, EventArea::TroubleEvents}}) {
        int index = 0;
        // A store that compared serial numbers without regard to case would merge these two
        // instruments and end up with fewer than the four expected heads.
        for (const QByteArray &serial : {QByteArray("7TCASE01"), QByteArray("7tcase01")}) {
            const VbDate t = index == 0 ? t1 : t2;
            // The blanks at both ends go and the no-break space stays, so the heads below expect
            // the station without its first and last character.
            LogHeaderSpec h = instrumentHeader(QStringLiteral(" ST-A\u00A0 "), t);
            h.userId = QStringLiteral("AB\t");
            h.serial = serial;
            if (types == 5) {
                WriteEventBlock(image, area, index, GasEventBlock(h, {{0x70, 1}}));
                alarms << gasEvent(0, QStringLiteral("CH4(100.0%LEL)"), -103, t);
            } else {
                WriteEventBlock(image, area, index, GasEventBlock(h, {{0x7F, 16}}));
                troubles << gasEvent(15, QStringLiteral("Body"), -130, t);
            }
            heads << QJsonObject{{QStringLiteral("Types"), types},
                                 {QStringLiteral("SerialNo"), QString::fromLatin1(serial)},
                                 {QStringLiteral("UserID"), QStringLiteral("AB\t")},
                                 {QStringLiteral("StationID"), QStringLiteral("ST-A\u00A0")}};
            // Counts slots within one area and also picks the date: the first serial number gets
            // t1 and the second t2 in both areas.
            ++index;
        }
    }
    return QJsonObject{{QStringLiteral("alarmEvents"), alarms},
                       {QStringLiteral("troubleEvents"), troubles},
                       {QStringLiteral("heads"), heads}};
}
}  // namespace

// The builders fill the image they are handed and return the expectation.
QList<ImageScenario> EventImageScenarios()
{
    return {ImageScenario{QStringLiteral("events"),
                          QStringLiteral("alarm, trouble, power and setting events of two instruments"), buildEvents},
            ImageScenario{QStringLiteral("events-full"),
                          QStringLiteral("every block of the event areas in use by one instrument: 9,216 alarm events, "
                                         "256 trouble, power and setting-change events"),
                          buildEventsFull},
            ImageScenario{QStringLiteral("events-identities"),
                          QStringLiteral("alarm and trouble events of two instruments whose serial numbers differ in "
                                         "letter case, their IDs ending in a tab, a no-break space and blanks"),
                          buildEventIdentities},
            ImageScenario{QStringLiteral("events-refused-block"),
                          QStringLiteral("the events, and a third alarm-event block whose header is refused (a blank serial "
                                         "number)"),
                          [](MemoryImage &image) {
                              // The plain events fill alarm slots 0 and 1, so the extra block goes
                              // into slot 2 and overwrites nothing.
                              const QJsonObject expected = buildEvents(image);
                              LogHeaderSpec h = instrumentHeader(QStringLiteral("ST-C"), VbDate::fromParts(2024, 6, 2, 9, 0, 0));
                              // Twenty bytes of 0xFF stand for the blank serial number. The event
                              // in this block is good in itself, yet it adds no expected row.
                              h.serial = QByteArray(20, '\xFF');
                              WriteEventBlock(image, EventArea::AlarmEvents, 2, GasEventBlock(h, {{0x70, 2}}));
                              return expected;
                          }},
            ImageScenario{QStringLiteral("events-no-channel"),
                          QStringLiteral("the events, and a third alarm-event block whose second event names channel 10, "
                                         "which no instrument has"),
                          [](MemoryImage &image) {
                              const QJsonObject expected = buildEvents(image);
                              const LogHeaderSpec h = instrumentHeader(QStringLiteral("ST-C"), VbDate::fromParts(2024, 6, 2, 9, 0, 0));
                              // The low four bits of 0x7A are 10, while the header describes
                              // channels 0 to 2. The first event is good, but the expectation has
                              // a row for neither, so storing the block in part fails the
                              // comparison.
                              WriteEventBlock(image, EventArea::AlarmEvents, 2, GasEventBlock(h, {{0x70, 2}, {0x7A, 2}}));
                              return expected;
                          }}};
}
