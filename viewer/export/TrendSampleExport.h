#pragma once

class DataSampleText;
class clsAlarm;
class clsInterval;

// The delimited text of the trend kinds. Both read a reloaded record and change nothing in it but the
// interval trend's time-ordered walk.

// An interval trend, or a bar hole (its single measurement: the channel maxima and minima, no data
// table). The readings and events follow in time order; the display-unit switches are left out
// unless debug is set. Gives the window's painting a turn now and then on a long log.
void ExportIntervalTrend(clsInterval &record, bool barHole, bool debug, DataSampleText &out);
// An alarm trend: its alarm points and the samples around the alarm.
void ExportAlarmTrend(const clsAlarm &record, DataSampleText &out);
