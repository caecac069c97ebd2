// The print window's row printer and the page rules every table, list and event report follows.

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/LocaleNumbers.h"
#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "print/frmPrint.h"

namespace {
bool IsNumber(const QString &text)
{
    return IsShownNumber(text.trimmed());
}

enum Align { Left = 0, Centre = 1, Right = 2, RightIfNumber = 3, CentreIfNumber = 4 };

// Space kept between a text and the next column, so that neighbouring texts never touch.
constexpr double kCellGap = 60;

Align Resolved(qint32 code, const QString &text)
{
    if (code == RightIfNumber)
        return IsNumber(text) ? Right : Centre;
    if (code == CentreIfNumber)
        return text.contains(QLatin1String("---")) || IsNumber(text) ? Centre : Left;
    return code == Centre || code == Right ? Align(code) : Left;
}

double StartX(double left, double width, double textWidth, Align align)
{
    switch (align) {
    case Centre: return left + (width - textWidth) / 2;
    case Right: return left + (width - textWidth) - 0.2 * width;
    default: return left;
    }
}

// The width a text may take in its column; a left-aligned text runs on over empty cells up to the
// next text of its row, or to the end of the line.
double Room(double width, double toNextText, Align align)
{
    switch (align) {
    case Centre: return width - kCellGap;
    case Right: return 0.8 * width - kCellGap;
    default: return toNextText - kCellGap;
    }
}
}  // namespace

void frmPrint::PrintTableRow(QmPrinter &target, const QStringList &texts)
{
    if (texts.size() > kColumns)
        throw std::out_of_range("a print row holds at most 11 texts");
    const double h = RowHeight(target);
    const double y = target.CurrentY;
    double tallest = 0;  // a text too wide for its column takes further lines
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        if (text.isEmpty())
            continue;
        const double left = ColumnX[size_t(i)];
        const double width = ColumnX[size_t(i) + 1] - left;
        const Align align = Resolved(ColumnAlign[size_t(i)], text);
        qsizetype next = i + 1;
        while (next < texts.size() && texts[next].isEmpty())
            ++next;
        const double nextText = next < texts.size() ? ColumnX[size_t(next)] : target.ScaleWidth();
        const double room = Room(width, nextText - left, align);
        // Most texts fit: they are measured once.
        double textWidth = target.TextWidth(text);
        const bool fits = textWidth <= room;
        if (!fits)
            textWidth = target.WrappedWidth(text, room);
        target.CurrentX = StartX(left, width, textWidth, align);
        target.CurrentY = y;
        if (fits)
            target.Print(text, false);
        else
            tallest = std::max(tallest, target.PrintWrapped(text, room, align != Left));
    }
    target.CurrentY = y + std::max(h, h / target.TextHeight(QString()) * tallest);
}

void frmPrint::ShareColumns(QmPrinter &target, int columns, int rows, const std::function<QString(int, int)> &text)
{
    // A text stands clear of its neighbours by twice a cell gap where it meets them: a left-aligned
    // one on its right, a centred one on either side.
    constexpr double kClear = 2 * kCellGap;
    std::vector<double> need(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        QSet<QString> measured;  // a column repeats its texts: each is measured once
        for (int r = 0; r < rows; ++r) {
            const QString t = text(r, c);
            if (t.isEmpty() || measured.contains(t))
                continue;
            measured.insert(t);
            const double width = target.TextWidth(t);
            const Align align = Resolved(ColumnAlign[size_t(c)], t);
            const double needed = align == Centre  ? width + 2 * kClear
                                  : align == Right ? (width + kClear) / 0.8
                                                   : width + kClear;
            need[size_t(c)] = std::max(need[size_t(c)], needed);
        }
    }
    double lack = 0;
    double spare = 0;
    for (int c = 0; c < columns; ++c) {
        const double d = need[size_t(c)] - (ColumnX[size_t(c) + 1] - ColumnX[size_t(c)]);
        (d > 0 ? lack : spare) += std::abs(d);
    }
    if (lack <= 0 || spare <= 0)
        return;
    // What the line can give moves to the columns that lack room, each side in proportion.
    const double moved = std::min(lack, spare);
    double x = ColumnX[0];
    for (int c = 0; c < columns; ++c) {
        const double width = ColumnX[size_t(c) + 1] - ColumnX[size_t(c)];
        const double d = need[size_t(c)] - width;
        ColumnX[size_t(c)] = float(x);
        x += width + d * moved / (d > 0 ? lack : spare);
    }
}

double frmPrint::RowHeight(QmPrinter &target) { return 1.1 * target.TextHeight(QStringLiteral("W")); }

void frmPrint::PrintRule(QmPrinter &target, int drawWidth)
{
    target.DrawWidth = drawWidth;
    target.ForeColor = QColor(0, 0, 0);
    target.CurrentX = 0;
    const double y = target.CurrentY + 30;
    target.Line(0, y, target.ScaleWidth(), y);
    target.DrawWidth = 1;
}

bool frmPrint::BreakPage(QmPrinter &target, bool moreRows, int nextRows)
{
    if (!moreRows)
        return false;
    // A record of several rows is not split: it starts a page of its own when it would run off this one.
    const bool full = target.CurrentY > 0.95 * target.ScaleHeight()
                      || target.CurrentY + nextRows * RowHeight(target) > target.ScaleHeight();
    if (!full)
        return false;
    target.NewPage();
    PrintPageHeader(target);
    target.CurrentY = 0.1 * target.ScaleWidth();
    return true;
}

QmGrid &frmPrint::BrowseGrid() const
{
    QmGrid *grid = frmObj ? frmObj->findChild<QmGrid *>(QStringLiteral("vfgBrowse")) : nullptr;
    if (!grid)
        throw std::invalid_argument("the report's table is not open");
    return *grid;
}
