#pragma once
#include <QString>

class clsAlarm;

// An alarm trend as delimited text: the title line, the property rows, each channel's alarm points,
// an empty line, the column header and one row per sample. Cells are joined by separator and never
// quoted; with unitCells every reading's unit goes into a cell of its own. Every line ends with
// CR LF. Throws what the record's members throw.
QString AlarmTrendText(const clsAlarm &record, const QString &separator, bool unitCells);
