#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

class BrowseDatasType;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QmGrid;
class frmMain;
class uclTsmGraph;

// The trend-search window: a second, modal data view of the alarm trend that the data viewer found
// around an event (gTrendSearchTarget), as table, graph and summary sheet, with the main window's
// view choices, and its Print and Export commands. One window serves every opening of a program
// run: closing hides it and keeps its members (the loaded record, the last export file).
class frmIntermittence : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 IrLel = -173;
    static constexpr qint16 IrVol = -175;

    explicit frmIntermittence(frmMain *mainWindow);
    ~frmIntermittence() override;

    // Properties the opener sets before showing the window.
    void setModelName(const QString &name);
    void setUnitIR(qint16 code) { UnitIR = code; }

    // Sets the window up from the main window's view and loads the handed-over log; runs before
    // every showing. False with the reason when the log could not be read (the window then shows
    // no log).
    bool Form_Load(QString *error = nullptr);
    void Form_Resize();

    // Control handlers.
    void optBrowse_Click();
    void chkBrowse_Click(int Index);
    void cmbBrowse_Click();
    void optIr_Click(int Index);
    void cmdBrowse_Click(int Index);

    // Fills the graph from the loaded log; keepUnit holds the IR range and the channel boxes.
    bool LoadSearchGraph(bool keepUnit, QString *error);
    // The loaded log as delimited text; its column layout follows ExportFilterIndex.
    bool ExportLogText(const QString &separator, QString *text, QString *error);

    BrowseDatasType &BrowseSelection() { return *m_selection; }

    qint16 UnitIR = IrLel;
    bool IrOptionGuard = false;
    QString LastExportFile;
    // The filter chosen in the last save dialog (0 the first).
    int ExportFilterIndex = 0;

    // Controls, named and indexed as in the main window's data viewer.
    QGroupBox *fraMenu = nullptr;
    std::array<QRadioButton *, 2> optBrowse{};
    QCheckBox *chkEvent = nullptr;  // built hidden, never shown here
    std::array<QCheckBox *, 8> chkBrowse{};
    std::array<QLabel *, 2> lblTitle{};  // only 1, the zoom label
    QComboBox *cmbBrowse = nullptr;
    std::array<QPushButton *, 5> cmdBrowse{};  // 1 built hidden, never shown here
    QGroupBox *fraIr = nullptr;
    std::array<QRadioButton *, 2> optIr{};
    std::array<QLabel *, 6> lblIrCh{};
    uclTsmGraph *tsmGraph = nullptr;
    QmGrid *vfgBrowse = nullptr;
    QmGrid *vfgSummary = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectControls();
    void loadCaptions();
    bool LoadSearchRecord(QString *error);
    bool ShowDataTable(QString *error);
    void centreAlarmOnceShown();
    void setOption(QRadioButton *option, bool checked);
    // Shows the table or the graph as the options say; loadGraph loads the graph afresh for it.
    void showChosenView(bool loadGraph);
    void redrawGraph();
    // False with no reason when the user cancelled.
    bool exportToFile(QString *error);
    // The print window: the graph, or the report with this window's data table. False with no reason
    // when the user chose no printer.
    bool printLog(QString *error);
    void reportFailure(const QString &error);

    frmMain *m_main;
    std::unique_ptr<BrowseDatasType> m_selection;
    bool m_centreAlarm = false;  // the table's alarm row is still to be centred in its view
    bool m_graphLoading = false;  // the load draws the whole graph once: the handlers it runs draw nothing
};
