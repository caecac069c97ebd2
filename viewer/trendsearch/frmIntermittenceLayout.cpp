// The window's layout: the minimum size, the frame, the view's controls, the two rows under the
// graph, the buttons and the column widths. In twips; each rule reads the places made before it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/Rounding.h"
#include "graph/uclTsmGraph.h"
#include "platform/QmGrid.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"
#include "viewer/ChannelBoxRows.h"
#include "viewer/trendsearch/frmIntermittence.h"

namespace {
// Minimum outer size, frame included. At 96 dpi, with 15 twips to a pixel, it is 776 by 550
// pixels.
constexpr double kMinWidth = 11640;
constexpr double kMinHeight = 8250;

double Lf(const QWidget *w) { return Twips::left(w); }
double Tp(const QWidget *w) { return Twips::top(w); }
double Wd(const QWidget *w) { return Twips::width(w); }
double Ht(const QWidget *w) { return Twips::height(w); }

// Column widths are whole twips, halves to even.
void colWidth(QmGrid *g, int col, double w) { g->setColWidth(col, int(RoundHalfEven(w))); }
}  // namespace

void frmIntermittence::Form_Resize()
{
    if (isMinimized())
        return;
    // The outer size: the client area and the window's frame.
    const QSize frame = frameGeometry().size() - geometry().size();
    const double outerW = Twips::fromPixelsX(width() + frame.width());
    const double outerH = Twips::fromPixelsY(height() + frame.height());
    // Only the side that is too small grows: an outer size of 9000 by 9000 twips is widened to
    // 11640 and keeps its height.
    if (outerW < kMinWidth || outerH < kMinHeight) {
        // The resize runs this layout again at the new size.
        resize(outerW < kMinWidth ? Twips::toPixelsX(kMinWidth) - frame.width() : width(),
               outerH < kMinHeight ? Twips::toPixelsY(kMinHeight) - frame.height() : height());
        return;
    }
    const double SW = Twips::fromPixelsX(width());
    const double SH = Twips::fromPixelsY(height());
    // Leaves 12 percent of the width plus 240 twips free at the right: a client width of 12000
    // gives a frame of 10320.
    Twips::setGeometry(fraMenu, 0, 120, SW - 0.12 * SW - 240, SH - 180);
    const double W = Wd(fraMenu);
    const double H = Ht(fraMenu);

    const bool graph = optBrowse[1]->isChecked();
    if (!graph) {
        fraIr->hide();
        for (QCheckBox *box : chkBrowse)
            box->hide();
    } else {
        // The Tag remembers whether the IR frame belongs to the graph, since the table view hides
        // it regardless. Any text other than true or false leaves its visibility as it is.
        const QString tag = fraIr->property("Tag").toString().toUpper();
        if (tag == QLatin1String("TRUE") || tag == QLatin1String("FALSE"))
            fraIr->setVisible(tag == QLatin1String("TRUE"));
    }
    lblTitle[1]->setVisible(graph);
    cmbBrowse->setVisible(graph);

    Twips::move(optBrowse[0], 120, 240);
    Twips::move(optBrowse[1], Lf(optBrowse[0]) + Wd(optBrowse[0]) + 120, 240);
    // Placed although it is never shown: its height sets that of the command buttons further down.
    Twips::move(chkEvent, Lf(optBrowse[1]) + Wd(optBrowse[1]) + 120, 240);

    const double T0 = Tp(optBrowse[0]) + Ht(optBrowse[0]) + 120;
    const double G = W - 240;
    // Bottom edge of whatever stands above the table. With H 8000 and the options ending at 600,
    // the table runs from 720 to 7880. A summary of 2400 moves below to 3120, and the table then
    // runs from 3240 to the same 7880.
    double below = Tp(optBrowse[0]) + Ht(optBrowse[0]);
    if (!vfgSummary->isHidden()) {
        Twips::setGeometry(vfgSummary, 120, T0, G, 0.3 * H);
        below = Tp(vfgSummary) + Ht(vfgSummary);
        Twips::setGeometry(vfgBrowse, 120, below + 120, G, H - below - 240);
    } else {
        Twips::setGeometry(vfgBrowse, 120, T0, G, H - below - 240);
    }

    // The graph starts where the table does but gives up 960 twips more height, room for the rows
    // beneath it. The returned Y2 is the top of the lower row.
    const double Y2 = PlaceChannelBoxes(tsmGraph, 120, Tp(vfgBrowse), Wd(vfgBrowse), H - below - 1200, chkBrowse, W);
    Twips::move(lblTitle[1], 120, Y2);
    Twips::move(cmbBrowse, Lf(lblTitle[1]) + Wd(lblTitle[1]) + 240, Y2);
    // Boxes 6 and 7 and the IR frame start at three, four and five sevenths of the frame: 3000,
    // 4000 and 5000 for W 7000.
    Twips::move(chkBrowse[6], 3 * W / 7, Y2);
    Twips::move(chkBrowse[7], 4 * W / 7, Y2);
    Twips::move(fraIr, 5 * W / 7, Tp(cmbBrowse));

    // The buttons are laid from right to left, each from the one before, so the order matters. For
    // a table 10000 wide at 120, bw is 1200 and the left edges are 8920, 7480, 6280 and 5080; only
    // the first pair has a gap.
    const double bw = 0.12 * Wd(vfgBrowse);
    Twips::setGeometry(cmdBrowse[4], Lf(vfgBrowse) + Wd(vfgBrowse) - bw, 240, bw, Ht(chkEvent));
    Twips::setGeometry(cmdBrowse[3], Lf(cmdBrowse[4]) - Wd(cmdBrowse[4]) - 240, 240, Wd(cmdBrowse[4]),
                       Ht(cmdBrowse[4]));
    Twips::setGeometry(cmdBrowse[2], Lf(cmdBrowse[3]) - Wd(cmdBrowse[3]), 240, Wd(cmdBrowse[3]), Ht(cmdBrowse[3]));
    Twips::setGeometry(cmdBrowse[0], Lf(cmdBrowse[2]) - Wd(cmdBrowse[2]), 240, Wd(cmdBrowse[2]), Ht(cmdBrowse[2]));

    // A view switch shows other controls without a resize: their texts are fitted here.
    TextFit::fitAll(this);

    const double TW = Wd(vfgBrowse);
    // The shares add up to the full table width: 7, 19 and six equal parts of 74 percent. For
    // 10000 twips that is 700, 1900 and six times 1233.
    colWidth(vfgBrowse, 0, 0.07 * TW);
    colWidth(vfgBrowse, 1, 0.19 * TW);
    for (int c = 2; c < 8; ++c)
        colWidth(vfgBrowse, c, 0.74 * TW / 6);
    vfgBrowse->fitColumnsToText();
    // A hidden summary was given no place above, so its columns wait for the layout that follows
    // showing it.
    if (vfgSummary->isHidden())
        return;
    const double SWd = Wd(vfgSummary);
    colWidth(vfgSummary, 0, 0.26 * SWd);
    // The last column is left out and keeps its width. The others take a fifth of 74 percent each,
    // so with seven columns, columns 0 to 5 fill the grid exactly.
    for (int c = 1; c <= vfgSummary->cols() - 2; ++c)
        colWidth(vfgSummary, c, 0.74 * SWd / 5);
    vfgSummary->fitColumnsToText();
}
