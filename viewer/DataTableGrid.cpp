/*
 * Turns gas readings into cell text and writes prepared rows, alignments and colours to a grid. A
 * channel's range is read from its record once and then passed to the text functions, either
 * directly or held in a ReadingTexts that remembers its results. On the grid side Start comes
 * first, since it clears everything and leaves the header row; PutRows, Align and the colouring
 * work on what it set up.
 */
#include "viewer/DataTableGrid.h"

#include <cstring>

#include "core/GasFormat.h"
#include "core/ShownText.h"
#include "logs/LogRecord.h"
#include "platform/QmGrid.h"

ChannelRange ChannelRangeOf(const LogRecord &record, int channel, bool withLimit)
{
    ChannelRange r;
    r.decimals = int(record.GasListInfo(channel, ListInfo::Point).toDouble());
    r.upperLimit = withLimit ? float(record.GasListInfo(channel, ListInfo::UpperLimit).toDouble()) : 0.0f;
    r.fullScale = float(record.GasListInfo(channel, ListInfo::Full).toDouble());
    r.lowDecimals = int(record.GasListInfo(channel, ListInfo::Point_l).toDouble());
    r.lowFullScale = float(record.GasListInfo(channel, ListInfo::Full_l).toDouble());
    r.unit = record.GasListInfo(channel, ListInfo::Unit).toString();
    r.lowUnit = record.GasListInfo(channel, ListInfo::Unit_l).toString();
    return r;
}

QString StoredReadingText(float value, const ChannelRange &range, bool lowRange)
{
    QString unitOut;
    return FormatGasReading(value, range.decimals, range.upperLimit, range.fullScale, range.lowDecimals,
                            range.lowFullScale, lowRange ? 1 : 0, range.unit, range.lowUnit, unitOut);
}

namespace {
// Works on its own copy of the range, so the caller's units stay whole for StoredReadingText.
ChannelRange shownRange(ChannelRange range)
{
    range.unit = ShownStart(range.unit);
    range.lowUnit = ShownStart(range.lowUnit);
    return range;
}
}  // namespace

QString ReadingText(float value, const ChannelRange &range, bool lowRange)
{
    return StoredReadingText(value, shownRange(range), lowRange);
}

// The units are cut once here, so text() can call StoredReadingText directly and range() gives the
// shortened units.
ReadingTexts::ReadingTexts(const ChannelRange &range) : m_range(shownRange(range)) {}

QString ReadingTexts::text(float value, bool lowRange)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The float's 32 bits fill the low half and the range flag is bit 32: 1.0 gives 0x3F800000, or
    // 0x13F800000 in the low range. Comparing bits rather than values lets a NaN find its own
    // entry again.
    const quint64 key = (quint64(lowRange) << 32) | bits;
    auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd())
        it = m_texts.insert(key, StoredReadingText(value, m_range, lowRange));
    return *it;
}

namespace DataTable {

void Start(QmGrid &grid, const QStringList &header, std::initializer_list<int> hiddenCols)
{
    // the old rows go before the rest is blanked: a refill over a long table blanks no cell of it
    grid.setRows(1);
    grid.clear();
    grid.setCols(int(header.size()));
    // A column hidden by the table shown before must come back, so all are shown before the new
    // ones are hidden.
    for (int c = 0; c < grid.cols(); ++c)
        grid.setColHidden(c, false);
    for (int c : hiddenCols)
        grid.setColHidden(c, true);
    for (int c = 0; c < grid.cols(); ++c)
        grid.setTextMatrix(0, c, header.at(c));
}

void PutRows(QmGrid &grid, std::vector<QStringList> rows)
{
    grid.setRowTexts(1, std::move(rows));
}

void Align(QmGrid &grid, int code, std::initializer_list<std::pair<int, int>> columns)
{
    // The order matters: the exceptions overwrite the general code, and the header cells are set
    // last.
    for (int c = 0; c < grid.cols(); ++c)
        grid.setColAlignment(c, code);
    for (const auto &[col, colCode] : columns)
        grid.setColAlignment(col, colCode);
    for (int c = 0; c < grid.cols(); ++c)
        grid.setCellAlignment(0, c, QmGrid::AlignCenterCenter);
}

void SetBackColor(QmGrid &grid, int row, int col1, int col2, qint32 vbColour)
{
    // An invalid QColor stands for no colour, so black, which is also 0, cannot be set through
    // here.
    grid.setCellBackColor(row, col1, row, col2, vbColour == 0 ? QColor() : QmGrid::vbColor(vbColour));
}

void SetBackColors(QmGrid &grid, const std::vector<ColouredCell> &cells, bool leftAlign)
{
    for (const ColouredCell &cell : cells) {
        SetBackColor(grid, cell.row, cell.col, cell.col, cell.colour);
        if (leftAlign)
            grid.setCellAlignment(cell.row, cell.col, QmGrid::AlignLeftCenter);
    }
}

}  // namespace DataTable
