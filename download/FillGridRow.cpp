/*
 * Walks the row's columns from startCol, pairing each with the value at the same offset.
 */
#include "download/FillGridRow.h"

#include "platform/QmGrid.h"

void FillGridRow(QmGrid *grid, int row, int startCol, bool fillRest, const QStringList &values)
{
    if (!grid)
        return;
    for (int col = startCol; col < grid->cols(); ++col) {
        const int k = col - startCol;
        // Without fillRest, cells past the last value keep their contents.
        if (k < values.size())
            grid->setTextMatrix(row, col, values.at(k));
        else if (fillRest)
            grid->setTextMatrix(row, col, values.isEmpty() ? QString() : values.last());
        else
            break;
    }
}
