#include "browser/HistorySheet.h"

#include "browser/PreviewSupport.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kBlockRows = kHistoryChannels + 1;
constexpr int kTotalRow = kHistoryShownRecords * kBlockRows + 1;
}  // namespace

void WriteHistorySheet(QmGrid *grid, const QList<QStringList> &channelRows, qint64 count)
{
    if (count > kHistoryShownRecords)
        grid->setRows(kTotalRow + 1);
    else if (count > 0)
        grid->setRows(int(count) * kBlockRows + 1);
    for (int i = 0; i < channelRows.size(); ++i)
        FillGridRow(grid, (i / kHistoryChannels) * kBlockRows + i % kHistoryChannels + 1, 0, false, channelRows.at(i));
    if (count > kHistoryShownRecords)
        FillGridRow(grid, kTotalRow, 0, false, {"...", "Total", FormatFixed(double(count), 0), "Datas"});

    AlignAllColumns(grid, QmGrid::AlignCenterCenter);
    grid->setColAlignment(0, QmGrid::AlignLeftCenter);
    grid->setColAlignment(1, QmGrid::AlignLeftCenter);
    AlignCells(grid, 0, 0, 0, grid->cols() - 1, QmGrid::AlignCenterCenter);
    MarkMergeRows(grid, 0, grid->rows() - 1, false);
    // Where the columns are wider than the pane, the rows of the widest texts (a long gas name, a
    // date) take two lines, even where the rows then scroll: the judgement stays in view.
    QList<int> rows;
    for (int r = 0; r < grid->rows(); ++r)
        rows << r;
    grid->setTwoLineRows(rows);
}
