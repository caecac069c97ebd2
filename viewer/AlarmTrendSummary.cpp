/*
 * Fills the grid from top to bottom with one alarm trend's head rows, channel titles and alarm
 * points of the enabled channels, then finishes the sheet around the title row.
 */
#include "viewer/AlarmTrendSummary.h"

#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/trend/clsAlarm.h"
#include "platform/QmGrid.h"
#include "viewer/SummarySheet.h"

using namespace SummarySheet;

void ShowAlarmTrendSummary(QmGrid *grid, const clsAlarm &record)
{
    // Head rows 0 to 7 lie above the titles, so the alarm points start at row 9; a head row added
    // below has to move this number too, or the titles land on it.
    constexpr int TitleRow = 8;
    Reset(grid, 14, 7);
    // A bar-hole sheet before may have hidden rows of this size.
    for (int r = 0; r < grid->rows(); ++r)
        grid->setRowHidden(r, false);
    const LogHeaderValues &h = record.header();
    WriteHeadRow(grid, 0, GetResText(5604), GetResText(5605));
    WriteHeadRow(grid, 1, GetResText(5606), h.Names);
    WriteHeadRow(grid, 2, GetResText(5616), FormatStoredDate(h.Dates));
    WriteHeadRow(grid, 3, GetResText(5608), h.SerialNo);
    WriteHeadRow(grid, 4, GetResText(5609), h.StationID);
    WriteHeadRow(grid, 5, GetResText(5610), h.UserID);
    WriteHeadRow(grid, 6, GetResText(5611), FormatFixed(record.DataCount(), 0));
    WriteHeadRow(grid, 7, GetResText(5612), IntervalText(h.Interval));
    WriteChannelTitles(grid, TitleRow, record);
    WriteAlarmPointRows(grid, TitleRow + 1, record, EnabledChannels(record));
    FinishTrendSheet(grid, TitleRow);
}
