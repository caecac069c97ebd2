// The window's view switches and commands: table or graph, the graph's boxes, zoom and IR range,
// Print, Export, Summary and Return.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "browser/BrowseDatasType.h"
#include "browser/BrowseIcons.h"
#include "core/LocaleNumbers.h"
#include "graph/uclTsmGraph.h"
#include "logs/WholeLogTexts.h"
#include "logs/trend/clsAlarm.h"
#include "platform/Dialogs.h"
#include "print/frmPrint.h"
#include "platform/QmGrid.h"
#include "platform/RefusedInput.h"
#include "viewer/ExportFile.h"
#include "viewer/TrendGraphLoad.h"
#include "viewer/WaitCursor.h"
#include "viewer/export/DataSampleText.h"
#include "viewer/export/LogTextExport.h"
#include "viewer/export/TrendSampleExport.h"
#include "viewer/trendsearch/frmIntermittence.h"

namespace {
// Values are indexes into cmdBrowse. Index 1, the button never shown here, has no name, so it
// would fall to the default branch, which just redraws the graph.
enum Command { Print = 0, Export = 2, Summary = 3, Return = 4 };
constexpr int TabFilter = 1;
constexpr int UnitCellsFilter = 3;  // this filter and any after it put each unit into a cell of its own
}  // namespace

// Either option button ends up here, and the graph is loaded afresh, so a switch back to it starts
// from the loaded log.
void frmIntermittence::optBrowse_Click()
{
    showChosenView(true);
}

void frmIntermittence::showChosenView(bool loadGraph)
{
    WaitCursor wait;
    // Sampling 2 selects the Interval icons; any other value gets the Alarm ones.
    const bool intervalPicture = m_selection->Alarm().header().Sampling == 2;
    if (optBrowse[0]->isChecked()) {
        tsmGraph->hide();
        vfgBrowse->show();
        setWindowIcon(BrowseIcon(intervalPicture ? QStringLiteral("IntervalG") : QStringLiteral("AlarmG")));
    } else if (optBrowse[1]->isChecked()) {
        vfgBrowse->hide();
        tsmGraph->show();
        // Laid out first: the load draws the graph once, at the size it is shown.
        Form_Resize();
        QString error;
        // A failed load is reported, but the switch still completes: icon, layout and centring
        // follow as usual.
        if (loadGraph && !LoadSearchGraph(false, &error))
            reportFailure(error);
        setWindowIcon(BrowseIcon(intervalPicture ? QStringLiteral("Interval0") : QStringLiteral("Alarm0")));
    }
    // For the table this is the first layout after the switch; for the graph it is a second pass,
    // made once the load has run.
    Form_Resize();
    centreAlarmOnceShown();
}

void frmIntermittence::chkBrowse_Click(int Index)
{
    ApplyGraphBox(*tsmGraph, chkBrowse, Index);
    redrawGraph();
}

void frmIntermittence::cmbBrowse_Click()
{
    QString error;
    // A refused zoom text returns before the redraw, so the graph keeps the picture it had.
    if (!ApplyGraphZoom(*tsmGraph, cmbBrowse->currentText(), &error)) {
        reportFailure(error);
        return;
    }
    redrawGraph();
}

void frmIntermittence::optIr_Click(int Index)
{
    // While the guard is set, the buttons can be changed from code without altering UnitIR or
    // reloading the graph.
    if (IrOptionGuard)
        return;
    // Set before the load, which is told to keep the unit; it stays at the new value even if that
    // load fails.
    UnitIR = Index == 0 ? IrLel : IrVol;
    QString error;
    if (!LoadSearchGraph(true, &error)) {
        reportFailure(error);
        return;
    }
    tsmGraph->setFocus();  // the load drew the graph
}

void frmIntermittence::cmdBrowse_Click(int Index)
{
    QString error;
    switch (Index) {
    case Print:
    case Export:
        // refused lives until the end of the whole if statement, so it still covers the failure
        // report inside it.
        if (const RefusedInput refused(this); !(Index == Print ? printLog(&error) : exportToFile(&error))) {
            // A cancelled dialog is no failure to report.
            if (!error.isEmpty())
                reportFailure(error);
            // Cancel and failure both leave here without a redraw; success goes on to redrawGraph,
            // which also gives the graph the focus back.
            return;
        }
        break;
    case Summary:
        // A toggle: a hidden summary is shown and a shown one hidden. The layout must follow,
        // because the table and graph give up height to the summary.
        vfgSummary->setVisible(vfgSummary->isHidden());
        Form_Resize();
        break;
    case Return: close(); return;
    default: break;
    }
    redrawGraph();
}

void frmIntermittence::redrawGraph()
{
    // Callers need not check the view themselves: with the table showing, or during a load, this
    // leaves both picture and focus alone.
    if (m_graphLoading || tsmGraph->isHidden())
        return;
    tsmGraph->Refresh();
    tsmGraph->setFocus();
}

bool frmIntermittence::printLog(QString *error)
{
    WaitCursor wait;
    BrowseDatasType &sel = *m_selection;
    frmPrint print;
    // The bool becomes the print type: 1 for the graph, 0 for the report.
    print.PrintType = optBrowse[1]->isChecked();
    print.UnitIR = UnitIR;
    print.DataType = sel.Types;
    print.SeqNo = sel.Alarm().SeqNo();
    print.ModelName = sel.ModelName();
    // Lent by address: the log stays with m_selection, which outlives the local print object.
    print.AlarmData = &sel.Alarm();
    print.frmObj = this;
    return print.GoPrinter(error);
}

bool frmIntermittence::ExportLogText(const QString &separator, QString *text, QString *error)
{
    // the file holds the stored texts whole, where the windows show them cut
    const WholeLogTexts whole(&m_selection->Alarm(), error);
    // whole lives until this method returns, so the export below runs while the uncut texts are
    // loaded. On failure *text is left untouched.
    if (!whole.loaded())
        return false;
    DataSampleText out(separator, ExportFilterIndex >= UnitCellsFilter);
    return MakeExportText(
        [&] {
            ExportAlarmTrend(m_selection->Alarm(), out);
            *text = out.takeText();
        },
        error);
}

bool frmIntermittence::exportToFile(QString *error)
{
    if (optBrowse[1]->isChecked()) {
        const QString path = ExportFile::Choose(this, ExportFile::ProposedName(LastExportFile, QStringLiteral("bmp")),
                                                5712, &ExportFilterIndex);
        // An empty path means the user cancelled: error stays as it was, and the caller reports
        // nothing.
        if (path.isEmpty() || !ExportFile::WriteGraphPicture(path, *tsmGraph, error))
            return false;
        // Remembered only after a successful write, so a cancelled or failed export does not
        // change the name proposed next time.
        LastExportFile = path;
        return true;
    }
    const QString path = ExportFile::Choose(this, ExportFile::ProposedName(LastExportFile, QStringLiteral("csv")),
                                            5704, &ExportFilterIndex);
    if (path.isEmpty())
        return false;
    // Created after the dialog has closed, so the wait cursor covers just the making and writing
    // of the text.
    WaitCursor wait;
    // Filter 1 gives tabs, every other filter the list separator. Filter 3 thus uses the list
    // separator and, through ExportLogText, separate unit cells.
    const QString separator = ExportFilterIndex == TabFilter ? QStringLiteral("\t") : ListSeparator();
    QString text;
    if (!ExportLogText(separator, &text, error) ||
        !ExportFile::WriteText(path, text + QStringLiteral("\r\n"), error))
        return false;
    LastExportFile = path;
    return true;
}
