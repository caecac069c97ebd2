#pragma once

class QmGrid;
class clsAlarm;

// The property sheet of one alarm trend: identity, alarm moment, sample count and interval, the
// channel titles and each channel's alarm points.
void ShowAlarmTrendSummary(QmGrid *grid, const clsAlarm &record);
