// The controls of the main window at their design places and sizes (twips). The layout routine
// moves most of them; the sizes it keeps are the ones given here.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "graph/uclTsmGraph.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/frmMain.h"
#include "platform/MakeControl.h"
#include "platform/OptionGroup.h"
#include "platform/QmCommandButton.h"
#include "platform/QmGrid.h"
#include "platform/QmShape.h"
#include "platform/Twips.h"
#include "platform/WholeTextValidator.h"

namespace {
// Builds the main window's widgets in code and stores them in the window's members. CreateControls
// first makes the seven page frames and the menu buttons, then calls one method per page, and each
// of these takes its frame from fraMenu as the parent of what it makes; the frames must therefore
// exist before the page methods run. Creation goes through the make overloads, which end in
// MakeControl with a parent, an object name and a rectangle in twips relative to that parent.
// Elements of control arrays get names such as fraMenu_0. At the end the first page is the one
// left showing.
QString arrayName(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

// The overload the other two end in; it alone calls MakeControl, so a change to how controls are
// made belongs here.
template <typename T>
T *make(QWidget *parent, const QString &name, double l, double t, double w, double h)
{
    return MakeControl<T>(parent, name, l, t, w, h);
}

template <typename T>
T *make(QWidget *parent, const char *name, double l, double t, double w, double h)
{
    return make<T>(parent, QString::fromLatin1(name), l, t, w, h);
}

// For an element of a control array: the index goes only into the object name, and the caller
// stores the pointer at the same index. This overload differs from the plain one just by its extra
// argument, so an indexed call with one number left out still compiles, with the index taken as
// the left edge.
template <typename T>
T *make(QWidget *parent, const char *name, int index, double l, double t, double w, double h)
{
    return make<T>(parent, arrayName(name, index), l, t, w, h);
}

// An inner frame without caption or border, holding fixed-position controls.
QWidget *innerFrame(QWidget *parent, const char *name, double w, double h)
{
    return make<QWidget>(parent, name, 0, 0, w, h);
}

QTreeWidget *listView(QWidget *parent, const char *name)
{
    // The size is only a starting value, since the caller passes none.
    auto *v = make<QTreeWidget>(parent, name, 0, 0, 3000, 3000);
    // Without the branch decoration the tree widget looks like a flat list with columns.
    v->setRootIsDecorated(false);
    // Lets Qt take one row's height for the whole list instead of measuring each row, which holds
    // only while the rows are equally high.
    v->setUniformRowHeights(true);
    return v;
}
}  // namespace

// The order matters: frames first, then the pages that fill them, and the hiding last.
void frmMain::CreateControls()
{
    setObjectName(QStringLiteral("frmMain"));
    resize(Twips::toPixelsX(MainWindowSize::DesignWidth), Twips::toPixelsY(MainWindowSize::DesignHeight));
    // The seven frames lie on one another at the same place, so one page can be shown at a time.
    // The buttons form a column to their right: button 0 is at top 180, button 6 at 180 + 6 * 1285
    // = 7890, with 120 twips between neighbours.
    for (int i = 0; i < 7; ++i) {
        fraMenu[size_t(i)] = make<QGroupBox>(this, "fraMenu", i, 0, 120, 10000, 9390);
        cmdInst[size_t(i)] = make<QmCommandButton>(this, "cmdInst", i, 10440, 180 + i * 1285, 1440, 1165);
    }
    // Owned by the window and only created here; nothing in these methods starts it.
    tmrInter = new QTimer(this);
    tmrInter->setObjectName(QStringLiteral("tmrInter"));
    CreateDownloadPage();
    CreateInstrumentPage();
    CreateLogPage();
    CreateViewerPage();
    CreateHistoryPage();
    CreateOptionPage();
    CreateTimeSummaryPage();
    // Starts at 1 so that the download page stays visible. Hiding a frame hides the controls in it
    // too, without changing their own hidden state.
    for (size_t i = 1; i < fraMenu.size(); ++i)
        fraMenu[i]->hide();
}

// Fills page 0: the status lamps, the log text and the status lines on the left, the automatic
// options and the command buttons on the right.
void frmMain::CreateDownloadPage()
{
    QGroupBox *page = fraMenu[0];
    fraDown[0] = make<QGroupBox>(page, "fraDown", 0, 120, 240, 6000, 612);
    for (int i = 0; i < 4; ++i)
        shpStatus[size_t(i)] = make<QmShape>(fraDown[0], "shpStatus", i, 120 + i * 1500, 240, 200, 200);
    // The four labels beside the lamps do not have consecutive indices. k is the place in the row
    // and statusLamp[k] the index in lblStatus: k = 2 puts lblStatus[8] at 380 + 2 * 1500 = 3380,
    // 260 twips right of the left edge of lamp 2.
    const int statusLamp[] = {0, 1, 8, 9};
    const double statusWidth[] = {1092, 852, 852, 852};
    for (int k = 0; k < 4; ++k)
        lblStatus[size_t(statusLamp[k])] = make<QLabel>(fraDown[0], "lblStatus", statusLamp[k], 380 + k * 1500, 240,
                                                        statusWidth[k], 252);
    lblTitle[0] = make<QLabel>(page, "lblTitle", 0, 120, 912, 900, 225);
    rtbLog = make<QTextEdit>(page, "rtbLog", 120, 1257, 6000, 4800);
    rtbLog->setReadOnly(true);
    fraDown[3] = make<QGroupBox>(page, "fraDown", 3, 120, 6177, 6000, 2500);
    fraDown3Ceneter = innerFrame(fraDown[3], "fraDown3Ceneter", 5055, 975);
    // Each turn makes one row of two labels, the left at index 2 + i and the right at 5 + i: i = 1
    // gives lblStatus[3] and lblStatus[6] at top 420. LoadCaptions gives a text to the left ones
    // only.
    for (int i = 0; i < 3; ++i) {
        lblStatus[size_t(2 + i)] = make<QLabel>(fraDown3Ceneter, "lblStatus", 2 + i, 240, 180 + 240 * i, 810, 225);
        lblStatus[size_t(5 + i)] = make<QLabel>(fraDown3Ceneter, "lblStatus", 5 + i, 2400, 180 + 240 * i, 2415, 255);
    }
    // A plain widget as parent of the label and the suffix box, so that both move, show and hide
    // together with it.
    picOptionToTalmo = make<QWidget>(fraDown[3], "picOptionToTalmo", 120, 1740, 5055, 615);
    lblStatus[11] = make<QLabel>(picOptionToTalmo, "lblStatus", 11, 240, 60, 435, 180);
    txtSuffix = make<QLineEdit>(picOptionToTalmo, "txtSuffix", 240, 300, 4575, 270);
    KeepWholeCharacters(txtSuffix);
    fraDown[1] = make<QGroupBox>(page, "fraDown", 1, 6180, 240, 3000, 1095);
    for (int i = 0; i < 3; ++i)
        chkAutoLoad[size_t(i)] = make<QCheckBox>(fraDown[1], "chkAutoLoad", i, 120, 240 + 240 * i, 2412, 225);
    fraDown[2] = make<QGroupBox>(page, "fraDown", 2, 6180, 1335, 3000, 7000);
    for (int i = 0; i < 5; ++i)
        cmdDown[size_t(i)] = make<QmCommandButton>(fraDown[2], "cmdDown", i, 120, 240 + 600 * i, 2760, 480);
    // Uses the same spacing as the buttons above: 240 + 600 * 6 = 3840, with the place at 3240
    // left empty. Its caption is fixed here and does not come from the text table.
    cmdInportDat = make<QmCommandButton>(fraDown[2], "cmdInportDat", 120, 3840, 2760, 480);
    cmdInportDat->setText(QStringLiteral("LOCAL BIN.DAT IMPORT"));
}

void frmMain::CreateInstrumentPage()
{
    QGroupBox *page = fraMenu[1];
    fraInst = make<QGroupBox>(page, "fraInst", 120, 240, 2500, 4800);
    fraInstCeneter = innerFrame(fraInst, "fraInstCeneter", 2415, 3015);
    // index: Top, Width, Height
    const double inst[10][3] = {{60, 2370, 225},  {660, 2370, 225},  {1260, 2370, 225}, {300, 2415, 255},
                                {900, 2415, 255}, {1500, 2415, 255}, {1860, 2025, 225}, {2100, 2415, 255},
                                {2460, 1905, 225}, {2700, 2415, 255}};
    // The indices do not run from top to bottom, hence the table. Labels pair up as 0 and 3, 1 and
    // 4, 2 and 5, 6 and 7, 8 and 9: label 0 ends at 60 + 225 = 285 and label 3 starts at 300.
    for (int i = 0; i < 10; ++i)
        lblInst[size_t(i)] = make<QLabel>(fraInstCeneter, "lblInst", i, 0, inst[i][0], inst[i][1], inst[i][2]);
    vfgInst = make<QmGrid>(page, "vfgInst", 2740, 360, 7000, 2200);
    vfgBump = make<QmGrid>(page, "vfgBump", 2740, 2680, 7000, 2200);
    // Beside the status frame a date and the due-days heading are wider than the grid at the
    // window's design size: the heading then shows on two lines rather than run off the grid.
    vfgInst->setTwoLineRows({0, 1});
    vfgBump->setTwoLineRows({0, 1});
    vfgInstSensor = make<QmGrid>(page, "vfgInstSensor", 120, 5160, 9600, 3000);
}

// Fills page 2: the tree with its check boxes below it on the left, the list, the sheet and their
// buttons to the right.
void frmMain::CreateLogPage()
{
    QGroupBox *page = fraMenu[2];
    tvwLog = make<QTreeWidget>(page, "tvwLog", 120, 240, 3500, 6600);
    tvwLog->setHeaderHidden(true);
    fraLog = make<QGroupBox>(page, "fraLog", 120, 6840, 3500, 2000);
    fraLogCenter = innerFrame(fraLog, "fraLogCenter", 2655, 975);
    // The boxes stand at 0, 300 and 600; the last ends at 855, inside the inner frame's height of
    // 975.
    for (int i = 0; i < 3; ++i)
        chkLog[size_t(i)] = make<QCheckBox>(fraLogCenter, "chkLog", i, 0, 300 * i, 2655, 255);
    lvwLog = listView(page, "lvwLog");
    vfgLog = make<QmGrid>(page, "vfgLog", 3740, 4000, 6000, 3700);
    // A sheet of dates that does not fit the pane on one line (a bump test's under a Japanese long
    // time) shows them on two where that brings it whole into the pane and hides none of its rows.
    vfgLog->setTwoLineFit(true, true);
    // a sheet of seven channels beside a tree of Japanese folder names takes less type
    vfgLog->setSmallerTypeToFit(0);
    cmdDetail = make<QmCommandButton>(page, "cmdDetail", 5000, 7800, 2800, 600);
    chkRawData = make<QCheckBox>(page, "chkRawData", 7900, 7800, 1215, 465);
    chkRawData->setText(QStringLiteral("Export Raw Data"));
    cmdLogInst = make<QmCommandButton>(page, "cmdLogInst", 5160, 4800, 1932, 372);
}

// Fills page 3. Several controls here share a place or start hidden, so a change of what is shown
// has to treat them as a set.
void frmMain::CreateViewerPage()
{
    QGroupBox *page = fraMenu[3];
    optBrowse[0] = make<QRadioButton>(page, "optBrowse", 0, 120, 240, 855, 252);
    optBrowse[1] = make<QRadioButton>(page, "optBrowse", 1, 1095, 240, 855, 252);
    // One of the two must be on from the start, so that the page always has a chosen view.
    optBrowse[0]->setChecked(true);
    JoinOptions({optBrowse[0], optBrowse[1]});
    chkEvent = make<QCheckBox>(page, "chkEvent", 2070, 240, 1215, 252);
    chkOutline = make<QCheckBox>(page, "chkOutline", 3405, 240, 1455, 252);
    // The summary grid, the browse grid and the graph all begin at the same corner. Only vfgBrowse
    // is left visible here; the other two are hidden as soon as they are made.
    vfgSummary = make<QmGrid>(page, "vfgSummary", 120, 612, 9600, 2600);
    vfgSummary->hide();
    vfgBrowse = make<QmGrid>(page, "vfgBrowse", 120, 612, 9600, 8000);
    tsmGraph = make<uclTsmGraph>(page, "tsmGraph", 120, 612, 9600, 7000);
    tsmGraph->hide();
    // Each box has its own width, while the left edges simply step by 1300 and so overlap: box 3
    // runs from 4020 to 6435, past the start of box 4 at 5320. All eight start hidden, and need
    // proper places before several are shown.
    const double browseWidth[8] = {1815, 1875, 1995, 2415, 2415, 1515, 1092, 1092};
    for (int i = 0; i < 8; ++i) {
        chkBrowse[size_t(i)] = make<QCheckBox>(page, "chkBrowse", i, 120 + 1300 * i, 7800, browseWidth[i], 252);
        chkBrowse[size_t(i)]->hide();
    }
    lblTitle[1] = make<QLabel>(page, "lblTitle", 1, 120, 8100, 444, 204);
    cmbBrowse = make<QComboBox>(page, "cmbBrowse", 804, 8100, 1452, 345);
    fraIr = make<QGroupBox>(page, "fraIr", 7000, 8100, 2775, 585);
    // Hides the option buttons and channel labels made below as well, because they are its
    // children.
    fraIr->hide();
    optIr[0] = make<QRadioButton>(fraIr, "optIr", 0, 120, 240, 855, 255);
    optIr[1] = make<QRadioButton>(fraIr, "optIr", 1, 1080, 240, 735, 225);
    JoinOptions({optIr[0], optIr[1]});
    // Six narrow labels in a row: the last starts at 1920 + 120 * 5 = 2520 and ends at 2655,
    // within the box's 2775.
    for (int i = 0; i < 6; ++i)
        lblIrCh[size_t(i)] = make<QLabel>(fraIr, "lblIrCh", i, 1920 + 120 * i, 240, 135, 255);
    // Step and width are both 900, so the buttons stand edge to edge from 5000 to 9500.
    for (int i = 0; i < 5; ++i)
        cmdBrowse[size_t(i)] = make<QmCommandButton>(page, "cmdBrowse", i, 5000 + 900 * i, 240, 900, 252);
}

void frmMain::CreateHistoryPage()
{
    QGroupBox *page = fraMenu[4];
    fraMenu41 = make<QGroupBox>(page, "fraMenu41", 0, 120, 10000, 4500);
    fraMenu42 = make<QGroupBox>(page, "fraMenu42", 0, 4620, 10000, 4500);
    // The two lists cover the page frame's caption, as they lie over it.
    fraMenu41->setAutoFillBackground(true);
    fraMenu42->setAutoFillBackground(true);
    // Qt makes radio buttons with the same parent exclusive among themselves. As each set sits in
    // its own box, a choice in one list leaves the other list's choice alone.
    for (int i = 0; i < 3; ++i) {
        optHistory[size_t(i)] = make<QRadioButton>(fraMenu41, "optHistory", i, 60 + 2600 * i, 240, 2500, 252);
        optBumpHistory[size_t(i)] = make<QRadioButton>(fraMenu42, "optBumpHistory", i, 60 + 2600 * i, 240, 2500, 252);
    }
    vfgHistory = make<QmGrid>(fraMenu41, "vfgHistory", 60, 552, 9800, 3800);
    vfgBumpHistory = make<QmGrid>(fraMenu42, "vfgBumpHistory", 60, 552, 9800, 3800);
    // Six dates beside the identities are wider than a window of 1100 pixels: a date then shows on
    // two lines rather than run off the window.
    vfgHistory->setTwoLineFit(true);
    vfgBumpHistory->setTwoLineFit(true);
    // Their headings break too. Channel names of ten letters, which cannot, beside the identities
    // leave the lists wider than a window of its first size: their type then steps down as far as
    // a sheet's may go, and where that is not enough they scroll.
    for (QmGrid *list : {vfgHistory, vfgBumpHistory}) {
        list->setTwoLineRows({0});
        list->setSmallerTypeToFit(0);
    }
    cmdLastCal = make<QmCommandButton>(fraMenu41, "cmdLastCal", 8400, 240, 1400, 252);
    cmdLastBump = make<QmCommandButton>(fraMenu42, "cmdLastBump", 8400, 240, 1400, 252);
}

// Fills page 5: the choice buttons on the left, two alternative frames on the right, and a grid
// below that shares its place with the scrolling note.
void frmMain::CreateOptionPage()
{
    QGroupBox *page = fraMenu[5];
    fraOption[0] = make<QGroupBox>(page, "fraOption", 0, 120, 240, 3000, 6000);
    fraOptionCenter0 = innerFrame(fraOption[0], "fraOptionCenter0", 2055, 3135);
    // Nine buttons 360 apart: the last ends at 360 * 8 + 252 = 3132, just inside the inner frame's
    // 3135.
    for (int i = 0; i < 9; ++i)
        cmdOptionDisp[size_t(i)] = make<QmCommandButton>(fraOptionCenter0, "cmdOptionDisp", i, 0, 360 * i, 2052, 252);
    // A fixed caption: LoadCaptions sets the texts of buttons 1 to 7 only.
    cmdOptionDisp[8]->setText(QStringLiteral("FRAM DUMP"));
    fraOption[1] = make<QGroupBox>(page, "fraOption", 1, 3240, 240, 6500, 5500);
    fraOptionCenter1 = innerFrame(fraOption[1], "fraOptionCenter1", 5895, 5145);
    QWidget *f = fraOptionCenter1;
    // Makes a label of the left column, always at left 0. The calls below go from top to bottom,
    // not by index, so a new row needs a free index as well as a free place.
    auto label = [&](int i, double t, double w, double h) {
        lblOption[size_t(i)] = make<QLabel>(f, "lblOption", i, 0, t, w, h);
    };
    label(0, 0, 2655, 255);
    label(1, 390, 2655, 255);
    label(2, 780, 2655, 255);
    label(7, 1170, 2670, 225);
    label(9, 1560, 2175, 225);
    label(3, 1920, 1695, 255);
    label(4, 2291, 2175, 255);
    label(10, 2662, 2175, 225);
    label(12, 3435, 1695, 255);
    label(13, 3780, 2160, 420);
    label(14, 4335, 2160, 420);
    // These two are 420 high, against 225 or 255 for the others, which gives their wrapped text
    // room.
    for (QLabel *l : {lblOption[13], lblOption[14]})
        l->setWordWrap(true);
    // The labels away from the left column. Label 8 sits in the row of the interval list, between
    // cmbInterval, which ends at 3135, and cmbIntermittence, which starts at 5040.
    lblOption[8] = make<QLabel>(f, "lblOption", 8, 3360, 1200, 1635, 255);
    lblOption[5] = make<QLabel>(f, "lblOption", 5, 2280, 1920, 2535, 255);
    lblOption[6] = make<QLabel>(f, "lblOption", 6, 2280, 2280, 2535, 255);
    lblOption[11] = make<QLabel>(f, "lblOption", 11, 2280, 3420, 2415, 255);
    for (int i = 0; i < 3; ++i) {
        txtOption[size_t(i)] = make<QLineEdit>(f, "txtOption", i, 2280, 360 * i, 3495, 330);
        KeepWholeCharacters(txtOption[size_t(i)]);
    }
    cmbStation = make<QComboBox>(f, "cmbStation", 2280, 360, 3495, 345);
    cmbUser = make<QComboBox>(f, "cmbUser", 2280, 720, 3495, 345);
    // The station and user lists lie on the text boxes of the same IDs, which could never be reached.
    txtOption[1]->hide();
    txtOption[2]->hide();
    cmbInterval = make<QComboBox>(f, "cmbInterval", 2280, 1080, 855, 345);
    cmbIntermittence = make<QComboBox>(f, "cmbIntermittence", 5040, 1080, 735, 345);
    chkOverWrite = make<QCheckBox>(f, "chkOverWrite", 2280, 1560, 495, 255);
    cmbDateFormat = make<QComboBox>(f, "cmbDateFormat", 2280, 2640, 2535, 345);
    lblO4 = make<QLabel>(f, "lblO4", 0, 3090, 2190, 225);
    chkO4 = make<QCheckBox>(f, "chkO4", 2280, 3045, 585, 285);
    Check1[0] = make<QCheckBox>(f, "Check1", 0, 2280, 3795, 480, 285);
    Check1[1] = make<QCheckBox>(f, "Check1", 1, 2280, 4335, 585, 285);
    lblXA = make<QLabel>(f, "lblXA", 0, 4860, 2175, 225);
    chkXA = make<QCheckBox>(f, "chkXA", 2280, 4800, 525, 270);
    for (int i = 0; i < 4; ++i)
        cmdOption[size_t(i)] = make<QmCommandButton>(page, "cmdOption", i, 3240 + 1600 * i, 5860, 1500, 372);
    // Shares its corner with fraOption[1], so the two are alternatives and this one starts hidden.
    // It is 500 twips taller and also reaches over the cmdOption buttons at 5860, which code that
    // shows it has to keep in mind.
    fraOption[2] = make<QGroupBox>(page, "fraOption", 2, 3240, 240, 6500, 6000);
    fraOption[2]->hide();
    vfgCal = make<QmGrid>(fraOption[2], "vfgCal", 120, 240, 6260, 4200);
    for (int i = 0; i < 3; ++i)
        cmdCal[size_t(i)] = make<QmCommandButton>(fraOption[2], "cmdCal", i, 120 + 2100 * i, 4560, 1900, 1200);
    vfgOption = make<QmGrid>(page, "vfgOption", 120, 6360, 9600, 2500);
    vfgCal->setColumnsToEdge(false);  // the layout's widths leave a part of the grid free
    // Lies at the place of vfgOption with no height of its own and starts hidden, so it takes no
    // room until it is given a height and shown.
    scrUnwritten = make<QScrollArea>(page, "scrUnwritten", 120, 6360, 9600, 0);
    scrUnwritten->setFrameShape(QFrame::NoFrame);
    scrUnwritten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label follows the viewport's width, so with word wrap on and the horizontal bar off a
    // long text grows downward and is scrolled vertically.
    scrUnwritten->setWidgetResizable(true);
    lblUnwritten = make<QLabel>(scrUnwritten, "lblUnwritten", 0, 0, 9600, 0);
    lblUnwritten->setWordWrap(true);
    lblUnwritten->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // From here the scroll area owns the label and deletes it when it is destroyed or given
    // another widget, so lblUnwritten must not be deleted or replaced separately.
    scrUnwritten->setWidget(lblUnwritten);
    scrUnwritten->viewport()->setAutoFillBackground(false);
    scrUnwritten->hide();
}

void frmMain::CreateTimeSummaryPage()
{
    QGroupBox *page = fraMenu[6];
    cmbSerial = make<QComboBox>(page, "cmbSerial", 120, 360, 3135, 345);
    vfgTimeSummary = make<QmGrid>(page, "vfgTimeSummary", 120, 1200, 9600, 7000);
    vfgTimeSummary->setColumnsToEdge(false);  // no width is set: the columns are as wide as their texts
    Frame1 = make<QGroupBox>(page, "Frame1", 4560, 0, 6375, 1095);
    // index: Left, Top, Width
    const double item[8][3] = {{4920, 720, 1375}, {240, 240, 1575},  {1800, 240, 1575}, {3360, 240, 1575},
                               {4920, 240, 1335}, {240, 720, 1575},  {1800, 720, 1455}, {3360, 720, 1575}};
    // Index 0 comes last on screen: boxes 1 to 4 fill the upper row, 5 to 7 the lower one, and box
    // 0 ends that row at left 4920, top 720.
    for (int i = 0; i < 8; ++i)
        chkItem[size_t(i)] = make<QCheckBox>(Frame1, "chkItem", i, item[i][0], item[i][1], item[i][2], 255);
    cmdSave = make<QmCommandButton>(page, "cmdSave", 360, 720, 975, 375);
}
