#pragma once
#include <QString>
#include <QtGlobal>

class LogRecord;
struct ChannelRange;
class QmGrid;
struct DataTableContext;

// How the trend tables and texts show a reading. The IR channel (a factor, and a unit apart from
// its low-range unit) shows readings outside its low range divided by its factor; the no-value
// codes are never divided.
bool DividesByFactor(const LogRecord &record, int channel);
// The sample's low-range bit of the channel.
bool InLowRange(qint16 loFlag, int channel);
float ShownReading(float value, float factor, bool divides, bool lowRange);
// The range a sample of the channel is shown in: a gas channel with its upper limit, the
// temperature channel without, a cold reading being a reading.
ChannelRange SampleRangeOf(const LogRecord &record, int channel);

// The interval-trend table (kind 1): readings and events in time order, event cells coloured by
// their code, events only when the context says so; it corrects the summary's sampling period and
// data count rows.
bool FillIntervalTable(const DataTableContext &ctx, QString *error);
// The alarm-trend table (kind 2): the samples around the alarm, the alarm moment (row 361) red and
// scrolled to the middle of the view.
bool FillAlarmTable(const DataTableContext &ctx, QString *error);
// Scrolls an alarm-trend table so that the alarm moment stands in the middle of its view, as far
// as the grid is laid out.
void CentreAlarmRow(QmGrid &grid);
