#pragma once
#include <QString>

#include <optional>
#include <vector>

#include "core/VbDate.h"

class BrowseDatasType;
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
// The rows of that table, newest first, for the table and the export alike.
struct SettingChange {
    std::optional<VbDate> date;  // none where the change's date is not stored
    QString setting;
    QString value;
};
bool ReadSettingChanges(const QString &databasePath, const BrowseDatasType &selection,
                        std::vector<SettingChange> &changes, QString *error);
