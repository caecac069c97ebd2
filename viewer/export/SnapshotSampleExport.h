#pragma once

class DataSampleText;
class clsLeak;
class clsSnapShot;

// The delimited text of the snapshot kinds: the power-on period and serial number of the log, then
// one table of its spot readings, each reading with its unit in one cell.

// Normal operation: a reading line and a status line (the alarm word under each reading) per snapshot.
void ExportNormalSnapShot(const clsSnapShot &record, DataSampleText &out);
// Benzene select: the benzene channel's concentration or STEL reading per snapshot.
void ExportBenzeneSelect(const clsSnapShot &record, DataSampleText &out);
// Leak check: the peak and base readings of the first channel, and of the fourth when it is enabled.
void ExportLeakCheck(const clsLeak &record, DataSampleText &out);
