#pragma once

class DataSampleText;
class clsHistory;

// The delimited text of a calibration history, or of a bump-test history (bump): per entry, newest
// first, the gases and the readings of each of the five gas channels.
void ExportHistory(const clsHistory &record, bool bump, DataSampleText &out);
