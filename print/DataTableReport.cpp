// The table of a stored log on paper: the calling window's table grid copied row by row under a
// heading row of its own.
#include <cmath>
#include <vector>

#include "core/GasTitle.h"
#include "core/ResourceStrings.h"
#include "core/UnbrokenParts.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "print/ReportBodies.h"
#include "print/frmPrint.h"

namespace {

constexpr int kTrendCells = 8;
constexpr int kAlarmRuleRow = 361;  // the alarm moment: the rule under it splits before from after
const QString kUnnamed = QStringLiteral("----(---)");
const std::vector<double> kDefaultColumns{0.02, 0.05, 0.25, 0.37, 0.49, 0.61, 0.73, 0.85, 1.00};
// The date columns of the calibration, bump-test, leak-check and setting-change reports are wide
// enough for a general date whole at the report's size, also in Japanese ("2024/04/02 9時12分00秒");
// the columns then share the line by their texts (frmPrint::ShareColumns).

struct TableLayout {
    QStringList headings;
    std::vector<double> columns;  // ColumnX from index 0, fractions of the width
    int cells = 0;                 // grid cells per row, from column 0
    std::vector<int> leftColumns;  // data cells aligned left; the others are centred
};

QStringList TrendHeadings(const LogRecord &record)
{
    QStringList h{GetResText(5620), GetResText(5621)};
    for (int c = 0; c < 6; ++c)
        h << GasTitleOf(record, c, true);
    return h;
}

QStringList GridRow(const QmGrid &grid, int row, int cells)
{
    QStringList texts;
    for (int k = 0; k < cells; ++k)
        texts << grid.textMatrix(row, k);
    return texts;
}

TableLayout LayoutOf(const frmPrint &print, const QmGrid &grid)
{
    switch (print.DataType) {
    case frmPrint::IntervalTrend:
        return {TrendHeadings(frmPrint::Required(print.IntervalData)), kDefaultColumns, kTrendCells, {}};
    case frmPrint::AlarmTrend:
        return {TrendHeadings(frmPrint::Required(print.AlarmData)), kDefaultColumns, kTrendCells, {1}};
    case frmPrint::CalibrationHistory:
    case frmPrint::BumpTest:
        return {{GetResText(5620), GetResText(5621), QString(), QStringLiteral("Ch1"), QStringLiteral("Ch2"),
                 QStringLiteral("Ch3"), QStringLiteral("Ch4"), QStringLiteral("Ch5")},
                {0.02, 0.05, 0.26, 0.35, 0.48, 0.61, 0.74, 0.87, 1.00},
                8,
                {1, 2}};
    case frmPrint::NormalSnapshot: {
        const clsSnapShot &snap = frmPrint::Required(print.SnapData);
        QStringList h{GetResText(5620), GetResText(5610), GetResText(5609), GetResText(5621)};
        for (int c = 0; c < 6; ++c)
            h << GasTitleOf(snap, c);
        return {h, {0.02, 0.05, 0.17, 0.29, 0.43, 0.52, 0.61, 0.70, 0.80, 0.90, 1.00}, 10, {3}};
    }
    case frmPrint::LeakCheck: {
        const int cells = grid.cols() == 7 ? 7 : 6;
        return {GridRow(grid, 0, cells), {0.02, 0.05, 0.22, 0.36, 0.43, 0.65, 0.80, 0.95, 1.00}, cells, {1, 2, 4}};
    }
    // the value column runs to the right edge
    case frmPrint::SettingChanges: return {GridRow(grid, 0, 4), {0.02, 0.05, 0.27, 0.49, 1.00}, 4, {1, 2, 3}};
    case frmPrint::BenzeneSelect: {
        const clsSnapShot &snap = frmPrint::Required(print.SnapData);
        QString channel = kUnnamed;
        for (int c = 0; c < 6 && channel == kUnnamed; ++c)
            channel = GasTitleOf(snap, c);
        return {{GetResText(5620), GetResText(5610), GetResText(5609), GetResText(5621), GetResText(5690), channel},
                {0.02, 0.05, 0.20, 0.40, 0.60, 0.70, 0.90, 1.00},
                6,
                {3}};
    }
    default: throw std::invalid_argument("this log has no table report");
    }
}

class TablePrint {
public:
    TablePrint(frmPrint &print, QmPrinter &target, const QmGrid &grid, TableLayout layout)
        : f(print), t(target), g(grid), l(std::move(layout))
    {
    }

    void run()
    {
        const double width = f.DataType == frmPrint::CalibrationHistory || f.DataType == frmPrint::BumpTest
                                 ? std::round(t.ScaleWidth())
                                 : t.ScaleWidth();
        for (size_t i = 0; i < l.columns.size(); ++i)
            f.ColumnX[i] = float(l.columns[i] * width);
        // every text at the table's size: a row number of any width, a long title or setting name
        dataAlignment();
        f.ShareColumns(t, l.cells, g.rows(), [this](int row, int col) {
            return row == 0 ? l.headings.value(col) : g.textMatrix(row, col);
        });
        headings();
        const int n = g.rows() - 1;
        for (int j = 1; j <= n; ++j) {
            // every kind goes on over pages, so that no row falls off the paper, and a record of
            // several rows (a calibration, a bump test, a snapshot with its status row) starts on the
            // page that holds all of it
            if (j > 1 && recordStarts(j) && f.BreakPage(t, recordHeight(j)))
                headings();
            rowAlignment(j);
            f.PrintTableRow(t, GridRow(g, j, l.cells));
            if (f.DataType == frmPrint::AlarmTrend && j == kAlarmRuleRow) {
                t.CurrentX = 0;
                t.Line(0, t.CurrentY, t.ScaleWidth(), t.CurrentY);
            }
        }
    }

private:
    // A calibration, bump-test or normal-operation snapshot record is a block of rows, the first
    // holding its number.
    bool multiRowRecords() const
    {
        return f.DataType == frmPrint::CalibrationHistory || f.DataType == frmPrint::BumpTest
               || f.DataType == frmPrint::NormalSnapshot;
    }
    bool recordStarts(int row) const { return !multiRowRecords() || !g.textMatrix(row, 0).isEmpty(); }
    bool recordEnds(int row) const { return row + 1 >= g.rows() || recordStarts(row + 1); }
    // The height the record starting at that row takes on paper, wrapped texts included.
    double recordHeight(int first)
    {
        double height = 0;
        for (int row = first;; ++row) {
            rowAlignment(row);
            height += f.TableRowHeight(t, GridRow(g, row, l.cells));
            if (recordEnds(row))
                return height;
        }
    }

    // Interval trend event cells (coloured by their code) stand at the column edge; the other kinds
    // keep their data alignment.
    void rowAlignment(int row)
    {
        if (f.DataType != frmPrint::IntervalTrend)
            return;
        for (int k = 0; k < g.cols() && k < frmPrint::kColumns; ++k)
            f.ColumnAlign[size_t(k)] = g.cellBackColor(row, k).isValid() ? 0 : 1;
    }

    // Every heading centred over its column; the rows below keep their own alignment.
    void headings()
    {
        dataAlignment();
        f.PrintHeadingRow(t, l.headings);
        f.PrintRule(t);
    }

    void dataAlignment()
    {
        f.ColumnAlign.fill(1);
        for (int k : l.leftColumns)
            f.ColumnAlign[size_t(k)] = 0;
    }

    frmPrint &f;
    QmPrinter &t;
    const QmGrid &g;
    TableLayout l;
};

}  // namespace

QList<QStringList> DataTableRows(const frmPrint &print)
{
    const QmGrid &grid = print.BrowseGrid();
    const TableLayout layout = LayoutOf(print, grid);
    // the longest text stands for the widest: a date or number of more characters is wider
    QStringList widest;
    for (int k = 0; k < layout.cells; ++k) {
        QString longest;
        for (int row = 1; row < grid.rows(); ++row) {
            const QString &text = grid.textMatrix(row, k);
            if (text.size() > longest.size() && !UnbrokenParts(text).isEmpty())
                longest = text;
        }
        widest << longest;
    }
    return {layout.headings, widest};
}

void PrintDataTable(frmPrint &print, QmPrinter &target)
{
    const double w = target.ScaleWidth();
    for (size_t i = 0; i < kDefaultColumns.size(); ++i)
        print.ColumnX[i] = float(kDefaultColumns[i] * w);
    print.ColumnAlign.fill(1);
    target.ForeColor = QColor(0, 0, 0);
    print.PrintTableRow(target, {QString()});
    print.PrintTableRow(target, {QString()});
    const QmGrid &grid = print.BrowseGrid();
    TablePrint(print, target, grid, LayoutOf(print, grid)).run();
}
