/*
 * Fills the summary sheet of an interval trend or bar-hole log from its record. Rows 0 to 7 are
 * the log's head, row 8 the channel titles, 9 to 13 the statistics, and the alarm points start at
 * row 14. Both kinds share this layout: a bar-hole log hides rows instead of moving the others up,
 * so the row constants hold for both.
 */
#include "viewer/IntervalSummary.h"

#include <QStringList>

#include <functional>

#include "core/GeneralDate.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmGrid.h"
#include "viewer/SummarySheet.h"

using namespace SummarySheet;

namespace {
constexpr int TitleRow = 8;
constexpr int AvgRow = 9;
constexpr int MaxDateRow = 11;
constexpr int MinDateRow = 13;
constexpr int WarningRow = 14;
constexpr int StelRow = 17;

// Joins the first and last dates with the text of resource 5676. A nonzero LunchBreak puts
// resource 5674 between the first date and that text, with a space on either side.
QString samplingPeriod(const LogHeaderValues &h)
{
    QString text = FormatStoredDate(h.Dates);
    if (h.LunchBreak != 0)
        text += u' ' + GetResText(5674) + u' ';
    text += GetResText(5676);
    return text + FormatStoredDate(h.Last);
}

// The statistics rows; a channel without a maximum shows placeholders, "*****" in the temperature
// column.
void writeStatistics(QmGrid *grid, const clsInterval &record)
{
    InUse inUse{};
    // A Max of exactly -101 marks a channel without a maximum. All five statistics rows go by this
    // one test, so such a channel shows no average or minimum either.
    for (int c = 0; c < Channels; ++c)
        inUse[size_t(c)] = record.channel(c).Max != -101.0f;
    const auto row = [&](int r, int label, const std::function<QString(const LogChannel &, int)> &cell) {
        QStringList cells{GetResText(label)};
        for (int c = 0; c < Channels; ++c) {
            if (!inUse[size_t(c)])
                cells << (c == Channels - 1 ? QStringLiteral("*****") : QStringLiteral("-----"));
            else
                cells << cell(record.channel(c), c);
        }
        FillGridRow(grid, r, 0, false, cells);
    };
    // Makes the cell function for one statistic from its member and its bit: 16 average, 32
    // maximum, 64 minimum. Both are captured by value because they are gone once this lambda
    // returns, before row calls the result.
    const auto value = [&](float LogChannel::*member, int bit) {
        return [&record, member, bit](const LogChannel &ch, int c) {
            return ChannelValueCell(record, c, ch.*member, bit, true);
        };
    };
    row(AvgRow, 5613, value(&LogChannel::Avr, 16));
    row(AvgRow + 1, 5614, value(&LogChannel::Max, 32));
    row(MaxDateRow, 5663, [](const LogChannel &ch, int) { return MaxDateText(ch.Max, ch.MaxDate); });
    row(AvgRow + 3, 5615, value(&LogChannel::Min, 64));
    row(MinDateRow, 5664, [](const LogChannel &ch, int) { return MinDateText(ch.Min, ch.MinDate); });
}
}  // namespace

void ShowIntervalTrendSummary(QmGrid *grid, const clsInterval &record, bool barHole)
{
    Reset(grid, 19, 7);
    // Sets every row either way, so rows hidden for an earlier bar-hole log come back. A bar-hole
    // log hides row 9, the average, and rows 14 to 17; row 18 stays visible.
    for (int r = 0; r < grid->rows(); ++r)
        grid->setRowHidden(r, barHole && (r == AvgRow || (r >= WarningRow && r <= StelRow)));
    const LogHeaderValues &h = record.header();
    WriteHeadRow(grid, 0, GetResText(5604), GetResText(5605));
    WriteHeadRow(grid, 1, GetResText(5606), h.Names);
    WriteHeadRow(grid, 2, GetResText(5607), samplingPeriod(h));
    WriteHeadRow(grid, 3, GetResText(5608), h.SerialNo);
    WriteHeadRow(grid, 4, GetResText(5609), h.StationID);
    WriteHeadRow(grid, 5, GetResText(5610), h.UserID);
    // Other logs show data and event records added together: 100 and 3 give 103.
    if (barHole)
        WriteHeadRow(grid, 6, QStringLiteral("-----"), QStringLiteral("-----"));
    else
        WriteHeadRow(grid, 6, GetResText(5611), FormatFixed(record.DataCount() + record.EventCount(), 0));
    WriteHeadRow(grid, 7, GetResText(5612), IntervalText(h.Interval));
    WriteChannelTitles(grid, TitleRow, record);
    writeStatistics(grid, record);
    // The alarm rows are written for a bar-hole log too, though most of them are hidden.
    WriteAlarmPointRows(grid, WarningRow, record, EnabledChannels(record));
    FinishTrendSheet(grid, TitleRow);
    Align(grid, MaxDateRow, MaxDateRow, 0, QmGrid::AlignLeftCenter);
    Align(grid, MinDateRow, MinDateRow, 0, QmGrid::AlignLeftCenter);
}
