// The Export command: the text of the log or the graph's picture into a file the user names.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRadioButton>

#include "browser/BrowseDatasType.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "download/frmUpload.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "viewer/DataViewer.h"
#include "viewer/ExportFile.h"
#include "viewer/WaitCursor.h"

namespace {
constexpr int TabFilter = 1;
constexpr int ExportBusyState = 8;
const QString kLineEnd = QStringLiteral("\r\n");
// How long an export writes between two turns of the event loop (paint, Cancel, a log-off).
constexpr qint64 kTurnMs = 50;

frmUpload &progressWindow(QWidget *owner)
{
    frmUpload *window = owner->findChild<frmUpload *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new frmUpload(owner);
    return *window;
}
}  // namespace

bool DataViewer::exportToFile(QString *error)
{
    if (!TextView()) {
        // Its one filter becomes the last one chosen: a later copy of the table has no unit cells.
        const QString path = ExportFile::Choose(w, ExportFile::ProposedName(w->LastExportFile, QStringLiteral("bmp")),
                                                5712, &ExportFilterIndex);
        if (path.isEmpty() || !ExportFile::WriteGraphPicture(path, *w->tsmGraph, error))
            return false;
        w->LastExportFile = path;
        return true;
    }

    if (!ExportLogText)
        return true;
    const qint32 types = BrowseSelection().Types;
    const bool trends = types == clsInterval::IntervalTypes || types == clsAlarm::AlarmTypes;
    ExportFilterIndex = 0;
    const QString path =
        ExportFile::Choose(w, ExportFile::ProposedName(w->LastExportFile, QStringLiteral("csv")), trends ? 5704 : 5701,
                           &ExportFilterIndex);
    if (path.isEmpty())
        return false;
    WaitCursor wait;
    gBusyState = ExportBusyState;
    frmUpload &progress = progressWindow(w);
    progress.showModeless();
    const QString separator = ExportFilterIndex == TabFilter ? QStringLiteral("\t") : ListSeparator();
    // Every kind but the interval trend ends its text with one more line end, as when it was made whole.
    const bool lineBreak = types != clsInterval::IntervalTypes && types != clsInterval::BarHoleTypes;
    QElapsedTimer sinceTurn;  // the first line gives the first turn: the window shows at once
    const bool written = ExportFile::WriteTextFile(
        path,
        [&](const ExportFile::TextSink &sink) {
            // A long export shows its progress window and stops on Cancel or a log-off, the file as it was.
            const SampleLineSink lines = [&](QStringView piece) {
                if (!sinceTurn.isValid() || sinceTurn.elapsed() >= kTurnMs) {
                    QCoreApplication::processEvents();
                    sinceTurn.start();
                }
                return !progress.Canceled() && !TerminationSignals::signalled() && sink(piece.toString());
            };
            QString text;
            if (!ExportLogText(separator, lines, &text, error))
                return false;
            return sink(lineBreak ? text + kLineEnd : text);
        },
        error);
    // stopped by the user or a log-off: nothing to report
    if (!written && error && (progress.Canceled() || TerminationSignals::signalled()))
        error->clear();
    progress.Unload();
    gBusyState = 0;
    if (written)
        w->LastExportFile = path;
    return written;
}
