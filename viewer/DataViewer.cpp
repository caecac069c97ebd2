/*
 * Opens the selected log on the viewer page and keeps the page's controls in step with its kind.
 * OpenDataView hides the page and lets setUpKind set caption and commands, reload the record and
 * build the views; a failure on the way ends in emptyPage. Reloading comes before any build,
 * because the sample count and the alarm caption are taken from the loaded record. ViewSwitched,
 * TableShown and m_graphLoading are shared with the control handlers, which use them to tell what
 * is already built, what is shown and whether drawing must wait.
 */
#include "viewer/DataViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "instrument/clsInstrument.h"
#include "logs/events/clsAlarmEvent.h"
#include "logs/events/clsPowerEvent.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/events/clsTroubleEvent.h"
#include "logs/history/clsHistory.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/MouseDownFilter.h"
#include "platform/OptionGroup.h"
#include "platform/QmGrid.h"
#include "viewer/CountValidSamples.h"
#include "viewer/WaitCursor.h"

namespace {
// A trend of fewer samples has no graph.
constexpr qint32 GraphSamples = 5;
}  // namespace

DataViewer::DataViewer(frmMain *window, LogBrowser *browser) : QObject(window), w(window), m_browser(browser)
{
    mnuCertificate = new QMenu(window);
    mnuCertificate->setObjectName(QStringLiteral("mnuCertificate"));
    btnCertificate = mnuCertificate->addAction(QStringLiteral("Report"));
    btnCertificate->setObjectName(QStringLiteral("btnCertificate"));
    connectControls();
}

BrowseDatasType &DataViewer::BrowseSelection() const { return m_browser->BrowseSelection(); }

// The clicked and activated signals come from the user alone: setChecked and the like, called
// while a page is built, do not run these handlers.
void DataViewer::connectControls()
{
    for (QRadioButton *option : w->optBrowse)
        connect(option, &QRadioButton::clicked, this, [this] { optBrowse_Click(); });
    for (int i = 0; i < int(w->chkBrowse.size()); ++i)
        connect(w->chkBrowse[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkBrowse_Click(i); });
    connect(w->chkEvent, &QCheckBox::clicked, this, [this] { chkEvent_Click(); });
    connect(w->chkOutline, &QCheckBox::clicked, this, [this] { chkOutline_Click(); });
    connect(w->cmbBrowse, &QComboBox::activated, this, [this] { cmbBrowse_Click(); });
    for (int i = 0; i < int(w->optIr.size()); ++i)
        connect(w->optIr[size_t(i)], &QRadioButton::clicked, this, [this, i] { optIr_Click(i); });
    for (int i = 0; i < int(w->cmdBrowse.size()); ++i)
        connect(w->cmdBrowse[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
    OnMouseDown(w->vfgBrowse->viewport(),
                [this](Qt::MouseButton button, const QPoint &point) { vfgBrowse_MouseDown(button, point); });
    // The function is looked up when the item is triggered, so it may be set after the viewer is
    // made.
    connect(btnCertificate, &QAction::triggered, this, [this] {
        if (IssueCertificate)
            IssueCertificate();
    });
}

void DataViewer::reportFailure(const QString &error)
{
    Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), w);
}

bool DataViewer::OpenDataView(QString *error)
{
    WaitCursor wait;
    QGroupBox *page = w->fraMenu[3];
    // isHidden tells the page's own state, whereas isVisible would also be false while a parent is
    // hidden, and the page would then stay hidden.
    const bool wasVisible = !page->isHidden();
    page->hide();
    for (int c = 0; c < 5; ++c)
        w->chkBrowse[size_t(c)]->setChecked(w->CurrentInstrument().GasEnabled(c));
    // A bar hole shown before has disabled this option; the graph option is settled later by the
    // kind.
    w->optBrowse[0]->setEnabled(true);
    QString reason;
    const bool opened = setUpKind(&reason);
    // With nothing selected, setUpKind has emptied the page and shown its message, so the reason
    // stays empty and the caller reports nothing more.
    if (!opened && BrowseSelection().Types != 0) {
        if (reason.isEmpty())
            reason = w->fraMenu[3]->title();  // names what could not be shown
        emptyPage();
    }
    if (error)
        *error = reason;
    page->setVisible(wasVisible);
    ViewSwitched = false;
    // Read only now, because the build may have moved the choice from graph to table.
    TableShown = w->optBrowse[0]->isChecked();
    return opened;
}

bool DataViewer::setUpKind(QString *error)
{
    BrowseDatasType &sel = BrowseSelection();
    switch (sel.Types) {
    case 0:
        emptyPage();
        Dialogs::message(GetResText(5301), int(Dialogs::OkOnly) + int(Dialogs::Information), GetResText(5302), w);
        return false;
    case clsInterval::IntervalTypes: {
        setPageCaption(5624);
        setCommands(true, true);
        w->chkEvent->setEnabled(true);
        w->chkOutline->setEnabled(true);
        if (!reloadInterval(error))
            return false;
        // The reload condenses a long log whatever was asked; the box shows what is held.
        w->chkOutline->setChecked(gCondensedView);
        return buildTrend(CountValidSamples(sel.Interval()), error);
    }
    case clsInterval::BarHoleTypes: {
        setPageCaption(5677);
        setCommands(true, false);
        w->vfgSummary->show();
        w->chkEvent->setEnabled(false);
        w->chkOutline->setEnabled(false);
        if (!reloadInterval(error))
            return false;
        // Neither table nor graph applies here, so both options are cleared as well as disabled.
        for (QRadioButton *option : w->optBrowse) {
            UncheckOption(option);
            option->setEnabled(false);
        }
        return ShowDetailView(error);
    }
    case clsAlarm::AlarmTypes: {
        setCommands(true, true);
        w->chkEvent->setEnabled(false);
        w->chkOutline->setEnabled(false);
        clsAlarm &record = sel.Alarm();
        if (!reload(record, true, error))
            return false;
        // The caption depends on the header's Sampling, which is known only after the reload: 2
        // gives text 5624, any other value 5625.
        setPageCaption(record.header().Sampling == 2 ? 5624 : 5625);
        return buildTrend(record.DataCount(), error);
    }
    default: break;
    }

    struct TableKind {
        qint32 types;
        int text;
    };
    static constexpr TableKind kTableKinds[] = {{3, 5673}, {10, 5678}, {5, 5627},  {6, 5628},  {7, 5629},
                                                {14, 5688}, {11, 5679}, {16, 5689}, {13, 5720}, {8, 5630}};
    const TableKind *kind = nullptr;
    for (const TableKind &k : kTableKinds)
        if (k.types == sel.Types)
            kind = &k;
    if (!kind)
        return true;  // a kind the page does not know leaves it as it is
    setPageCaption(kind->text);
    setCommands(true, true);
    w->chkEvent->setEnabled(false);
    w->chkOutline->setEnabled(false);
    LogRecord *record = nullptr;
    // Tells reload whether to clear the record first; the four event kinds are reloaded without
    // it.
    bool emptied = true;
    switch (sel.Types) {
    case 3:
    case 10: record = &sel.History(); break;
    case 5: record = &sel.AlarmEvent(); emptied = false; break;
    case 6: record = &sel.Trouble(); emptied = false; break;
    case 7: record = &sel.Power(); emptied = false; break;
    case 14: record = &sel.Setting(); emptied = false; break;
    case 11: record = &sel.Snap(); break;
    case 16: record = &sel.Benzene(); break;
    case 13: record = &sel.Leak(); break;
    default: break;  // the sensor history's table reads the database itself
    }
    if (record && !reload(*record, emptied, error))
        return false;
    tableOnly();
    return ShowDetailView(error);
}

// Clearing comes before the number, model and folder are set, and Load comes last because it
// depends on them.
bool DataViewer::reload(LogRecord &record, bool emptied, QString *error)
{
    const BrowseDatasType &sel = BrowseSelection();
    if (emptied)
        record.ClearDatas();
    record.setSeqNo(sel.SeqNo);
    record.setModelName(sel.ModelName());
    // The record reads the data folder of now, also when it was made under another.
    record.setDatabasePath(gDatabasePath);
    return record.Load(error);
}

bool DataViewer::buildTrend(qint32 samples, QString *error)
{
    // With 4 samples the page falls back to the table; with 5 the graph is offered and loaded.
    const bool graph = samples >= GraphSamples;
    if (graph)
        w->optBrowse[1]->setEnabled(true);  // the option chosen before stays chosen
    else
        tableOnly();
    // The graph is loaded even while the table is chosen, but not after the sheet or table has
    // failed.
    return ShowDetailView(error) && (!graph || loadGraph(false, error));
}

// Clears the record itself before setting the base date and so passes false to reload, which would
// otherwise clear it again after the date was set.
bool DataViewer::reloadInterval(QString *error)
{
    clsInterval &record = BrowseSelection().Interval();
    record.ClearDatas();
    record.setBaseDate(VbDate());  // the zero date: no trend search asked
    return reload(record, false, error);
}

void DataViewer::tableOnly()
{
    // The table is chosen before the graph option is disabled, so the page never rests on an
    // option that cannot be used.
    w->optBrowse[0]->setChecked(true);
    w->optBrowse[1]->setEnabled(false);
}

void DataViewer::setCommands(bool print, bool summary)
{
    // Buttons 0 to 2 are print, copy and export and 3 is the summary; button 4, the way back, is
    // left alone and works on an empty page too.
    for (int i = 0; i < 3; ++i)
        w->cmdBrowse[size_t(i)]->setEnabled(print);
    w->cmdBrowse[3]->setEnabled(summary);
}

void DataViewer::setPageCaption(int kindText)
{
    w->fraMenu[3]->setTitle(GetResText(5151) + u'(' + GetResText(kindText) + u')');
}

void DataViewer::emptyPage()
{
    w->fraMenu[3]->setTitle(GetResText(5151));
    setCommands(false, false);
    w->chkEvent->setEnabled(false);
    w->chkOutline->setEnabled(false);
    tableOnly();
    // Must agree with the option just checked, since optBrowse_Click takes a difference between
    // the two for a switch.
    TableShown = true;
    w->vfgBrowse->clear();
    w->vfgBrowse->setRows(w->vfgBrowse->fixedRows());
    // Drawing is turned on whatever state a build left it in, so the emptied table appears.
    w->vfgBrowse->setRedraw(true);
    w->vfgSummary->clear();
    w->vfgSummary->setRows(1);
    w->vfgSummary->setCols(1);
}

bool DataViewer::loadGraph(bool keep, QString *error)
{
    // A fresh load starts from the IrLel range; with keep the range chosen by the user stands.
    if (!keep)
        IrRangeCode = IrLel;
    // The flag returns to its former value on every way out, an exception included; until then
    // redrawGraph does nothing.
    const QScopedValueRollback<bool> loading(m_graphLoading, true);
    return !LoadTrendGraph || LoadTrendGraph(keep, error);
}

void DataViewer::redrawGraph()
{
    if (m_graphLoading || !w->tsmGraph->isVisible())
        return;
    w->tsmGraph->Refresh();
    w->tsmGraph->setFocus();
}

// The window is the viewer's parent and deletes it, so the browser's hook must not be called after
// the window is gone.
DataViewer *AttachDataViewer(frmMain *window, LogBrowser *browser)
{
    auto *viewer = new DataViewer(window, browser);
    browser->OpenDataView = [viewer] {
        QString error;
        if (viewer->OpenDataView(&error))
            return true;
        if (!error.isEmpty())
            viewer->reportFailure(error);
        return false;
    };
    return viewer;
}
