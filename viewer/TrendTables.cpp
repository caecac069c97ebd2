/*
 * Builds the interval and alarm trend tables. Each channel's text format and factor are read once,
 * then all rows are composed in memory and handed to the grid together. The interval table walks
 * readings and events in one pass, setting aside row times and cell colours, because these can be
 * applied only when the rows are in the grid. The small functions on factor and low range decide
 * how a reading is shown.
 */
#include "viewer/TrendTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "browser/BrowseDatasType.h"
#include "core/GasTitle.h"
#include "core/Globals.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmGrid.h"
#include "viewer/DataTableContext.h"
#include "viewer/DataTableGrid.h"
#include "viewer/EventCodeColor.h"

namespace {
constexpr int kChannels = 6;
// Channels 0 to 4 are gases. Channel 5, the temperature, has no say in whether an event row is
// hidden.
constexpr int kLastGasChannel = 4;
constexpr int kAlarmRow = 361;          // sample 360, the alarm moment
constexpr int kLeftAlignRowLimit = 5400;

// How a trend channel's readings are shown.
struct TrendChannel {
    ReadingTexts texts;
    // -101 means the channel has no factor; DividesByFactor tests for this very value.
    float factor = -101;
    bool divides = false;  // readings are divided by the factor unless held in the low range
};

// Done once per table, so the loops over the samples need not look up the gas list for every cell.
std::array<TrendChannel, kChannels> trendChannels(const LogRecord &record)
{
    std::array<TrendChannel, kChannels> channels;
    for (int c = 0; c < kChannels; ++c) {
        TrendChannel &ch = channels[size_t(c)];
        ch.texts = ReadingTexts(SampleRangeOf(record, c));
        ch.factor = float(record.GasListInfo(c, ListInfo::Factor).toDouble());
        ch.divides = DividesByFactor(record, c);
    }
    return channels;
}

QString cellText(TrendChannel &ch, int channel, float value, qint16 loFlag)
{
    const bool low = InLowRange(loFlag, channel);
    return ch.texts.text(ShownReading(value, ch.factor, ch.divides, low), low);
}

// Number and time take columns 0 and 1, so channel c stands in column c + 2.
QStringList trendHeader(const LogRecord &record)
{
    QStringList header{GetResText(5620), GetResText(5621)};
    for (int c = 0; c < kChannels; ++c)
        header << GasTitleOf(record, c, true);
    return header;
}

// A row's number and time, with room for its channels: the grid takes the list over as it stands.
QStringList rowStart(qsizetype number, const QString &time)
{
    QStringList row;
    row.reserve(kChannels + 2);
    row << QString::number(number) << time;
    return row;
}

bool isUnitSwitch(qint32 code)
{
    return code == -173 || code == -174 || code == -175;
}

// The walk over the interval record stops at entries dated after this.
VbDate walkEnd()
{
    return VbDate::fromParts(2099, 1, 1);
}
}  // namespace

// The units are compared as exact text: "ppm" in both means no division whatever the factor, while
// "ppm" and "PPM" count as different.
bool DividesByFactor(const LogRecord &record, int channel)
{
    const float factor = float(record.GasListInfo(channel, ListInfo::Factor).toDouble());
    // A factor of 0 would turn every reading into infinity: such a channel is shown unscaled.
    return factor != -101.0f && factor != 0.0f &&
           record.GasListInfo(channel, ListInfo::Unit).toString() !=
               record.GasListInfo(channel, ListInfo::Unit_l).toString();
}

// One bit per channel: a flag of 16 puts channel 4 alone in its low range.
bool InLowRange(qint16 loFlag, int channel)
{
    return (loFlag & (1 << channel)) != 0;
}

ChannelRange SampleRangeOf(const LogRecord &record, int channel)
{
    return ChannelRangeOf(record, channel, channel <= kLastGasChannel);
}

// With a factor of 10000 a reading of 25000 shows as 2.5, but stays 25000 when its low-range bit
// is set. Pass divides from DividesByFactor, which rules out a factor of 0.
float ShownReading(float value, float factor, bool divides, bool lowRange)
{
    const bool marker =
        value == float(ValueCode::NoData) || value == float(ValueCode::OutOfRange) || value == float(ValueCode::NoValue);
    return divides && !lowRange && !marker ? value / factor : value;
}

bool FillIntervalTable(const DataTableContext &ctx, QString *)
{
    clsInterval &rec = ctx.selection.Interval();
    auto channels = trendChannels(rec);
    const GeneralDateFormat dates;
    const VbDate end = walkEnd();
    const bool hideUnitSwitches = !gShowDebugControls;

    std::vector<QStringList> rows;
    // Grows in step with rows: entry r belongs to grid row r + 1, as row 0 is the heading.
    std::vector<VbDate> times;  // each row's time, kept as a date for the trend search
    // Readings plus events is the most rows there can be. A negative sum is raised to 0, since as
    // size_t it would become a huge request.
    rows.reserve(size_t(std::max(0, rec.DataCount() + rec.EventCount())));
    times.reserve(rows.capacity());
    // Holds grid coordinates, applied after the rows are placed.
    std::vector<DataTable::ColouredCell> coloured;
    qint32 hidden = 0;
    bool pastEnd = false;
    rec.setGetOrder(0);
    // A positive n is reading n - 1, a negative one event -n - 1, and 0 ends the walk: 5 gives
    // reading 4, -3 gives event 2.
    for (qint32 n = rec.getOrder(); n != 0; n = rec.getOrder()) {
        if (n > 0) {
            // Skipped before the date check, so in this mode only an event can stop the walk at
            // its end date.
            if (ctx.eventOnly)
                continue;
            const qint32 i = n - 1;
            const VbDate time = rec.DateTimes(i);
            if (time > end) {
                pastEnd = true;
                break;
            }
            // Numbers count the rows shown, not the record's entries, so they run without gaps
            // when entries are left out.
            QStringList row = rowStart(qsizetype(rows.size()) + 1, dates.general(time));
            const qint16 lo = rec.LoFlag(i);
            for (int c = 0; c < kChannels; ++c)
                row << cellText(channels[size_t(c)], c, rec.Reading(c, i), lo);
            rows.push_back(std::move(row));
            times.push_back(time);
            continue;
        }
        const qint32 k = -n - 1;
        const VbDate time = rec.EventDateTimes(k);
        if (time > end) {
            pastEnd = true;
            break;
        }
        std::array<qint32, kChannels> codes{};
        std::array<bool, kChannels> stored{};
        bool unitSwitch = false, realEvent = false;
        for (int c = 0; c < kChannels; ++c) {
            const LogValue code = rec.GasEvent(c, k);
            stored[size_t(c)] = !code.isNull();
            codes[size_t(c)] = qint32(code.toDouble());
            // The temperature code is kept for its cell but not judged below.
            if (c > kLastGasChannel)
                continue;
            // A lone -173 hides the row. With a real event code on another gas channel the row
            // stays, and the -173 cell shows dashes.
            if (hideUnitSwitches && isUnitSwitch(codes[size_t(c)]))
                unitSwitch = true;
            else if (codes[size_t(c)] < ValueCode::NoValue)
                realEvent = true;
        }
        // An event that only switches the infrared unit is of no interest outside debug mode.
        if (unitSwitch && !realEvent) {
            // Counted so that the summary's data count can leave these events out.
            ++hidden;
            continue;
        }
        // Must be taken before the row is added, while the size is still that of the rows above
        // it.
        const int gridRow = int(rows.size()) + 1;
        QStringList row = rowStart(gridRow, rec.EventTimeStored(k) ? dates.general(time) : QString());
        for (int c = 0; c < kChannels; ++c) {
            const qint32 code = codes[size_t(c)];
            if (!stored[size_t(c)]) {
                row << QString();
                continue;
            }
            if (hideUnitSwitches && isUnitSwitch(code)) {
                row << QStringLiteral("-----");
                continue;
            }
            // Codes below NoValue are events; a colour of 0 means the cell gets none.
            if (code < ValueCode::NoValue) {
                // A fresh table has no cell colours yet.
                if (const qint32 colour = EventCodeColor(code, 0))
                    coloured.push_back({gridRow, c + 2, colour});
            }
            // This code's text comes from the event's own ComEvent entry, not from the number.
            if (code == -182)
                row << QStringLiteral("S ID Change:") + rec.ComEvent(k).toString().trimmed();
            else
                row << ReadingToText(float(code), channels[size_t(c)].texts.range().decimals);
        }
        rows.push_back(std::move(row));
        times.push_back(time);
    }

    // Only when the walk was cut off does the summary's period get the cut-off date as its end.
    if (pastEnd && !rec.GasBaseInfo(BaseInfo::Last).toDate().isEmptyDate())
        FillGridRow(&ctx.summary, 2, 0, true,
                    {GetResText(5607),
                     FormatStoredDate(rec.GasBaseInfo(BaseInfo::Dates).toDate()) + GetResText(5676) + dates.general(end)});
    // Counts the record, not the table: 1000 readings and 20 events with 3 hidden give 1017, even
    // when only events are listed. The sum is made in 64 bits so that it cannot overflow.
    FillGridRow(&ctx.summary, 6, 0, true,
                {GetResText(5611), FormatFixed(double(qint64(rec.DataCount()) + rec.EventCount() - hidden), 0)});

    QmGrid &grid = ctx.table;
    DataTable::Start(grid, trendHeader(rec));
    DataTable::PutRows(grid, std::move(rows));
    // Runs over times because rows was moved into the grid. The trend search reads these dates
    // back when a cell is pressed.
    for (size_t r = 0; r < times.size(); ++r)
        grid.setRowData(int(r) + 1, QVariant::fromValue(times[r]));
    DataTable::Align(grid, QmGrid::AlignCenterCenter, {{1, QmGrid::AlignLeftCenter}});
    // Event cells stand out left-aligned, except in long tables that are not condensed.
    DataTable::SetBackColors(grid, coloured, grid.rows() <= kLeftAlignRowLimit || gCondensedView);
    return true;
}

// Scrolling to row 1 first makes bottomRow() tell how many rows fit. With 20 visible the new top
// is 361 - 10 + 1 = 352, which puts row 361 tenth of the rows 352 to 371.
void CentreAlarmRow(QmGrid &grid)
{
    grid.setTopRow(1);
    grid.setTopRow(int(std::nearbyint(kAlarmRow - grid.bottomRow() / 2.0 + 1)));
}

// Sample d always lands in row d + 1, with no events between, which is what lets the alarm moment
// have a fixed row.
bool FillAlarmTable(const DataTableContext &ctx, QString *)
{
    const clsAlarm &rec = ctx.selection.Alarm();
    auto channels = trendChannels(rec);
    const GeneralDateFormat dates;
    std::vector<QStringList> rows;
    rows.reserve(size_t(rec.DataCount()));
    for (int d = 0; d < rec.DataCount(); ++d) {
        QStringList row = rowStart(d + 1, dates.general(rec.DateTimes(d)));
        const qint16 lo = rec.LoFlag(d);
        for (int c = 0; c < kChannels; ++c)
            row << cellText(channels[size_t(c)], c, rec.Value(c, d), lo);
        rows.push_back(std::move(row));
    }

    QmGrid &grid = ctx.table;
    DataTable::Start(grid, trendHeader(rec));
    DataTable::PutRows(grid, std::move(rows));
    // A shorter log has no such row to colour.
    if (grid.rows() > kAlarmRow)
        DataTable::SetBackColor(grid, kAlarmRow, 1, grid.cols() - 1, VbRgb(255, 0, 0));
    // Needs the rows in place, as it scrolls by row number.
    CentreAlarmRow(grid);
    DataTable::Align(grid, QmGrid::AlignCenterCenter, {{1, QmGrid::AlignLeftCenter}});
    return true;
}
