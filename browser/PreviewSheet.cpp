/*
 * Builds the parts that the summary sheets have in common on the grid: it opens the log's header
 * row, sizes the sheet, writes the identity rows, fills channel ranges and shades the result.
 * StartSummarySheet has to run first because it sets the size, and FinishSummarySheet last because
 * it takes the column and row counts from the grid as they then stand, including a column added on
 * the way. Values come through a StoredRow, whose failures are collected and asked for once.
 */
#include "browser/PreviewSheet.h"

#include <QColor>

#include <utility>

#include "browser/LogHeadQuery.h"
#include "browser/PreviewSupport.h"
#include "browser/StoredRow.h"
#include "core/BrowseKey.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ShownColumns.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

bool SelectSummaryHead(QSqlDatabase db, QSqlQuery &query, const QString &key, const QString &model, bool &found,
                       QString *error)
{
    found = false;
    bool ok = false;
    const qint32 seqNo = LogNumberOfKey(KeyBase(key), &ok);
    if (!ok) {
        if (error)
            *error = GetResText(30005);
        return false;
    }
    LogCondition condition;
    condition.add(QStringLiteral("SeqNo"), seqNo);
    if (!SelectLogHead(query, ShownColumns(db, QStringLiteral("Log_head")), model, condition, QString(), error))
        return false;
    found = query.next();
    // No row and a failed step both end next() with false; only the second is an error, so a true
    // result can still come with found false.
    return found || QueryEndedWell(query, error);
}

QList<int> SummaryLabelRows()
{
    QList<int> rows;
    for (int r = 1; r <= kSummaryTitleRow; ++r)
        rows << r;
    return rows;
}

void StartSummarySheet(QmGrid *grid, int cols, int rows)
{
    grid->setCols(cols);
    grid->setRows(rows);
    grid->setMergeCells(QmGrid::MergeRestrictRows);
    const QString value = GetResText(5605);
    FillGridRow(grid, 0, 0, false, {GetResText(5604), value, value, value, value});
    grid->setMergeRow(0, true);
    // The labels and the channel titles (before their range) may break, so that every channel's
    // column fits the pane.
    grid->setTwoLineRows(SummaryLabelRows());
}

bool WriteIdentityRows(QmGrid *grid, StoredRow &head, const QString &dateText, QString *error)
{
    // All five texts are read before the check below, so a failure in the last of them still
    // leaves the grid's rows as they were.
    const std::pair<int, QString> rows[] = {
        {5606, head.text(QStringLiteral("Names"), QStringLiteral("Name None"))},
        {5607, dateText},
        {5608, BlankIdText(head.text(QStringLiteral("SerialNo"), QString()), IdSerial)},
        {5609, BlankIdText(head.text(QStringLiteral("StationID"), QString()), IdStation)},
        {5610, BlankIdText(head.text(QStringLiteral("UserID"), QString()), IdUser)}};
    if (!RowReadWell(head, error))
        return false;
    int r = 1;
    for (const auto &[label, value] : rows)
        FillGridRow(grid, r++, 0, true, {GetResText(label), value});
    return true;
}

bool HidesThirdChannel(int channel, const QString &name)
{
    return channel == 3 && name == QLatin1String("H2_CO-H2") && !gModelSwitch;
}

void ReadNormalRange(StoredRow &row, int n, GasRange &range)
{
    // Only the normal half of the range is set here; the low half may be filled from another row,
    // as the snapshot sheets do with the detail row and the header.
    range.decimals = row.int16(GasColumn(n, "Point"));
    range.fullScale = row.single(GasColumn(n, "Full"));
}

void ReadLowRange(StoredRow &row, int n, GasRange &range)
{
    range.lowDecimals = row.int16(GasColumn(n, "Point_l"));
    range.lowFullScale = row.single(GasColumn(n, "Full_l"));
    range.lowUnit = row.text(GasColumn(n, "Unit_l"));
}

void FinishSummarySheet(QmGrid *grid)
{
    const int lastCol = grid->cols() - 1;
    const QColor titleBack(224, 224, 224);
    grid->setRow(kSummaryTitleRow);
    for (int c = 1; c <= lastCol; ++c) {
        grid->setCol(c);
        grid->setCellBackColor(kSummaryTitleRow, c, titleBack);
    }
    // Whole columns are set first, then the centred blocks as exceptions. With 10 rows and 7
    // columns these are row 0 across columns 0 to 6, and rows 8 and 9 across columns 1 to 6, so
    // the labels in column 0 stay left-aligned.
    AlignAllColumns(grid, QmGrid::AlignLeftCenter);
    AlignCells(grid, 0, 0, 0, lastCol, QmGrid::AlignCenterCenter);
    AlignCells(grid, kSummaryTitleRow, 1, grid->rows() - 1, lastCol, QmGrid::AlignCenterCenter);
}
