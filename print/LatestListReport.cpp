// The history page's latest calibration and bump-test lists on paper: the page's grid, heading row
// included, in ten columns, with page breaks, closed by a thick rule. Due states are not printed.
#include <QStringList>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "print/ReportBodies.h"
#include "print/frmPrint.h"

namespace {
constexpr int kCells = 10;
constexpr std::array<double, kCells + 1> kColumns{0.02, 0.04, 0.17, 0.27, 0.37, 0.47, 0.57, 0.67, 0.77, 0.87, 1.00};

QStringList rowOf(const QmGrid &grid, int row)
{
    QStringList texts;
    for (int c = 0; c < kCells; ++c)
        texts << grid.textMatrix(row, c);
    return texts;
}

class ListPrint {
public:
    ListPrint(frmPrint &print, QmPrinter &target, const QmGrid &grid) : f(print), t(target), g(grid) {}

    void run()
    {
        // A printer that kept portrait orientation gets smaller type, none too small to read.
        if (t.Orientation() == 1)
            t.setFontSize(std::max(QmPrinter::SmallestFittedPoints, 0.65 * f.font().pointSizeF()));
        const double listSize = t.Font().pointSizeF();
        for (size_t i = 0; i < kColumns.size(); ++i)
            f.ColumnX[i] = float(kColumns[i] * t.ScaleWidth());
        // every text at the list's size: the columns share the line, a date too long goes on over
        // a second line
        dataAlignment();
        f.ShareColumns(t, kCells, g.rows(), [this](int row, int col) { return g.textMatrix(row, col); });
        t.ForeColor = QColor(0, 0, 0);
        t.CurrentY = t.ScaleHeight() / 20;
        f.PrintRule(t);
        f.PrintTableRow(t, {QString()});
        headings();
        for (int j = 1; j < g.rows(); ++j) {
            const QStringList row = rowOf(g, j);
            if (j > 1 && f.BreakPage(t, f.TableRowHeight(t, row))) {
                // the page header left its own type: the list keeps one size on every page
                t.setFontSize(listSize);
                headings();
                // continuation pages underline their heading row
                f.PrintRule(t);
            }
            f.PrintTableRow(t, row);
        }
        f.PrintRule(t, 4);
    }

private:
    // Every heading centred over its column; the rows below keep their own alignment.
    void headings() { f.PrintHeadingRow(t, rowOf(g, 0)); }

    void dataAlignment()
    {
        f.ColumnAlign.fill(0);
        f.ColumnAlign[0] = 1;
    }

    frmPrint &f;
    QmPrinter &t;
    const QmGrid &g;
};

// The list grid of the main window, which the list's print button names as the calling window.
const QmGrid &listGrid(const frmPrint &print, const QString &name)
{
    const QmGrid *grid = print.frmObj ? print.frmObj->findChild<QmGrid *>(name) : nullptr;
    if (!grid)
        throw std::invalid_argument("the list to print is not open");
    return *grid;
}
}  // namespace

void PrintLatestCalibrationList(frmPrint &print, QmPrinter &target)
{
    target.setFontSize(7);
    ListPrint(print, target, listGrid(print, QStringLiteral("vfgHistory"))).run();
}

void PrintLatestBumpList(frmPrint &print, QmPrinter &target)
{
    ListPrint(print, target, listGrid(print, QStringLiteral("vfgBumpHistory"))).run();
}
