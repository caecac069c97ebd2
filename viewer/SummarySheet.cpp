#include "viewer/SummarySheet.h"

#include <QStringList>

#include "core/GasFormat.h"
#include "core/GasTitle.h"
#include "core/ResourceStrings.h"
#include "download/FillGridRow.h"
#include "logs/LogRecord.h"
#include "platform/QmGrid.h"

namespace SummarySheet {

namespace {
const QString kNoValue = QStringLiteral("-----");
}  // namespace

const std::array<AlarmPointRow, 5> AlarmPointRows{{
    {5642, &LogChannel::Warning, 1}, {5643, &LogChannel::Alarm, 2}, {5658, &LogChannel::Third, 2},
    {5644, &LogChannel::Stel, 4},    {5645, &LogChannel::Twa, 8},
}};

QString AlarmPointLabel(const LogRecord &record, const AlarmPointRow &row)
{
    if (row.label == 5645)
        return GetResText(5645, {record.header().AH1 != 0 ? GetResText(20016) : QString()});
    return GetResText(row.label);
}

void Reset(QmGrid *grid, int rows, int cols)
{
    grid->clear();
    grid->setCols(cols);
    grid->setRows(rows);
    grid->setMergeCells(QmGrid::MergeRestrictRows);
}

void WriteHeadRow(QmGrid *grid, int row, const QString &label, const QString &value)
{
    FillGridRow(grid, row, 0, true, {label, value});
}

void WriteChannelTitles(QmGrid *grid, int row, const LogRecord &record)
{
    QStringList cells{GetResText(5750)};
    for (int c = 0; c < Channels; ++c)
        cells << GasTitleOf(record, c, true);
    FillGridRow(grid, row, 0, false, cells);
}

QString ChannelValueCell(const LogRecord &record, int channel, float value, int loFlagBit, bool inUse)
{
    if (!inUse)
        return kNoValue;
    const LogChannel &ch = record.channel(channel);
    QString unitOut;
    return FormatGasReading(value, ch.Point, ch.UpperLimit, ch.Full, ch.Point_l, ch.Full_l, ch.LoFlag & loFlagBit,
                            ch.Unit, ch.Unit_l, unitOut);
}

void WriteAlarmPointRows(QmGrid *grid, int firstRow, const LogRecord &record, const InUse &inUse)
{
    int row = firstRow;
    for (const AlarmPointRow &r : AlarmPointRows) {
        QStringList cells{AlarmPointLabel(record, r)};
        for (int c = 0; c < Channels; ++c)
            cells << ChannelValueCell(record, c, record.channel(c).*r.value, r.loFlagBit, inUse[size_t(c)]);
        FillGridRow(grid, row++, 0, false, cells);
    }
}

InUse EnabledChannels(const LogRecord &record)
{
    InUse inUse{};
    for (int c = 0; c < Channels; ++c)
        inUse[size_t(c)] = record.channel(c).Enable;
    return inUse;
}

void Align(QmGrid *grid, int firstRow, int lastRow, int firstCol, int code)
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c < grid->cols(); ++c)
            grid->setCellAlignment(r, c, code);
}

void FinishTrendSheet(QmGrid *grid, int titleRow)
{
    const int last = grid->rows() - 1;
    grid->setCellBackColor(titleRow, 1, titleRow, grid->cols() - 1, QmGrid::vbColor(0xE0E0E0));
    Align(grid, 0, 0, 0, QmGrid::AlignCenterCenter);
    Align(grid, 1, titleRow - 1, 0, QmGrid::AlignLeftCenter);
    Align(grid, titleRow, last, 1, QmGrid::AlignCenterCenter);
    for (int r = 0; r <= last; ++r)
        grid->setMergeRow(r, r < titleRow);
}

}  // namespace SummarySheet
