#pragma once
#include <QString>

struct DataTableContext;

// The sensor change history (kind 8): the log's serial number, user and last download on the summary
// sheet, and the SensorHistory rows of the log, newest change first. A database without that table
// (the program never creates it) shows the header row alone.
bool FillSensorHistoryTable(const DataTableContext &ctx, QString *error);
