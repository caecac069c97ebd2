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
}  // namespace

void ShowIdentityBlock(QmGrid *grid, const LogRecord &record)
{
    Reset(grid, 5, 2);
    WriteHeadRow(grid, 0, GetResText(5604), GetResText(5605));
    WriteHeadRow(grid, 1, GetResText(5608), record.GasBaseInfo(BaseInfo::SerialNo).toString());
    WriteHeadRow(grid, 2, GetResText(5609), record.GasBaseInfo(BaseInfo::StationID).toString());
    WriteHeadRow(grid, 3, GetResText(5610), record.GasBaseInfo(BaseInfo::UserID).toString());
    WriteHeadRow(grid, 4, GetResText(5668), FormatGeneralDate(record.GasBaseInfo(BaseInfo::Dates).toDate()));
    headAlignment(grid, 3);
}

void ShowSnapshotBlock(QmGrid *grid, const LogRecord &record)
{
    Reset(grid, 3, 2);
    WriteHeadRow(grid, 0, GetResText(5604), GetResText(5605));
    WriteHeadRow(grid, 1, GetResText(5607),
                 FormatGeneralDate(record.GasBaseInfo(PowerOnStart).toDate()) + QStringLiteral(" - ")
                     + FormatGeneralDate(record.GasBaseInfo(PowerOnEnd).toDate()));
    WriteHeadRow(grid, 2, GetResText(5608), record.GasBaseInfo(BaseInfo::SerialNo).toString());
    headAlignment(grid, 2);
}

void ShowNoSummary(QmGrid *grid)
{
    grid->clear();
    grid->setCols(1);
    grid->setRows(1);
    grid->hide();
}
