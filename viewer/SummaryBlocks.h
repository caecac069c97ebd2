#pragma once

#include <QList>
#include <QString>

#include <utility>

class LogRecord;
class QmGrid;

// Label and value of each head row of a block (the printed sheets show the same rows).
using HeadRows = QList<std::pair<QString, QString>>;
// Serial number, station, user and last download.
HeadRows IdentityRows(const LogRecord &record);
// The power-on period and the serial number.
HeadRows SnapshotRows(const LogRecord &record);

// The small property blocks of the kinds without a trend sheet.
// Calibration and bump histories and the event logs: serial number, station, user, last download.
void ShowIdentityBlock(QmGrid *grid, const LogRecord &record);
// Snapshot, benzene-select and leak-check logs: the power-on period and the serial number.
void ShowSnapshotBlock(QmGrid *grid, const LogRecord &record);
// Any other kind: one empty cell, hidden.
void ShowNoSummary(QmGrid *grid);
