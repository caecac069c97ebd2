#pragma once
#include <QString>

struct DataTableContext;

// The event tables read the instrument's stored events straight from the database, newest first.
// Alarm events (kind 5) and trouble events (kind 6): date, channel (hidden column), gas and event word.
bool FillAlarmEventTable(const DataTableContext &ctx, QString *error);
bool FillTroubleEventTable(const DataTableContext &ctx, QString *error);
// Power events (kind 7): date and "ON" or "OFF".
bool FillPowerEventTable(const DataTableContext &ctx, QString *error);
// Setting changes (kind 14): one row per setting that a stored setting image changed against the
// image before it (the first against an unwritten, all-FF image).
bool FillSettingChangeTable(const DataTableContext &ctx, QString *error);
