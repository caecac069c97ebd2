/*
 * Builds the calibration and bump-test tables from the history record of the selection, without a
 * database query here. Both entry points lead to fillHistory, which gathers all rows as text,
 * starts the grid, puts the rows in and then colours and aligns them. That order matters, as the
 * formatting goes by the rows the grid holds by then. Neither table reports an error.
 */
#include "viewer/HistoryTables.h"

#include <vector>

#include "browser/BrowseDatasType.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "logs/history/clsHistory.h"
#include "platform/QmGrid.h"
#include "viewer/DataTableContext.h"
#include "viewer/DataTableGrid.h"
#include "viewer/EventCodeColor.h"

namespace {
constexpr int kChannels = 5;
// Columns 0 to 2 hold the entry number, the date and the row label, so the channels take columns 3
// to 7.
constexpr int kFirstChannelCol = 3;

enum class HistoryKind { Calibration, Bump };

// lowMask picks the bit of LoFlag that belongs to this reading: 1 for Before, 2 for After. With
// LoFlag 2, Before is passed on as not low (2 & 1 is 0) and After as low.
QString valueText(const HistoryEntry &e, float value, int lowMask)
{
    ChannelRange range;
    range.decimals = e.Points;
    range.fullScale = e.FullScale;
    range.lowDecimals = e.Point_l;
    range.lowFullScale = e.FullScale_l;
    range.unit = e.unit;
    range.lowUnit = e.unit_l;
    return ReadingText(value, range, (e.LoFlag & lowMask) != 0);
}

// Any value other than 1 and 2, 0 included, shows as dashes.
QString judgeText(qint16 judge)
{
    return judge == 2 ? QStringLiteral("PASS") : judge == 1 ? QStringLiteral("FAIL") : QStringLiteral("-----");
}

// One history table: a block of rows per entry, its first row the shaded name row. The calibration
// table carries two hidden columns, the second holding the entry's row number in the database.
bool fillHistory(const DataTableContext &ctx, HistoryKind kind)
{
    const clsHistory &rec = ctx.selection.History();
    const bool bump = kind == HistoryKind::Bump;
    const GeneralDateFormat dates;
    QStringList header{GetResText(5620), GetResText(5621), QString()};
    for (int c = 1; c <= kChannels; ++c)
        header << QStringLiteral("Ch") + QString::number(c);
    if (!bump)
        header << QString() << QString();

    const QStringList labels = bump ? QStringList{GetResText(5631), GetResText(5682), GetResText(5681), GetResText(5683)}
                                    : QStringList{GetResText(5631), GetResText(5633), GetResText(5634)};
    // The number of labels is also the height of an entry's block, 4 for bump and 3 for
    // calibration. It must match the rows pushed per entry below, or the shading drifts off the
    // name rows.
    const int block = int(labels.size());
    std::vector<QStringList> rows;
    rows.reserve(size_t(rec.DataCount()) * size_t(block));
    for (int i = 0; i < rec.DataCount(); ++i) {
        QStringList names{QString::number(i + 1), rec.Dates(i).isEmptyDate() ? QString() : dates.general(rec.Dates(i)), labels.at(0)};
        QStringList before{QString(), QString(), labels.at(1)};
        QStringList after{QString(), QString(), labels.at(2)};
        QStringList judges{QString(), QString(), bump ? labels.at(3) : QString()};
        for (int c = 0; c < kChannels; ++c) {
            const HistoryEntry &e = rec.entry(c, i);
            names << e.gasName;
            before << valueText(e, e.Before, 1);
            after << valueText(e, e.After, 2);
            if (bump)
                judges << judgeText(e.Judge);
        }
        // These cells land in columns 8 and 9, right after the five channels. Each row of the
        // block carries the number, so it can be read from whichever row is picked.
        if (!bump) {
            const QString seqNo = QString::number(rec.RealSeqNo(i));
            for (QStringList *row : {&names, &before, &after})
                *row << QString() << seqNo;
        }
        rows.push_back(std::move(names));
        rows.push_back(std::move(before));
        rows.push_back(std::move(after));
        if (bump)
            rows.push_back(std::move(judges));
    }

    QmGrid &grid = ctx.table;
    if (bump)
        DataTable::Start(grid, header);
    else
        DataTable::Start(grid, header, {8, 9});
    DataTable::PutRows(grid, std::move(rows));
    // Row 0 is the header, so the name rows are 1, 4, 7 for calibration and 1, 5, 9 for bump.
    // Column 0 is left unshaded.
    for (int r = 1; r < grid.rows(); r += block)
        DataTable::SetBackColor(grid, r, 1, grid.cols() - 1, VbRgb(240, 240, 240));
    DataTable::Align(grid, QmGrid::AlignCenterCenter, {{1, QmGrid::AlignLeftCenter}, {2, QmGrid::AlignLeftCenter}});
    // Runs after the general alignment, which would otherwise centre these cells again. Dashes
    // stay centred.
    if (bump) {
        for (int r = 1; r < grid.rows(); ++r)
            for (int c = kFirstChannelCol; c < grid.cols(); ++c) {
                const QString text = grid.textMatrix(r, c);
                if (text == QLatin1String("PASS") || text == QLatin1String("FAIL"))
                    grid.setCellAlignment(r, c, QmGrid::AlignLeftCenter);
            }
    }
    return true;
}
}  // namespace

bool FillCalibrationTable(const DataTableContext &ctx, QString *)
{
    return fillHistory(ctx, HistoryKind::Calibration);
}

bool FillBumpTable(const DataTableContext &ctx, QString *)
{
    return fillHistory(ctx, HistoryKind::Bump);
}
