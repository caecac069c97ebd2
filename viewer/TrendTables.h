#pragma once
#include <QString>

struct DataTableContext;

// The interval-trend table (kind 1): readings and events in time order, event cells coloured by
// their code, events only when the context says so; it corrects the summary's sampling period and
// data count rows.
bool FillIntervalTable(const DataTableContext &ctx, QString *error);
// The alarm-trend table (kind 2): the samples around the alarm, the alarm moment (row 361) red and
// scrolled to the middle of the view.
bool FillAlarmTable(const DataTableContext &ctx, QString *error);
