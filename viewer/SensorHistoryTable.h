#pragma once
#include <QString>

struct DataTableContext;

// The sensor change history (kind 8): the log's serial number, user and last download on the summary
// sheet, and the SensorHistory rows of the log, newest change first. A database without that table
// (one another program made) shows the header row and the sheet, and the notes get the words the
// browser's preview gives (refused where no notes are taken).
bool FillSensorHistoryTable(const DataTableContext &ctx, QString *error);
