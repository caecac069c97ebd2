#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <functional>

#include "viewer/export/DataSampleText.h"

class QAction;
class QMenu;
class BrowseDatasType;
class LogBrowser;
class LogRecord;
class frmMain;

// The data viewer page of the main window (fraMenu 3): one stored log, the one the browser's
// selection names, reloaded from the database and shown as summary sheet, table and graph; the page's
// view controls and commands. A failed reload or refresh is reported and leaves the page empty
// rather than half built.
class DataViewer : public QObject {
    Q_OBJECT
public:
    static constexpr int CommonEvents = 1000;  // the graph's event list shared by all series
    static constexpr qint16 IrLel = -173;
    static constexpr qint16 IrVol = -175;

    DataViewer(frmMain *window, LogBrowser *browser);

    BrowseDatasType &BrowseSelection() const;
    frmMain *window() const { return w; }

    // Sets the page up for the selection's kind, reloads its record and builds the sheet, the table
    // and the graph. False with the reason when a reload or a build failed (the page is then
    // emptied); false with no reason when nothing is selected (the message has been shown).
    bool OpenDataView(QString *error = nullptr);
    // Refills the summary sheet and, in the table view, the table. False with the reason on failure.
    bool ShowDetailView(QString *error = nullptr);
    // Table chosen, or a bar hole, which has the summary sheet alone.
    bool TextView() const;

    // Control handlers; a failure is reported to the user.
    void optBrowse_Click();
    void chkBrowse_Click(int Index);
    void chkEvent_Click();
    void chkOutline_Click();
    void cmbBrowse_Click();
    void optIr_Click(int Index);
    void cmdBrowse_Click(int Index);
    // The right click on a record of the calibration-history table: unless one of its gases has a
    // reading before calibration and none after, keeps the record's before row in gCertificateRow and
    // offers the pop-up item "Report". Not in the Japanese interface, unless debugging.
    void vfgBrowse_MouseDown(Qt::MouseButton button, const QPoint &point);

    QMenu *mnuCertificate = nullptr;
    QAction *btnCertificate = nullptr;
    // The item "Report": issues the certificate of the record gCertificateRow names. Unset: the
    // pop-up menu is not offered.
    std::function<void()> IssueCertificate;

    // False after every opening; the first switch between table and graph builds the view not yet built.
    bool ViewSwitched = false;
    // The view the page last showed: true the table, false the graph.
    bool TableShown = true;
    qint16 IrRangeCode = IrLel;
    // Set while the graph loading selects the IR option, whose handler then does nothing.
    bool IrRangeUpdating = false;

    // Fills the graph from the selection's trend; keep holds the channel boxes and the IR range.
    // Unset: the graph stays as it is.
    std::function<bool(bool keep, QString *error)> LoadTrendGraph;
    // The print window: a graph printout or the table report of the selection. Unset: nothing printed.
    std::function<bool(bool graphPrintout, QString *error)> PrintLog;
    // The selection as delimited text; its column layout follows ExportFilterIndex. With file set
    // every line goes there as it is made (false from it stops the text) and no text is given.
    // Unset: the copy and the text export do nothing.
    std::function<bool(const QString &separator, const SampleLineSink &file, QString *text, QString *error)>
        ExportLogText;
    // The filter chosen in the last save dialog (0 the first).
    int ExportFilterIndex = 0;

    void reportFailure(const QString &error);

private:
    void connectControls();
    bool setUpKind(QString *error);
    bool reload(LogRecord &record, bool emptied, QString *error);
    bool reloadInterval(QString *error);
    // A trend's sheet, table and, from 5 samples on, graph.
    bool buildTrend(qint32 samples, QString *error);
    void tableOnly();
    void setCommands(bool print, bool summary);
    void setPageCaption(int kindText);
    // What a failed opening or refresh leaves: no log shown, the commands off.
    void emptyPage();
    // The load ends by drawing the whole graph where it is shown: the handlers it runs on the way
    // draw nothing.
    bool loadGraph(bool keep, QString *error);
    void redrawGraph();
    bool copyToClipboard(QString *error);
    // False with no reason when the user cancelled.
    bool exportToFile(QString *error);

    frmMain *w;
    LogBrowser *m_browser;
    bool m_graphLoading = false;
};

// Creates the page's viewer on the window and lets the browser's "View Data" button open it.
DataViewer *AttachDataViewer(frmMain *window, LogBrowser *browser);
