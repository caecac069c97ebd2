// The print window's row printer and the page rules every table, list and event report follows.

#include "core/LocaleNumbers.h"
#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "print/frmPrint.h"

namespace {
bool IsNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (!t.isEmpty())
        ParseSingle(t, &ok);
    return ok;
}

enum Align { Left = 0, Centre = 1, Right = 2, RightIfNumber = 3, CentreIfNumber = 4 };

double StartX(double left, double width, double textWidth, qint32 code, const QString &text)
{
    if (code == RightIfNumber)
        code = IsNumber(text) ? Right : Centre;
    else if (code == CentreIfNumber)
        code = text.contains(QLatin1String("---")) || IsNumber(text) ? Centre : Left;
    switch (code) {
    case Centre: return left + (width - textWidth) / 2;
    case Right: return left + (width - textWidth) - 0.2 * width;
    default: return left;
    }
}
}  // namespace

void frmPrint::PrintTableRow(QmPrinter &target, const QStringList &texts)
{
    if (texts.size() > kColumns)
        throw std::out_of_range("a print row holds at most 11 texts");
    const double h = 1.1 * target.TextHeight(QStringLiteral("W"));
    const double y = target.CurrentY;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const double left = ColumnX[size_t(i)];
        const double width = ColumnX[size_t(i) + 1] - left;
        target.CurrentX = StartX(left, width, target.TextWidth(texts[i]), ColumnAlign[size_t(i)], texts[i]);
        target.CurrentY = y;
        target.Print(texts[i], false);
    }
    target.CurrentY = y + h;
}

void frmPrint::PrintRule(QmPrinter &target, int drawWidth)
{
    target.DrawWidth = drawWidth;
    target.ForeColor = QColor(0, 0, 0);
    target.CurrentX = 0;
    const double y = target.CurrentY + 30;
    target.Line(0, y, target.ScaleWidth(), y);
    target.DrawWidth = 1;
}

bool frmPrint::BreakPage(QmPrinter &target, bool moreRows)
{
    if (!moreRows || target.CurrentY <= 0.95 * target.ScaleHeight())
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
