#pragma once

class clsInstrument;

// The checks of the alarm points and calibration gas concentrations that the option page's grid and
// its upload share. Columns are those of the settings grid: 1 Warning, 2 Alarm, 3 AlarmH, 4 STEL,
// 5 TWA, 6 Auto Cal.
namespace SettingsChecks {
// Warning, Alarm and AlarmH of a channel in the order the instrument needs (the oxygen channel 1
// alarms below its warning). A point not read from the instrument (negative) blocks nothing.
bool CheckAlarmOrder(const clsInstrument &r, int channel);
// A calibration gas concentration reaches the channel's first alarm level (an oxygen channel stays
// at or below it); channels without a default level and negative concentrations pass.
bool CheckAutoCalRange(const clsInstrument &r, int GasNo, float Values);
// The range a shown alarm point should lie in (no value passes); false outside columns 1 to 5.
bool CheckAlarmLevelRange(const clsInstrument &r, int channel, float v, int column);
// The instrument's accepted limits of an edited column; false for a column without limits.
bool EditLimits(const clsInstrument &r, int channel, int column, float &lower, float &upper);
}  // namespace SettingsChecks
