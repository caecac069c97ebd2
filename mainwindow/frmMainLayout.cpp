// The layout routine: minimum size, page frames, the rules of the page that shows, the menu column.
// Everything in twips; a rule that uses another control's place reads what that control reports
// now, so it sees the placements made before it in the same run.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "graph/uclTsmGraph.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "platform/QmShape.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"
#include "viewer/ChannelBoxRows.h"

namespace {
double Lf(const QWidget *w) { return Twips::left(w); }
double Tp(const QWidget *w) { return Twips::top(w); }
double Wd(const QWidget *w) { return Twips::width(w); }
double Ht(const QWidget *w) { return Twips::height(w); }

void place(QWidget *w, double l, double t, double wd, double h) { Twips::setGeometry(w, l, t, wd, h); }
void place(QWidget *w, double l, double t) { Twips::move(w, l, t); }

void centre(QWidget *inner, double raise = 0)
{
    const QWidget *outer = inner->parentWidget();
    place(inner, Wd(outer) / 2 - Wd(inner) / 2, Ht(outer) / 2 - Ht(inner) / 2 - raise);
}

// Column widths are whole twips, halves to even.
void colWidth(QmGrid *g, int col, double w) { g->setColWidth(col, RoundHalfEven(w)); }

void colWidths(QmGrid *g, int from, int to, double w)
{
    for (int c = from; c <= to; ++c)
        colWidth(g, c, w);
}

// c0 takes share0 of W, every further column an equal part of the rest.
void firstAndEqual(QmGrid *g, double share0, double restShare)
{
    const int n = g->cols();
    const double W = Wd(g);
    colWidth(g, 0, share0 * W);
    for (int i = 1; i <= n - 1; ++i)
        colWidth(g, i, restShare * W / (n - 1));
}

QString language() { return GetResText(101); }

// Pixels a grid's rows and columns, each text on one line, need beyond a pane of the given size
// in twips: across and down, 0 where they show whole.
QSize previewLack(const QmGrid *g, double width, double height)
{
    int across = 0;
    for (int c = 0; c < g->cols(); ++c)
        if (!g->colHidden(c))
            across += g->textWidthNeeded(c);
    const int down = g->verticalHeader()->length();
    const int bar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    const int w = Twips::toPixelsX(width) - 2 * g->frameWidth();
    const int h = Twips::toPixelsY(height) - 2 * g->frameWidth();
    const bool sideways = across > w;
    const bool scrolls = down > h - (sideways ? bar : 0);
    return {std::max(0, across - w + (scrolls ? bar : 0)), std::max(0, down - h + (sideways ? bar : 0))};
}

// The width a tree's texts need with every item shown, its frame and, where it shows, its scroll
// bar with them (twips).
double treeTextsWidth(QTreeWidget *tree)
{
    const QFontMetrics fm(tree->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        const int icon = (*it)->icon(0).isNull() ? 0 : tree->iconSize().width() + fm.averageCharWidth();
        widest = std::max(widest, depth * tree->indentation() + icon + fm.horizontalAdvance((*it)->text(0)));
    }
    // the margins the view draws a text within
    const int margins = 3 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const int frame = 2 * tree->frameWidth() + 2 * fm.averageCharWidth() + margins;
    const int bar = tree->verticalScrollBar()->isVisible() ? tree->verticalScrollBar()->width() : 0;
    return Twips::fromPixelsX(widest + frame + bar);
}
}  // namespace

void frmMain::Form_Resize()
{
    if (isMinimized() || m_inResize)
        return;
    // Minimum outer size; the resize that follows runs the layout again at the corrected size.
    const double outerW = Twips::fromPixelsX(frameGeometry().width());
    const double outerH = Twips::fromPixelsY(frameGeometry().height());
    const int frameW = frameGeometry().width() - geometry().width();
    const int frameH = frameGeometry().height() - geometry().height();
    if (outerW < MainWindowSize::MinimumWidth || outerH < MainWindowSize::MinimumHeight) {
        m_inResize = true;
        resize(outerW < MainWindowSize::MinimumWidth ? Twips::toPixelsX(MainWindowSize::MinimumWidth) - frameW : QWidget::width(),
               outerH < MainWindowSize::MinimumHeight ? Twips::toPixelsY(MainWindowSize::MinimumHeight) - frameH
                                                  : QWidget::height());
        m_inResize = false;
    }
    const double CW = Twips::width(this);
    const double CH = Twips::height(this);
    const double MW = 0.12 * CW;
    for (QGroupBox *page : fraMenu)
        place(page, 0, 120, CW - MW - 240, CH - 180);
    const double PW = Wd(fraMenu[0]);
    const double PH = Ht(fraMenu[0]);
    const int shown = shownPage();
    // A rule that reads what a grid's fit made of its texts (the preview's rows two lines high, its
    // smaller type) runs again once the grids are fitted to the room it gave them, until nothing moves:
    // the page is then the same whether it was filled at this size or came back to it from another.
    for (int pass = 0; pass < 4; ++pass) {
        const QList<QRect> before = placements(shown);
        switch (shown) {
        case 0: LayoutDownloadPage(PW, PH); break;
        case 1: LayoutInstrumentPage(PW, PH); break;
        case 2: LayoutLogPage(PW, PH); break;
        case 3: LayoutViewerPage(PW, PH); break;
        case 4: LayoutHistoryPage(PW, PH); break;
        case 5: LayoutOptionPage(PW, PH); break;
        case 6: LayoutTimeSummaryPage(PW, PH); break;
        default: break;
        }
        if (shown >= 0)
            for (QmGrid *grid : fraMenu[size_t(shown)]->findChildren<QmGrid *>())
                if (grid->isVisibleTo(this)) {
                    if (pass == 0)
                        grid->fitColumnsAfresh();
                    else
                        grid->fitColumnsToText();
                }
        if (pass > 0 && placements(shown) == before)
            break;
    }
    // The column ends with the page frames, 60 above the client area's bottom edge, so that the
    // seventh button is whole where it shows.
    const double n = double(cmdInst.size());
    place(cmdInst[0], CW - MW - 120, 180, MW, (CH - 240 - (n - 1) * 120) / n);
    for (size_t i = 1; i < cmdInst.size(); ++i)
        place(cmdInst[i], Lf(cmdInst[0]), Tp(cmdInst[i - 1]) + Ht(cmdInst[i - 1]) + 120, Wd(cmdInst[0]),
              Ht(cmdInst[0]));
    TextFit::fitAll(this);
}

QList<QRect> frmMain::placements(int page) const
{
    QList<QRect> all;
    if (page >= 0)
        for (const QWidget *control : fraMenu[size_t(page)]->findChildren<QWidget *>())
            all << control->geometry();
    return all;
}

int frmMain::shownPage() const
{
    for (size_t i = 0; i < fraMenu.size(); ++i)
        if (!fraMenu[i]->isHidden())
            return int(i);
    return -1;
}

void frmMain::LayoutDownloadPage(double PW, double PH)
{
    // The row of lamps stands below the frame's caption and is as high as its captions' line (a
    // Japanese caption's is taller than the design's); each lamp stands in the middle of that line,
    // and the frame keeps the design's margin below the row.
    const double rowTop = std::max(240.0, Twips::fromPixelsY(fraDown[0]->contentsRect().top()));
    const int lampLabel[4] = {0, 1, 8, 9};
    double rowHeight = 252;
    for (int i : lampLabel)
        rowHeight = std::max(rowHeight, Twips::fromPixelsY(lblStatus[size_t(i)]->sizeHint().height()));
    place(fraDown[0], 120, 240, 0.6 * PW, rowTop + rowHeight + 120);
    const double fw = Wd(fraDown[0]);
    const double lampLeft[4] = {120, fw / 4, fw / 2, 3 * fw / 4};
    for (int i = 0; i < 4; ++i) {
        // A lamp keeps its place unless the caption before it runs that far (a Japanese one does).
        double left = lampLeft[i];
        if (i > 0) {
            const QLabel *before = lblStatus[size_t(lampLabel[i - 1])];
            const int text = before->fontMetrics().horizontalAdvance(before->text());
            left = std::max(left, Lf(before) + Twips::fromPixelsX(text) + 120);
        }
        place(shpStatus[size_t(i)], left, rowTop + (rowHeight - Ht(shpStatus[size_t(i)])) / 2);
        QLabel *label = lblStatus[size_t(lampLabel[i])];
        place(label, Lf(shpStatus[size_t(i)]) + Wd(shpStatus[size_t(i)]) + 60, rowTop, Wd(label), rowHeight);
        TextFit::widen(label);  // in its own font again, for the next lamp's measure
    }
    place(lblTitle[0], 120, Tp(fraDown[0]) + Ht(fraDown[0]) + 60);
    place(rtbLog, 120, Tp(lblTitle[0]) + Ht(lblTitle[0]) + 120, 0.6 * PW, 0.55 * PH);
    // the log shows its newest line in any size, as when the line came
    rtbLog->ensureCursorVisible();
    place(fraDown[3], 120, Tp(rtbLog) + Ht(rtbLog) + 120, 0.6 * PW, PH - Tp(rtbLog) - Ht(rtbLog) - 240);
    place(fraDown[1], Lf(rtbLog) + Wd(rtbLog) + 60, 240, PW - Wd(rtbLog) - 240, Ht(fraDown[1]));
    place(chkAutoLoad[0], 120, 240, Wd(fraDown[1]) - 240, Ht(fraDown[1]) / 5);
    // The third box ("-7T") joins the stack: at its design place it would lie over the second.
    for (size_t i = 1; i < chkAutoLoad.size(); ++i)
        place(chkAutoLoad[i], 120, Tp(chkAutoLoad[i - 1]) + Ht(chkAutoLoad[i - 1]) + 60, Wd(fraDown[1]) - 240,
              Ht(fraDown[1]) / 5);
    place(fraDown[2], Lf(rtbLog) + Wd(rtbLog) + 60, Tp(fraDown[1]) + Ht(fraDown[1]),
          PW - Wd(rtbLog) - 240, PH - Tp(fraDown[1]) - Ht(fraDown[1]) - 120);
    place(cmdDown[0], 120, 240, Wd(fraDown[2]) - 240, (Ht(fraDown[2]) - 900) / 9);
    for (size_t i = 1; i < cmdDown.size(); ++i)
        place(cmdDown[i], 120, Tp(cmdDown[i - 1]) + Ht(cmdDown[i - 1]) + 120, Wd(cmdDown[0]),
              Ht(cmdDown[0]));
    centre(fraDown3Ceneter, 240);
    picOptionToTalmo->setVisible(false);
    place(cmdInportDat, 120, Tp(cmdDown[4]) + 2 * (Ht(cmdDown[4]) + 120), Wd(cmdDown[0]), Ht(cmdDown[0]));
}

void frmMain::LayoutInstrumentPage(double PW, double PH)
{
    place(fraInst, 120, 240, 0.25 * PW, 0.55 * PH);
    centre(fraInstCeneter);
    const double gl = Lf(fraInst) + Wd(fraInst) + 120;
    const double gw = PW - Lf(fraInst) - Wd(fraInst) - 240;
    place(vfgInst, gl, 360, gw, Ht(fraInst) / 2 - 120);
    place(vfgBump, gl, 360 + Ht(vfgInst) + 120, gw, Ht(fraInst) / 2 - 120);
    vfgBump->setVisible(true);
    const QString lang = language();
    if (lang == QLatin1String("EN") || lang == QLatin1String("JP")) {
        const double Wi = Wd(vfgInst), Wb = Wd(vfgBump);
        if (vfgInst->cols() == 5) {
            colWidth(vfgInst, 0, 0.19 * Wi);
            colWidth(vfgInst, 1, 0.25 * Wi);
            colWidths(vfgInst, 2, 3, 0.12 * Wi);
            colWidth(vfgBump, 0, 0.19 * Wb);
            colWidth(vfgBump, 1, 0.25 * Wb);
            colWidth(vfgBump, 2, 0.12 * Wb);
        } else if (vfgInst->cols() == 6) {
            colWidth(vfgInst, 0, 0.19 * Wi);
            colWidth(vfgInst, 1, 0.25 * Wi);
            colWidths(vfgInst, 2, 4, 0.12 * Wi);
            colWidth(vfgBump, 0, 0.19 * Wb);
            colWidth(vfgBump, 1, 0.25 * Wb);
            colWidths(vfgBump, 2, 3, 0.18 * Wb);
        }
    }
    place(vfgInstSensor, 120, Tp(fraInst) + Ht(fraInst) + 120, PW - 240, PH - Tp(fraInst) - Ht(fraInst) - 360);
    firstAndEqual(vfgInstSensor, 0.25, 0.75);
    colWidth(vfgInstSensor, vfgInstSensor->cols() - 1, 100);
}

void frmMain::LayoutLogPage(double PW, double PH)
{
    // The preview shows what it is for, its last column and its last row, where the tree can spare
    // the width (as much as it can, down to what its own texts and the boxes under it need) and the
    // list the height (down to a third of its share).
    double treeWidth = 0.35 * PW;
    double listHeight = 0.42 * PH;
    const QSize lack = previewLack(vfgLog, PW - treeWidth - 360, listHeight);
    const double across = Twips::fromPixelsX(lack.width());
    if (across > 0) {
        // the tree keeps its texts and the frame under it its boxes
        const double least = std::max(treeTextsWidth(tvwLog), Twips::fromPixelsX(fraLogCenter->width()) + 240);
        treeWidth = std::max(std::min(treeWidth, least), treeWidth - across);
    }
    const double down = Twips::fromPixelsY(lack.height());
    // the list keeps a third of its share: its headings and a few logs
    if (down > 0)
        listHeight -= std::min(down, 2 * listHeight / 3);
    place(tvwLog, 120, 240, treeWidth, 0.75 * PH);
    place(fraLog, 120, Tp(tvwLog) + Ht(tvwLog), Wd(tvwLog), PH - Tp(tvwLog) - Ht(tvwLog) - 120);
    centre(fraLogCenter);
    const double right = Lf(tvwLog) + Wd(tvwLog);
    place(lvwLog, right + 120, 240, PW - Lf(tvwLog) - Wd(tvwLog) - 240, listHeight);
    place(vfgLog, right + 120, Tp(lvwLog) + Ht(lvwLog) + 120, Wd(lvwLog), 0.84 * PH - listHeight);
    place(cmdDetail, right + 180 + 0.48 * Wd(vfgLog) / 2, Tp(vfgLog) + Ht(vfgLog) + 240, 0.48 * Wd(vfgLog),
          PH - Tp(vfgLog) - Ht(vfgLog) - 480);
    place(chkRawData, Lf(cmdDetail) + Wd(cmdDetail) + 100, Tp(cmdDetail));
    // The design leaves the Instrument button where the tree and the preview grid lie: it takes the
    // free room left of "View Data", at most its design size.
    const double instWidth = std::min(1932.0, Lf(cmdDetail) - right - 240);
    const double instHeight = std::min(372.0, Ht(cmdDetail));
    place(cmdLogInst, right + 120, Tp(cmdDetail) + (Ht(cmdDetail) - instHeight) / 2, instWidth, instHeight);
    const double W = Wd(vfgLog);
    const bool english = language() == QLatin1String("EN");
    switch (vfgLog->cols()) {
    case 2: colWidth(vfgLog, 0, 0.3 * W); break;
    case 3:
        colWidth(vfgLog, 0, 0.3 * W);
        colWidth(vfgLog, 1, 0.7 * W / 2);
        break;
    case 4:
        colWidth(vfgLog, 0, 0.3 * W);
        colWidths(vfgLog, 1, 2, 0.7 * W / 3);
        break;
    case 5:
        colWidth(vfgLog, 0, (english ? 0.25 : 0.2) * W);
        colWidths(vfgLog, 1, 3, (english ? 0.7 : 0.8) * W / 4);
        break;
    case 6:
    case 7:
        colWidth(vfgLog, 0, 0.2 * W);
        colWidths(vfgLog, 1, 5, 0.8 * W / 4);
        break;
    default: break;
    }
}

void frmMain::LayoutViewerPage(double PW, double PH)
{
    const bool table = optBrowse[0]->isChecked();
    const bool graph = optBrowse[1]->isChecked();
    vfgBrowse->setVisible(table);
    tsmGraph->setVisible(graph);
    if (!graph) {
        fraIr->setVisible(false);
    } else {
        const QString tag = fraIr->property("Tag").toString().toUpper();
        if (tag == QLatin1String("TRUE") || tag == QLatin1String("FALSE"))
            fraIr->setVisible(tag == QLatin1String("TRUE"));
    }
    if (!graph)
        for (QCheckBox *c : chkBrowse)
            c->setVisible(false);
    lblTitle[1]->setVisible(graph);
    cmbBrowse->setVisible(graph);
    chkEvent->setVisible(table);
    chkOutline->setVisible(table);

    place(optBrowse[0], 120, 240);
    TextFit::widen(optBrowse[0]);
    place(optBrowse[1], Lf(optBrowse[0]) + Wd(optBrowse[0]) + 120, 240);
    TextFit::widen(optBrowse[1]);
    place(chkEvent, Lf(optBrowse[1]) + Wd(optBrowse[1]) + 120, 240);
    TextFit::widen(chkEvent);
    place(chkOutline, Lf(chkEvent) + Wd(chkEvent) + 120, 240);
    TextFit::widen(chkOutline);

    const double B = Tp(optBrowse[0]) + Ht(optBrowse[0]);
    double graphHeight = PH - B - 1200;
    if (!vfgSummary->isHidden()) {
        const double h = (table || graph) ? 0.3 * PH : 0.8 * PH;
        place(vfgSummary, 120, B + 120, PW - 240, h);
        const double below = Tp(vfgSummary) + Ht(vfgSummary);
        place(vfgBrowse, 120, below + 120, PW - 240, PH - below - 240);
        graphHeight = PH - below - 1200;
    } else {
        place(vfgBrowse, 120, B + 120, PW - 240, PH - B - 240);
    }

    const double R = PlaceChannelBoxes(tsmGraph, 120, Tp(vfgBrowse), Wd(vfgBrowse), graphHeight, chkBrowse, PW);
    place(lblTitle[1], 120, R);
    place(cmbBrowse, Lf(lblTitle[1]) + Wd(lblTitle[1]) + 240, R);
    place(fraIr, 5 * PW / 7, Tp(cmbBrowse));
    place(chkBrowse[6], 3 * PW / 7, R);
    place(chkBrowse[7], 4 * PW / 7, R);

    // The commands close up from the right. "To clipboard", which the design leaves under the table and
    // the graph, joins them; where the row is short they share the room the table view's switches
    // leave, so that each command has the same place in both views.
    const double switchesEnd = Lf(chkOutline) + Wd(chkOutline);
    const double rowEnd = Lf(vfgBrowse) + Wd(vfgBrowse);
    const double room = std::max(0.0, rowEnd - switchesEnd - 120 - 240);
    const double bw = std::min(0.12 * Wd(vfgBrowse), room / 5);
    // Too short a row for five equal buttons: each gets the part its caption needs of the row.
    std::array<double, 5> width;
    width.fill(bw);
    std::array<double, 5> need{};
    double needs = 0;
    for (size_t i = 0; i < 5; ++i) {
        const QFontMetrics fm(font());
        need[i] = Twips::fromPixelsX(fm.horizontalAdvance(cmdBrowse[i]->text()) + fm.averageCharWidth() * 2);
        needs += need[i];
    }
    if (needs > 0 && std::any_of(need.begin(), need.end(), [bw](double n) { return n > bw; }))
        for (size_t i = 0; i < 5; ++i)
            width[i] = std::min(std::max(bw, 0.12 * Wd(vfgBrowse)), room * need[i] / needs);
    place(cmdBrowse[4], rowEnd - width[4], 240, width[4], Ht(chkEvent));
    place(cmdBrowse[3], Lf(cmdBrowse[4]) - width[3] - 240, 240, width[3], Ht(cmdBrowse[4]));
    place(cmdBrowse[2], Lf(cmdBrowse[3]) - width[2], 240, width[2], Ht(cmdBrowse[3]));
    place(cmdBrowse[0], Lf(cmdBrowse[2]) - width[0], 240, width[0], Ht(cmdBrowse[2]));
    place(cmdBrowse[1], Lf(cmdBrowse[0]) - width[1], 240, width[1], Ht(cmdBrowse[0]));

    const double W = Wd(vfgBrowse);
    switch (vfgBrowse->cols()) {
    case 2: colWidth(vfgBrowse, 0, 0.29 * W); break;
    case 3:
        colWidth(vfgBrowse, 0, 0.29 * W);
        colWidth(vfgBrowse, 1, 0.71 * W / 2);
        break;
    case 4:
        colWidth(vfgBrowse, 0, 0.07 * W);
        colWidth(vfgBrowse, 1, 0.22 * W);
        colWidth(vfgBrowse, 2, 0.71 * W / 2);
        break;
    case 5:
        colWidth(vfgBrowse, 0, 0.1 * W);
        colWidth(vfgBrowse, 1, 0.3 * W);
        colWidths(vfgBrowse, 2, 3, 0.2 * W);
        break;
    case 6:
        colWidth(vfgBrowse, 0, 0.07 * W);
        colWidth(vfgBrowse, 1, 0.19 * W);
        colWidths(vfgBrowse, 2, 4, 0.74 * W / 4);
        break;
    case 7:
        colWidth(vfgBrowse, 0, 0.07 * W);
        colWidth(vfgBrowse, 1, 0.22 * W);
        colWidths(vfgBrowse, 2, 5, 0.14 * W);
        break;
    case 8:
        colWidth(vfgBrowse, 0, 0.07 * W);
        colWidth(vfgBrowse, 1, 0.19 * W);
        colWidths(vfgBrowse, 2, 7, 0.74 * W / 6);
        break;
    case 9:
        colWidth(vfgBrowse, 0, 0.05 * W);
        colWidth(vfgBrowse, 1, 0.16 * W);
        colWidth(vfgBrowse, 2, 0.1 * W);
        colWidths(vfgBrowse, 3, 7, 0.12 * W);
        break;
    case 10:
        colWidth(vfgBrowse, 0, 0.05 * W);
        colWidths(vfgBrowse, 1, 3, 0.16 * W);
        colWidths(vfgBrowse, 4, 8, 0.47 * W / 4);
        break;
    default: break;
    }
    if (!vfgSummary->isHidden())
        firstAndEqual(vfgSummary, 0.26, 0.74);
}

void frmMain::LayoutHistoryPage(double PW, double PH)
{
    // The two frames lie inside the page under its caption and above its bottom border (the design's
    // page top and halves would cover half the caption and push the bump frame out at the bottom).
    const double X = Lf(fraMenu[4]);
    const double Y = std::max(Tp(fraMenu[4]), Twips::fromPixelsY(fraMenu[4]->contentsRect().top()));
    const double inside = PH - Y - 60;
    auto fill = [&](QGroupBox *frame, const std::array<QRadioButton *, 3> &opts, QmGrid *grid, QPushButton *print) {
        place(opts[0], 60, 240, PW / double(opts.size() + 1), Ht(opts[0]));
        for (size_t i = 1; i < opts.size(); ++i)
            place(opts[i], Lf(opts[i - 1]) + Wd(opts[i - 1]) + 120, 240, PW / double(opts.size() + 1),
                  Ht(opts[i]));
        place(grid, 60, Tp(opts[0]) + Ht(opts[0]) + 60, PW - 120,
              Ht(frame) - Tp(opts[0]) - Ht(opts[0]) - 120);
        firstAndEqual(grid, 0.06, 0.94);
        place(print, Lf(grid) + Wd(grid) - 0.142 * Wd(grid), 240, 0.142 * Wd(grid), Ht(opts[0]));
    };
    place(fraMenu41, X, Y, PW, BumpListEmpty ? inside : inside / 2);
    fill(fraMenu41, optHistory, vfgHistory, cmdLastCal);
    if (BumpListEmpty) {
        fraMenu42->setVisible(false);
        return;
    }
    place(fraMenu42, X, Ht(fraMenu41) + Y, PW, inside - Ht(fraMenu41));
    fill(fraMenu42, optBumpHistory, vfgBumpHistory, cmdLastBump);
    fraMenu42->setVisible(true);
}

void frmMain::LayoutOptionPage(double PW, double PH)
{
    // The note of unwritten edits, when there is one, lies above the alarm grid, which stays whole:
    // the frames above give up what the settings' frame can spare for a few lines of the note, which
    // scrolls where it is longer than its room.
    const bool note = !scrUnwritten->isHidden();
    const double gridBottom = PH - 240;
    const double gridWhole = Twips::fromPixelsY(vfgOption->verticalHeader()->length() + 2 * vfgOption->frameWidth());
    const double line = Twips::fromPixelsY(lblUnwritten->fontMetrics().lineSpacing());
    double top = 0.7 * PH;
    if (note && !fraOption[1]->isHidden()) {
        const double title = Twips::fromPixelsY(fraOption[1]->contentsRect().top());
        const double least = Ht(fraOptionCenter1) + 2 * title + Ht(cmdOption[0]) + 120;
        top = std::max(least, std::min(top, gridBottom - gridWhole - 3 * line - 3 * 120 - 240));
    }
    place(fraOption[0], 120, 240, 0.3 * PW, top);
    centre(fraOptionCenter0);
    const double right = Lf(fraOption[0]) + Wd(fraOption[0]);
    if (!fraOption[1]->isHidden()) {
        place(fraOption[1], right + 120, 240, PW - Lf(fraOption[0]) - Wd(fraOption[0]) - 360,
              Ht(fraOption[0]) - Ht(cmdOption[0]) - 120);
        place(cmdOption[0], Lf(fraOption[1]), Tp(fraOption[1]) + Ht(fraOption[1]) + 120,
              Wd(fraOption[1]) / 4.2, Ht(cmdOption[0]));
        // a hidden button leaves no empty slot in the row
        double next = Lf(cmdOption[0]) + Wd(cmdOption[0]) + 120;
        for (size_t i = 1; i < cmdOption.size(); ++i) {
            place(cmdOption[i], next, Tp(cmdOption[0]), Wd(fraOption[1]) / 4.2, Ht(cmdOption[i]));
            if (!cmdOption[i]->isHidden())
                next = Lf(cmdOption[i]) + Wd(cmdOption[i]) + 120;
        }
        centre(fraOptionCenter1);
    } else {
        place(fraOption[2], right + 120, 240, PW - Lf(fraOption[0]) - Wd(fraOption[0]) - 360, Ht(fraOption[0]));
        place(vfgCal, 120, 240, Wd(fraOption[2]) - 240, 0.7 * Ht(fraOption[2]));
        const double ct = Tp(vfgCal) + Ht(vfgCal) + 120;
        const double cw = 0.31 * Wd(vfgCal);
        const double ch = Ht(fraOption[2]) - Tp(vfgCal) - Ht(vfgCal) - 240;
        place(cmdCal[0], 120, ct, cw, ch);
        place(cmdCal[1], Wd(vfgCal) - 0.666 * Wd(vfgCal), ct, cw, ch);
        place(cmdCal[2], Wd(vfgCal) - 0.333 * Wd(vfgCal) - 120, ct, cw, ch);
    }
    double gridTop = Tp(fraOption[0]) + Ht(fraOption[0]) + 120;
    if (note) {
        const int bar = scrUnwritten->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrUnwritten);
        const double whole = Twips::fromPixelsY(lblUnwritten->heightForWidth(Twips::toPixelsX(PW - 240) - bar));
        place(scrUnwritten, 120, gridTop, PW - 240, std::min(whole, std::max(gridBottom - gridTop - 120 - gridWhole, 2 * line)));
        gridTop += Ht(scrUnwritten) + 120;
    }
    place(vfgOption, 120, gridTop, PW - 240, gridBottom - gridTop);
    const QString lang = language();
    if (lang == QLatin1String("EN") || lang == QLatin1String("JP")) {
        if (lang == QLatin1String("EN"))
            firstAndEqual(vfgOption, 0.15, 0.85);
        else
            firstAndEqual(vfgOption, 0.13, 0.87);
        colWidth(vfgOption, vfgOption->cols() - 1, 100);
    }
    const double W = Wd(vfgCal);
    colWidth(vfgCal, 0, 0.3 * W);
    colWidth(vfgCal, 1, 0.1 * W);
    colWidth(vfgCal, 2, 0.3 * W);
    vfgOption->viewport()->repaint();
}

void frmMain::LayoutTimeSummaryPage(double PW, double PH)
{
    place(cmbSerial, Lf(fraMenu[6]) + 120, 360);
    place(vfgTimeSummary, Lf(fraMenu[6]) + 120, 1200, PW - 240, PH - 1200 - 120);
    // The kind boxes' frame keeps its design place where the page is wide enough for it, else it moves
    // left (not over the serial list) so that its right-hand boxes are not cut off by the page's edge.
    const double frameLeft = std::max(Lf(cmbSerial) + Wd(cmbSerial) + 120, std::min(4560.0, PW - 120 - Wd(Frame1)));
    place(Frame1, frameLeft, Tp(Frame1));
}
