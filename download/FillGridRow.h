#pragma once
#include <QStringList>

class QmGrid;

// Writes values into a grid row from startCol on; values beyond the last column are dropped. When
// the values end early and fillRest is set, the last value (empty text for no values) fills the
// rest of the row.
void FillGridRow(QmGrid *grid, int row, int startCol, bool fillRest, const QStringList &values);
