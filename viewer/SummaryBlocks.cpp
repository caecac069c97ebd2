#include "viewer/SummaryBlocks.h"

#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "logs/LogRecord.h"
#include "platform/QmGrid.h"
#include "viewer/SummarySheet.h"

using namespace SummarySheet;

namespace {
enum : int { PowerOnStart = 4, PowerOnEnd = 5 };

void headAlignment(QmGrid *grid, int lastLeftRow)
{
    Align(grid, 0, 0, 0, QmGrid::AlignCenterCenter);
    Align(grid, 1, lastLeftRow, 0, QmGrid::AlignLeftCenter);
}

void writeBlock(QmGrid *grid, const HeadRows &rows)
{
    Reset(grid, int(rows.size()) + 1, 2);
    WriteHeadRow(grid, 0, GetResText(5604), GetResText(5605));
    for (int r = 0; r < rows.size(); ++r)
        WriteHeadRow(grid, r + 1, rows[r].first, rows[r].second);
}
}  // namespace

HeadRows IdentityRows(const LogRecord &record)
{
    // a last download not stored is none
    const VbDate last = record.GasBaseInfo(BaseInfo::Dates).toDate();
    return {{GetResText(5608), record.GasBaseInfo(BaseInfo::SerialNo).toString()},
            {GetResText(5609), record.GasBaseInfo(BaseInfo::StationID).toString()},
            {GetResText(5610), record.GasBaseInfo(BaseInfo::UserID).toString()},
            {GetResText(5668), last.isEmptyDate() ? QString() : FormatGeneralDate(last)}};
}

HeadRows SnapshotRows(const LogRecord &record)
{
    return {{GetResText(5607), FormatGeneralDate(record.GasBaseInfo(PowerOnStart).toDate()) + QStringLiteral(" - ")
                                   + FormatGeneralDate(record.GasBaseInfo(PowerOnEnd).toDate())},
            {GetResText(5608), record.GasBaseInfo(BaseInfo::SerialNo).toString()}};
}

void ShowIdentityBlock(QmGrid *grid, const LogRecord &record)
{
    writeBlock(grid, IdentityRows(record));
    headAlignment(grid, 3);
}

void ShowSnapshotBlock(QmGrid *grid, const LogRecord &record)
{
    writeBlock(grid, SnapshotRows(record));
    headAlignment(grid, 2);
}

void ShowNoSummary(QmGrid *grid)
{
    grid->clear();
    grid->setCols(1);
    grid->setRows(1);
    grid->hide();
}
