#pragma once

class LogRecord;
class QmGrid;

// The small property blocks of the kinds without a trend sheet.
// Calibration and bump histories and the event logs: serial number, station, user, last download.
void ShowIdentityBlock(QmGrid *grid, const LogRecord &record);
// Snapshot, benzene-select and leak-check logs: the power-on period and the serial number.
void ShowSnapshotBlock(QmGrid *grid, const LogRecord &record);
// Any other kind: one empty cell, hidden.
void ShowNoSummary(QmGrid *grid);
