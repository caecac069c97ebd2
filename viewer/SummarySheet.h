#pragma once
#include <QString>

#include <array>

#include "logs/LogRecord.h"

class QmGrid;

// The frame the trend summary sheets share: a label column and one column per channel (0 to 5), a
// head block whose value spans the channel columns, a shaded row of channel titles and the five
// alarm-point rows. The property blocks of the other kinds use the head rows alone.
namespace SummarySheet {

constexpr int Channels = 6;
using InUse = std::array<bool, Channels>;

// Clears texts and formatting, sizes the grid and lets equal neighbours merge in flagged rows.
void Reset(QmGrid *grid, int rows, int cols);
// A label and its value, the value repeated over every column after the label.
void WriteHeadRow(QmGrid *grid, int row, const QString &label, const QString &value);
// The label and each channel's title ("----(---)" unnamed, "Temperature" for a named channel 5).
void WriteChannelTitles(QmGrid *grid, int row, const LogRecord &record);
// One value of a channel in the range its low-range bit selects, or "-----" when it is not in use.
QString ChannelValueCell(const LogRecord &record, int channel, float value, int loFlagBit, bool inUse);
// The alarm-point rows: label, channel value and the value's low-range bit (the high alarm point
// shares the alarm point's).
struct AlarmPointRow {
    int label;
    float LogChannel::*value;
    int loFlagBit;
};
extern const std::array<AlarmPointRow, 5> AlarmPointRows;
// "Warning" ... "TWA", the TWA label marked "(A-1H)" when the log's AH1 is set.
QString AlarmPointLabel(const LogRecord &record, const AlarmPointRow &row);
// Warning, Alarm, AlarmH, STEL and TWA from firstRow on.
void WriteAlarmPointRows(QmGrid *grid, int firstRow, const LogRecord &record, const InUse &inUse);
// Each channel's Enable.
InUse EnabledChannels(const LogRecord &record);
// Rows first..last, columns firstCol to the last, with one alignment code.
void Align(QmGrid *grid, int firstRow, int lastRow, int firstCol, int code);
// The look both trend sheets share: the title row shaded, the head centred or left-aligned, the
// channel cells centred, the head rows merged and the channel rows kept apart.
void FinishTrendSheet(QmGrid *grid, int titleRow);

}  // namespace SummarySheet
