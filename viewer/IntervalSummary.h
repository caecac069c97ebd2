#pragma once

class QmGrid;
class clsInterval;

// The property sheet of one interval trend or bar-hole measurement: identity, sampling period, data
// count and interval, the channel titles, each channel's stored statistics and its alarm points. A
// bar hole hides the average and the alarm points but TWA, and has no data count.
void ShowIntervalTrendSummary(QmGrid *grid, const clsInterval &record, bool barHole);
