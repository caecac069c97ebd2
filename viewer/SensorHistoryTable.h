#pragma once
#include <QString>

struct DataTableContext;

// The sensor change history (kind 8): the log's serial number, user and last download on the summary
// sheet, and the SensorHistory rows of the log, newest change first. A database without that table
// (one an older program made) is refused with the words the browser's preview gives.
bool FillSensorHistoryTable(const DataTableContext &ctx, QString *error);
