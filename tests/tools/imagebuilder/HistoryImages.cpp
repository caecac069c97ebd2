/*
 * Builds test images of calibration, bump-test and snapshot logs, and with each image the JSON
 * rows that a correct import of it should give. A scenario fills block or page specs from
 * FourGasHeader, encodes them, writes the bytes at fixed offsets of the MemoryImage and collects
 * the expected rows alongside, so bytes and rows must be changed together. Expected snapshot pages
 * go through writeSnapshot, which yields one row per page; scenarios with power events add a key
 * that ties the row to its power-on period. The list at the end gives the builders the names by
 * which they are looked up.
 */
#include <QJsonArray>

#include <functional>
#include <tuple>
#include <utility>

#include "imagebuilder/EventImages.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/ImageScenarios.h"

namespace {
// Calibration blocks start at 0x70000 and bump-test blocks at 0x90000; one of each is written, the
// bump test dated a day later (4 May 2024, 10:00). The expected entries value is 1 for both,
// although the blocks hold four and two entries, so it is not a count of the channel entries.
QJsonObject histories(MemoryImage &image)
{
    const VbDate calibrated = VbDate::fromParts(2024, 5, 3, 10, 0, 0);
    HistoryBlockSpec calibration;
    calibration.header = FourGasHeader(calibrated);
    // The fields are code, before, after, judge and sign. The low digit of the code is the
    // channel: 0x61 is channel 1, whose 209 and 250 at one decimal place read 20.9 and 25.0.
    calibration.entries = {{0x60, 50, 100, 1, 0}, {0x61, 209, 250, 1, 0}, {0x62, 0, 250, 1, 0}, {0x63, 0, 500, 1, 0}};
    image.write(0x70000, EncodeHistoryBlock(calibration));
    HistoryBlockSpec bump;
    bump.header = FourGasHeader(calibrated.addDays(1));
    // The two entries differ in judge (1, then 0) and in sign (0, then 1), so one block covers
    // both values of each.
    bump.entries = {{0x70, 50, 48, 1, 0}, {0x71, 180, 209, 0, 1}};
    image.write(0x90000, EncodeHistoryBlock(bump));
    return QJsonObject{{QStringLiteral("history"),
                        QJsonArray{QJsonObject{{QStringLiteral("Types"), 3},
                                               {QStringLiteral("Names"), QStringLiteral("Calibration Histories")},
                                               {QStringLiteral("Dates"), calibrated.toIso()},
                                               {QStringLiteral("entries"), 1}},
                                   QJsonObject{{QStringLiteral("Types"), 10},
                                               {QStringLiteral("Names"), QStringLiteral("Bump Test")},
                                               {QStringLiteral("Dates"), calibrated.addDays(1).toIso()},
                                               {QStringLiteral("entries"), 1}}}}};
}

// One snapshot page of the kind of the mode byte, its header as edit leaves it, and the row a correct
// program stores from it.
QJsonObject writeSnapshot(MemoryImage &image, int page, int mode, const VbDate &taken, const QByteArray &serial = "SN0001",
                          const std::function<void(LogHeaderSpec &)> &edit = {})
{
    SnapShotPageSpec spec;
    spec.header = FourGasHeader(taken, serial);
    spec.header.lunchBreak = quint8(mode);
    // edit runs after serial, date and mode are set and may change any header field, but the row
    // below is built from mode and taken alone. An edit that touched the date or the mode byte
    // would make page and row disagree. The test is needed because calling an empty std::function
    // throws.
    if (edit)
        edit(spec.header);
    // Six different counts, 10 to 60, let a reading on the wrong channel be told apart. They are
    // not part of the returned row.
    for (int k = 0; k < 6; ++k)
        spec.readings[size_t(k)] = SnapReadingSpec{quint16(10 * (k + 1)), 0};
    // Page 4 lands at 0x30400. The page number must stay within 0 to 223: page 224 would begin at
    // 0x3E000, the start of the interval ring.
    image.write(0x30000 + 0x100 * page, EncodeSnapShotPage(spec));
    // Modes 0 and 1 give type 11, modes 2 and 3 type 13, and 4 or more type 16.
    const int types = mode < 2 ? 11 : mode < 4 ? 13 : 16;
    QJsonObject row{{QStringLiteral("Types"), types}, {QStringLiteral("LunchBreak"), mode},
                    {QStringLiteral("Dates"), taken.toIso()}};
    // Only rows of type 13 have a Mode key; on the others it is absent, not empty.
    if (types == 13)
        row.insert(QStringLiteral("Mode"), mode == 2 ? QStringLiteral("PEAK") : QStringLiteral("BASE"));
    return row;
}

QJsonObject snapshots(MemoryImage &image)
{
    const VbDate taken = VbDate::fromParts(2024, 6, 10, 12, 0, 0);
    QJsonArray expected;
    int page = 0;
    // Pages 0 to 3, taken at 12:00 to 12:03, give the types 11, 13 (PEAK), 13 (BASE) and 16. Other
    // scenarios build on these four pages and put their own on page 4.
    for (int mode : {1, 2, 3, 4}) {
        expected << writeSnapshot(image, page, mode, taken.addSeconds(60 * page));
        ++page;
    }
    return QJsonObject{{QStringLiteral("snapshot"), expected}};
}

const QByteArray kDockedSerial = "QM7T-SIM-0001";

// The docked instrument's power events, switched on (true) or off, in time order.
QJsonArray writePowerEvents(MemoryImage &image, const QList<std::pair<VbDate, bool>> &events)
{
    QJsonArray power;
    // One counter serves as block index, as log number in the block and as the expected LogCnt, so
    // it starts at 0 and rises by one with each event.
    int counter = 0;
    for (const auto &[date, on] : events) {
        WriteEventBlock(image, EventArea::Power, counter, PowerEventBlock(quint16(counter), date, on));
        // The increment belongs here, after the block is written; moved before it, block and row
        // would carry different numbers.
        power << QJsonObject{{QStringLiteral("LogCnt"), counter++}, {QStringLiteral("Dates"), date.toIso()},
                             {QStringLiteral("Power_Type"), on}};
    }
    return power;
}

// A snapshot of the docked instrument; its "key" is the start of the browse row that must hold it.
QJsonObject writeSnapshotOf(MemoryImage &image, int page, int mode, const VbDate &taken, const VbDate &rowStart)
{
    QJsonObject row = writeSnapshot(image, page, mode, taken, kDockedSerial);
    // For a record inside a power-on period rowStart is the time of the power-on; for one in a gap
    // it is the record's own time.
    row.insert(QStringLiteral("key"), rowStart.toIso());
    return row;
}

// The simulator's own instrument, on when it was docked: switched on, 70 normal-operation snapshots
// and 140 leak checks, switched on again without a power-off, 5 snapshots and 2 leak checks more
// (217 of the area's 224 pages).
QJsonObject snapshotsOfTwoPeriods(MemoryImage &image)
{
    const VbDate firstOn = VbDate::fromParts(2024, 6, 10, 8, 0, 0);
    // The second power-on is at 13:00, well after the first period's last snapshot: 210 of them a
    // minute apart run from 08:01 to 11:30.
    const VbDate secondOn = firstOn.addSeconds(5 * 3600);
    const QJsonArray power = writePowerEvents(image, {{firstOn, true}, {secondOn, true}});
    QJsonArray expected;
    int page = 0;
    for (const auto &[on, normal, leaks] : {std::tuple{firstOn, 70, 140}, std::tuple{secondOn, 5, 2}}) {
        // The first normal records get mode 1, the rest alternate between 2 and 3 by the parity of
        // k. In the first period k = 70 gives 2 and 71 gives 3; in the second k = 5 gives 3 and 6
        // gives 2. The page number runs on across both periods, so the second one fills pages 210
        // to 216.
        for (int k = 0; k < normal + leaks; ++k)
            expected << writeSnapshotOf(image, page++, k < normal ? 1 : 2 + k % 2, on.addSeconds(60 * (k + 1)), on);
    }
    return QJsonObject{{QStringLiteral("snapshot"), expected}, {QStringLiteral("powerEvents"), power}};
}

// Every block of both history areas in use: 256 calibrations, a day apart, and 256 bump tests, each an
// hour after its day's calibration.
QJsonObject historiesFull(MemoryImage &image)
{
    const VbDate first = VbDate::fromParts(2023, 6, 1, 9, 0, 0);
    QJsonArray calibrations, bumps;
    // 256 blocks of 0x100 bytes take exactly 0x10000 bytes per area. The last pair, k = 255, goes
    // to 0x7FF00 and 0x9FF00 and is dated 11 February 2024.
    for (int k = 0; k < 256; ++k) {
        const VbDate calibrated = first.addDays(k);
        HistoryBlockSpec calibration;
        calibration.header = FourGasHeader(calibrated);
        calibration.entries = {{0x60, 50, 100, 1, 0}, {0x61, 209, 250, 1, 0}, {0x62, 0, 250, 1, 0}, {0x63, 0, 500, 1, 0}};
        image.write(0x70000 + 0x100 * k, EncodeHistoryBlock(calibration));
        calibrations << QJsonObject{{QStringLiteral("Types"), 3},
                                    {QStringLiteral("Names"), QStringLiteral("Calibration Histories")},
                                    {QStringLiteral("Dates"), calibrated.toIso()},
                                    {QStringLiteral("entries"), 1}};
        HistoryBlockSpec bump;
        bump.header = FourGasHeader(calibrated.addSeconds(3600));
        bump.entries = {{0x70, 50, 48, 1, 0}, {0x71, 180, 209, 0, 1}};
        image.write(0x90000 + 0x100 * k, EncodeHistoryBlock(bump));
        bumps << QJsonObject{{QStringLiteral("Types"), 10},
                             {QStringLiteral("Names"), QStringLiteral("Bump Test")},
                             {QStringLiteral("Dates"), calibrated.addSeconds(3600).toIso()},
                             {QStringLiteral("entries"), 1}};
    }
    // The rows are gathered in two arrays and joined here, which puts all calibrations before all
    // bump tests, though the blocks were written in pairs.
    for (const QJsonValue &b : std::as_const(bumps))
        calibrations << b;
    return QJsonObject{{QStringLiteral("history"), calibrations}};
}

// Every snapshot page in use: 75 normal-operation snapshots, then 149 leak checks (peak and base by
// turns), a minute apart.
QJsonObject snapshotsFull(MemoryImage &image)
{
    const VbDate first = VbDate::fromParts(2024, 9, 2, 7, 0, 0);
    QJsonArray expected;
    // Page 75 is odd, so the leak checks begin with mode 3 (base) and end with it on page 223: 75
    // base and 74 peak. The last page is taken at 10:43.
    for (int page = 0; page < 224; ++page)
        expected << writeSnapshot(image, page, page < 75 ? 1 : 2 + page % 2, first.addSeconds(60 * page));
    return QJsonObject{{QStringLiteral("snapshot"), expected}};
}

// One day of the docked instrument with gaps between its power-on periods: on 08:00 to 09:00; on
// again at about 10:00, that power-on lost, off 11:00; on 12:00 to 13:00; on 15:00 until it was
// docked. A snapshot and a leak check in each period and in each gap, and snapshots taken at the
// moment of a power-on. A record in a gap has a row of its own; one at a power-on is of the period
// that power-on opens.
QJsonObject snapshotsWithPowerGaps(MemoryImage &image)
{
    const auto at = [](int hour, int minute) { return VbDate::fromParts(2024, 6, 10, hour, minute, 0); };
    // The two power-offs in a row, 09:00 and 11:00, are how the lost power-on shows: no event
    // marks the start of the period that ended at 11:00.
    const QJsonArray power = writePowerEvents(
        image, {{at(8, 0), true}, {at(9, 0), false}, {at(11, 0), false}, {at(12, 0), true}, {at(13, 0), false},
                {at(15, 0), true}});
    // The records at 10:30 and 10:40 have their own times as rowStart, because the last event
    // before them is the power-off of 09:00. Those at exactly 12:00 and 15:00 have that power-on
    // as rowStart, the same as later records of the period.
    const struct {
        int mode;
        VbDate taken, rowStart;
    } records[] = {
        {1, at(8, 30), at(8, 0)},    {2, at(8, 40), at(8, 0)},    {1, at(10, 30), at(10, 30)}, {3, at(10, 40), at(10, 40)},
        {1, at(12, 0), at(12, 0)},   {1, at(12, 30), at(12, 0)},  {2, at(12, 40), at(12, 0)},  {1, at(13, 30), at(13, 30)},
        {3, at(13, 40), at(13, 40)}, {1, at(15, 0), at(15, 0)},   {1, at(15, 30), at(15, 0)},  {2, at(15, 40), at(15, 0)},
    };
    QJsonArray expected;
    int page = 0;
    for (const auto &r : records)
        expected << writeSnapshotOf(image, page++, r.mode, r.taken, r.rowStart);
    return QJsonObject{{QStringLiteral("snapshot"), expected}, {QStringLiteral("powerEvents"), power}};
}

// The snapshot pages, and a fifth page that spoil makes unreadable (its header refused): only the
// first four are expected.
QJsonObject snapshotsAndFifthPage(MemoryImage &image, const std::function<void(LogHeaderSpec &)> &spoil)
{
    // The expectation is complete before the fifth page is written, so that page adds no row.
    const QJsonObject expected = snapshots(image);
    SnapShotPageSpec page;
    page.header = FourGasHeader(VbDate::fromParts(2024, 6, 10, 13, 0, 0));
    page.header.lunchBreak = 1;
    // spoil comes last so that it can override any field set above, the mode byte included.
    spoil(page.header);
    // This is page 4, directly after the four good pages. Its date, 13:00, is later than theirs.
    image.write(0x30400, EncodeSnapShotPage(page));
    return expected;
}
}  // namespace

QList<ImageScenario> HistoryImageScenarios()
{
    // The names are also used by the combined scenarios, which look them up as strings; a renamed
    // entry must be renamed there too.
    return {ImageScenario{QStringLiteral("histories"),
                          QStringLiteral("a calibration history and a bump-test history of one instrument"), histories},
            ImageScenario{QStringLiteral("histories-refused-block"),
                          QStringLiteral("the histories, and a second calibration block whose header is refused (a "
                                         "serial number beginning with \"{\")"),
                          [](MemoryImage &image) {
                              const QJsonObject expected = histories(image);
                              HistoryBlockSpec refused;
                              refused.header = FourGasHeader(VbDate::fromParts(2024, 5, 5, 10, 0, 0), "{SN");
                              refused.entries = {{0x60, 50, 100, 1, 0}};
                              // The block directly after the good calibration at 0x70000. It is
                              // dated 5 May, so a row wrongly stored from it would stand out from
                              // those of 3 and 4 May.
                              image.write(0x70100, EncodeHistoryBlock(refused));
                              return expected;
                          }},
            ImageScenario{QStringLiteral("snapshots"),
                          QStringLiteral("normal-operation, leak-check (peak, base) and benzene-select snapshot pages"),
                          snapshots},
            ImageScenario{QStringLiteral("snapshots-refused-page"),
                          QStringLiteral("the snapshot pages, and a fifth page whose header is refused (an interval of "
                                         "15 seconds)"),
                          [](MemoryImage &image) {
                              return snapshotsAndFifthPage(image, [](LogHeaderSpec &header) { header.interval = 15; });
                          }},
            ImageScenario{QStringLiteral("histories-full"),
                          QStringLiteral("every block of the history areas in use: 256 calibrations and 256 bump tests"),
                          historiesFull},
            ImageScenario{QStringLiteral("snapshots-full"),
                          QStringLiteral("every snapshot page in use: 75 normal-operation snapshots and 149 leak checks"),
                          snapshotsFull},
            ImageScenario{QStringLiteral("snapshots-cut-page"),
                          QStringLiteral("the snapshot pages, and a fifth page of six channel blocks whose readings "
                                         "run past the page's end (bytes 239 to 256): stored with its last reading "
                                         "as no value"),
                          [](MemoryImage &image) {
                              QJsonObject expected = snapshots(image);
                              // toArray gives a separate array, so the lengthened one has to be
                              // inserted again below to take the place of the old value.
                              QJsonArray rows = expected.value(QStringLiteral("snapshot")).toArray();
                              rows << writeSnapshot(image, 4, 1, VbDate::fromParts(2024, 6, 10, 13, 0, 0), "SN0001",
                                                    [](LogHeaderSpec &header) {
                                                        // Six channel blocks make the header 60 + 6 * 28 + 9
                                                        // = 237 bytes. After two unread bytes the readings
                                                        // start at 239 and need 18 bytes, so the last one's
                                                        // count is at 254 and 255 and its status at 256, one
                                                        // past the page. With four channels they would end
                                                        // at 200.
                                                        header.channels << GasChannelBlock(4, "NH3", 0x20, 100)
                                                                        << GasChannelBlock(5, "TEMP", 0x01, 600);
                                                    });
                              expected.insert(QStringLiteral("snapshot"), rows);
                              return expected;
                          }},
            ImageScenario{QStringLiteral("snapshots-power-periods"),
                          QStringLiteral("power-ons and the snapshots and leak checks of two power-on periods, the "
                                         "second still open"),
                          snapshotsOfTwoPeriods},
            ImageScenario{QStringLiteral("snapshots-power-gaps"),
                          QStringLiteral("a day of power-on periods with gaps between them, a power-on lost, and the "
                                         "snapshots and leak checks taken in the periods, in the gaps and at power-ons"),
                          snapshotsWithPowerGaps}};
}
