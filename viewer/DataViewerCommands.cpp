// The page's command buttons: print, copy, export, the summary sheet and the way back.
#include <QClipboard>
#include <QGuiApplication>

#include <optional>

#include "browser/BrowseDatasType.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "platform/RefusedInput.h"
#include "platform/TerminationSignals.h"
#include "viewer/DataViewer.h"
#include "viewer/WaitCursor.h"
#include "viewer/export/LogTextExport.h"

namespace {
// The values are the positions of the buttons in cmdBrowse, as connectControls passes them;
// setCommands relies on the same order.
enum Command { Print = 0, ToClipboard = 1, Export = 2, Summary = 3, Return = 4 };
}  // namespace

void DataViewer::cmdBrowse_Click(int Index)
{
    QString error;
    bool ok = true;
    std::optional<RefusedInput> refused;
    // Held in an optional outside the switch, the object lives until the handler returns, through
    // the failure message and the redraw; Summary and Return create none.
    if (Index == Print || Index == ToClipboard || Index == Export)
        refused.emplace(w);
    switch (Index) {
    case Print:
        if (PrintLog) {
            WaitCursor wait;
            // The first argument asks for a graph printout, so the text view passes false and gets
            // the table report.
            ok = PrintLog(!TextView(), &error);
        }
        break;
    case ToClipboard: ok = copyToClipboard(&error); break;
    case Export: ok = exportToFile(&error); break;
    case Summary:
        // Setting visible to the present hidden state toggles the sheet; the resize then lays the
        // page out again.
        w->vfgSummary->setVisible(w->vfgSummary->isHidden());
        w->Form_Resize();
        break;
    case Return: w->cmdInst_Click(2); break;
    default: break;
    }
    if (!ok) {
        // A cancelled dialog is no failure to report.
        if (!error.isEmpty())
            reportFailure(error);
        return;
    }
    redrawGraph();
}

bool DataViewer::copyToClipboard(QString *error)
{
    WaitCursor wait;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (TextView()) {
        if (!ExportLogText)
            return true;
        // a log-off stops a long copy, the clipboard as it was
        QString copied, rest;
        const SampleLineSink lines = [&copied](QStringView piece) {
            copied += piece;
            return !TerminationSignals::signalled();
        };
        // The signal is tested once more after the text is made, so one that came after the last
        // piece also leaves the clipboard alone. The rest is added behind the collected lines, and
        // the clipboard is set once, with the whole text.
        return ExportLogText(QStringLiteral("\t"), lines, &rest, error) && !TerminationSignals::signalled()
               && MakeExportText(
                   [&] {
                       copied += rest;
                       clipboard->setText(copied);
                   },
                   error);
    }
    clipboard->setImage(w->tsmGraph->Picture()->image());
    return true;
}
