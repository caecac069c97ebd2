/*
 * Runs the modal dialog that shows one alarm trend as a table or a graph. The constructor builds
 * and connects the controls; Form_Load then copies size, view and check boxes from the main
 * window, lays the dialog out and loads the log through LoadSearchRecord, which fills the table
 * first and the graph after it. Table and graph read the one record in m_selection. m_centreAlarm
 * carries a request from filling the table to the moment it is visible, when the alarm row is
 * centred once.
 */
#include "viewer/trendsearch/frmIntermittence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScopedValueRollback>

#include "app/frmOpen.h"
#include "browser/BrowseDatasType.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "instrument/clsInstrument.h"
#include "logs/trend/clsAlarm.h"
#include "mainwindow/frmMain.h"
#include "platform/AppFont.h"
#include "platform/QmFrameStyle.h"
#include "platform/Dialogs.h"
#include "platform/MakeControl.h"
#include "platform/OptionGroup.h"
#include "platform/QmCommandButton.h"
#include "platform/QmGrid.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"
#include "viewer/AlarmTrendSummary.h"
#include "viewer/DataTableContext.h"
#include "viewer/DataTables.h"
#include "viewer/TrendGraphLoad.h"
#include "viewer/TrendTables.h"
#include "viewer/WaitCursor.h"

namespace {
// A log of fewer samples has no graph.
constexpr qint32 kGraphSamples = 5;

QString element(const char *name, int index)
{
    // The object name of a control in an array: element("optBrowse", 1) gives "optBrowse_1".
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}
}  // namespace

frmIntermittence::frmIntermittence(frmMain *mainWindow)
    : QDialog(mainWindow), m_main(mainWindow), m_selection(std::make_unique<BrowseDatasType>())
{
    TextFit::keepFitted(this);
    setObjectName(QStringLiteral("frmIntermittence"));
    setModal(true);
    createControls();
    connectControls();
}

// Defined here, where BrowseDatasType is complete, because unique_ptr needs the full type to
// delete m_selection.
frmIntermittence::~frmIntermittence() = default;

void frmIntermittence::createControls()
{
    fraMenu = MakeControl<QGroupBox>(this, QStringLiteral("fraMenu"), 0, 120, 9600, 8000);
    QGroupBox *f = fraMenu;
    optBrowse[0] = MakeControl<QRadioButton>(f, element("optBrowse", 0), 120, 240, 1092, 252);
    optBrowse[1] = MakeControl<QRadioButton>(f, element("optBrowse", 1), 1332, 240, 972, 252);
    optBrowse[0]->setChecked(true);
    JoinOptions({optBrowse[0], optBrowse[1]});
    chkEvent = MakeControl<QCheckBox>(f, QStringLiteral("chkEvent"), 2424, 240, 1575, 252);
    chkEvent->hide();
    // Summary, table and graph start at the same corner, and only the table begins visible.
    // Form_Load decides which of them show.
    vfgSummary = MakeControl<QmGrid>(f, QStringLiteral("vfgSummary"), 120, 612, 9600, 2600);
    vfgSummary->hide();
    vfgBrowse = MakeControl<QmGrid>(f, QStringLiteral("vfgBrowse"), 120, 612, 9600, 7000);
    tsmGraph = MakeControl<uclTsmGraph>(f, QStringLiteral("tsmGraph"), 120, 612, 9600, 6000);
    tsmGraph->hide();
    const double boxWidth[8] = {1815, 1875, 1995, 2415, 2415, 1515, 1092, 1092};
    // The boxes start 1300 units apart, from 120 for box 0 to 9220 for box 7, and stay hidden at
    // first.
    for (int i = 0; i < 8; ++i) {
        chkBrowse[size_t(i)] = MakeControl<QCheckBox>(f, element("chkBrowse", i), 120 + 1300 * i, 6700, boxWidth[i], 252);
        chkBrowse[size_t(i)]->hide();
    }
    lblTitle[1] = MakeControl<QLabel>(f, element("lblTitle", 1), 120, 7000, 444, 204);
    cmbBrowse = MakeControl<QComboBox>(f, QStringLiteral("cmbBrowse"), 804, 7000, 1452, 300);
    fraIr = MakeControl<QGroupBox>(f, QStringLiteral("fraIr"), 7000, 7000, 2775, 585);
    fraIr->setTitle(QStringLiteral("IR Range Select"));
    fraIr->hide();
    optIr[0] = MakeControl<QRadioButton>(fraIr, element("optIr", 0), 120, 240, 855, 255);
    optIr[1] = MakeControl<QRadioButton>(fraIr, element("optIr", 1), 1080, 240, 735, 225);
    JoinOptions({optIr[0], optIr[1]});
    optIr[0]->setText(QStringLiteral("%LEL"));
    optIr[1]->setText(QStringLiteral("vol%"));
    for (int i = 0; i < 6; ++i)
        lblIrCh[size_t(i)] = MakeControl<QLabel>(fraIr, element("lblIrCh", i), 1920 + 120 * i, 240, 135, 255);
    for (int i = 0; i < 5; ++i)
        cmdBrowse[size_t(i)] = MakeControl<QmCommandButton>(f, element("cmdBrowse", i), 5000 + 900 * i, 240, 900, 252);
    cmdBrowse[1]->hide();
}

void frmIntermittence::connectControls()
{
    // Connected to clicked, which only a user's click or click() emits. Setting an option or box
    // from code therefore runs no handler, and the loading code relies on this.
    for (QRadioButton *option : optBrowse)
        connect(option, &QRadioButton::clicked, this, [this] { optBrowse_Click(); });
    for (int i = 0; i < int(chkBrowse.size()); ++i)
        connect(chkBrowse[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkBrowse_Click(i); });
    // activated likewise reports a user's choice alone, not a change of the current entry made
    // from code.
    connect(cmbBrowse, &QComboBox::activated, this, [this] { cmbBrowse_Click(); });
    for (int i = 0; i < int(optIr.size()); ++i)
        connect(optIr[size_t(i)], &QRadioButton::clicked, this, [this, i] { optIr_Click(i); });
    for (int i = 0; i < int(cmdBrowse.size()); ++i)
        connect(cmdBrowse[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
}

void frmIntermittence::setModelName(const QString &name)
{
    m_selection->setModelName(name);
}

void frmIntermittence::loadCaptions()
{
    fraMenu->setTitle(GetResText(5151));
    optBrowse[0]->setText(GetResText(5152));
    optBrowse[1]->setText(GetResText(5153));
    // Boxes 0 to 4 take the gas names of the default instrument, boxes 6 and 7 fixed texts; box 5
    // gets no caption here.
    for (int c = 0; c < 5; ++c)
        chkBrowse[size_t(c)]->setText(gDefaultInstrument.gasName(c));
    chkBrowse[6]->setText(GetResText(5154));
    chkBrowse[7]->setText(GetResText(5155));
    lblTitle[1]->setText(GetResText(5156));
    chkEvent->setText(GetResText(5160));
    // Pairs of button index and text number, since the numbers do not follow the order of the
    // buttons.
    const std::pair<int, int> buttons[] = {{0, 5161}, {1, 5157}, {2, 5158}, {3, 5159}, {4, 9101}};
    for (const auto &[index, text] : buttons)
        cmdBrowse[size_t(index)]->setText(GetResText(text));
}

bool frmIntermittence::Form_Load(QString *error)
{
    setFont(ToQFont(gAppFont));
    fraMenu->setProperty(QmFrameStyle::BoldCaption, true);
    setWindowTitle(GetResText(5001) + QStringLiteral(" [") + frmOpen::PartNumberText() + u']');

    // The main window's size (the same frame around the same client area), centred on the screen.
    resize(m_main->size());
    // isHidden tells whether the summary itself was hidden, whereas isVisible would also be false
    // when only a parent is not on screen.
    vfgSummary->setVisible(!m_main->vfgSummary->isHidden());
    // Without a primary screen the dialog keeps its position. Otherwise half of the free space
    // goes to each side: a frame 1200 wide on a screen 1920 wide starts 360 from the left edge.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }

    loadCaptions();
    // The main window's chosen view is taken over; the selection box and its label belong to the
    // graph and show only with it.
    const bool table = m_main->optBrowse[0]->isChecked();
    const bool graph = m_main->optBrowse[1]->isChecked();
    vfgBrowse->setVisible(table);
    tsmGraph->setVisible(graph);
    lblTitle[1]->setVisible(graph);
    cmbBrowse->setVisible(graph);
    // Set from code, no click handler runs: the set-up loads and shows the log afterwards.
    for (size_t i = 0; i < chkBrowse.size(); ++i)
        chkBrowse[i]->setChecked(m_main->chkBrowse[i]->isChecked());
    setOption(optBrowse[0], table);
    setOption(optBrowse[1], graph);
    // Laid out before the log loads: the graph is drawn once, at the size it is shown.
    Form_Resize();

    // The log was loaded afresh just now: the view shows it without loading it again.
    const bool loaded = LoadSearchRecord(error);
    // Runs after a failed load too, so the dialog has a definite view when the caller receives the
    // result.
    showChosenView(false);
    return loaded;
}

bool frmIntermittence::LoadSearchRecord(QString *error)
{
    // Hidden while its contents change and shown again at the end. There is no return in between,
    // and an early one would leave the dialog empty.
    fraMenu->hide();
    for (size_t c = 0; c < 5; ++c)
        chkBrowse[c]->setChecked(m_main->chkBrowse[c]->isChecked());
    BrowseDatasType &sel = *m_selection;
    sel.Types = gTrendSearchTarget.Types;
    clsAlarm &record = sel.Alarm();
    record.ClearDatas();
    for (int i : {0, 2, 3})
        cmdBrowse[size_t(i)]->setEnabled(true);
    // Number and database path tell Load which log to read, so both have to be set before it.
    record.setSeqNo(gTrendSearchTarget.SeqNo);
    record.setDatabasePath(gDatabasePath);
    bool ok = record.Load(error);
    if (!ok)
        record.ClearDatas();  // nothing of a log half read is shown
    fraMenu->setTitle(GetResText(5151) + u'(' + GetResText(record.header().Sampling == 2 ? 5624 : 5625) + u')');
    // With 4 samples the table is forced and the graph option disabled; with 5 both are offered.
    if (record.DataCount() < kGraphSamples) {
        setOption(optBrowse[0], true);
        optBrowse[1]->setEnabled(false);
        // The table is filled even when the load failed, so that an earlier log does not stay on
        // view. It then gets no error pointer, which keeps the load's own reason, and the result
        // stays false.
        ok = ShowDataTable(ok ? error : nullptr) && ok;
    } else {
        optBrowse[1]->setEnabled(true);
        // The graph is loaded only if the table could be filled, so the error is that of the first
        // step to fail.
        ok = ShowDataTable(error) && LoadSearchGraph(false, error);
    }
    fraMenu->show();
    return ok;
}

bool frmIntermittence::ShowDataTable(QString *error)
{
    WaitCursor wait;
    ShowAlarmTrendSummary(vfgSummary, m_selection->Alarm());
    // The earlier state is put back afterwards instead of a plain true, so a caller that has
    // switched drawing off keeps it off.
    const bool redraw = vfgBrowse->redraw();
    vfgBrowse->setRedraw(false);
    const DataTableContext ctx{*vfgBrowse, *vfgSummary, *m_selection, false, gDatabasePath};
    const bool ok = FillDataTableOf(ctx, error);
    // Only a request: the table may not be visible yet, so centreAlarmOnceShown carries it out
    // later. A failed fill or another log type withdraws an earlier request.
    m_centreAlarm = ok && m_selection->Types == clsAlarm::AlarmTypes;
    vfgBrowse->setRedraw(redraw);
    return ok;
}

bool frmIntermittence::LoadSearchGraph(bool keepUnit, QString *error)
{
    const TrendGraphView view{*tsmGraph, chkBrowse,    cmbBrowse, fraIr,        optIr,
                              lblIrCh,   optBrowse[1], UnitIR,    IrOptionGuard, [this] { cmbBrowse_Click(); },
                              true};
    // The flag is true for exactly as long as the graph loads, and gets its previous value back on
    // every way out, an exception included.
    const QScopedValueRollback<bool> loading(m_graphLoading, true);
    return LoadTrendGraph(view, *m_selection, keepUnit, error);
}

void frmIntermittence::setOption(QRadioButton *option, bool checked)
{
    // A checked radio button in an exclusive group ignores setChecked(false), so clearing one
    // needs UncheckOption.
    if (checked) {
        option->setChecked(true);
        return;
    }
    UncheckOption(option);
}

void frmIntermittence::reportFailure(const QString &error)
{
    Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), this);
}

void frmIntermittence::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, then the controls are laid out for the new size.
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmIntermittence::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Laid out again now that the grids have their shown sizes: the columns fill the grids' width
    // from the first opening.
    Form_Resize();
    // Comes after the layout, because centring needs the table's final height.
    centreAlarmOnceShown();
}

void frmIntermittence::centreAlarmOnceShown()
{
    // The table was filled before it was laid out, or while the graph was shown: only once it shows
    // is its view's height known. Later showings keep where the user scrolled to.
    if (!m_centreAlarm || !isVisible() || vfgBrowse->isHidden())
        return;
    // Cleared before centring, so one filling of the table leads to one centring at most.
    m_centreAlarm = false;
    CentreAlarmRow(*vfgBrowse);
}

void frmIntermittence::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Maximising and restoring change the space available and need a new layout; a minimised
    // window has nothing to lay out.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Form_Resize();
}
