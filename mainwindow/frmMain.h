#pragma once
// The main window: seven page frames, the menu column, the layout routine, the page switch, the
// database opening with its lock file, and closing.
//
// Control conventions (every subsystem that works on these pages follows them):
// - Each control of the window is a public member named as the design names it: `cmdDetail`,
//   `vfgLog`, `rtbLog`. A control array is a std::array of pointers indexed as the design indexes
//   it: `cmdInst[3]`, `fraMenu[0]`, `lblStatus[11]`. An index the design never uses holds nullptr
//   (`lblStatus[10]`).
// - objectName: the member's name for a single control ("cmdDetail"); name, "_" and index for an
//   element of an array ("cmdInst_3", "fraMenu_0").
// - Kinds: frames are QGroupBox (captioned) or QWidget (the centred inner frames and picture boxes);
//   cmd QPushButton, chk QCheckBox, opt QRadioButton, cmb QComboBox, txt QLineEdit, lbl QLabel,
//   shp QmShape, vfg QmGrid, rtbLog QTextEdit, tvwLog QTreeWidget, lvwLog QTreeWidget (list in report
//   form), tsmGraph uclTsmGraph.
// - A control's Tag is its dynamic property "Tag" (`fraIr->setProperty("Tag", "False")`); a
//   button's background colour goes through `SetBackColor` / `BackColor`.
// - Positions and sizes are twips through platform/Twips.h; controls are placed only by
//   `Form_Resize`; a subsystem that changes a page, a mode or a grid calls `Form_Resize` afterwards.
// - The work of the other subsystems on these pages is reached through the hooks below; each
//   subsystem sets its own hooks in `AttachSubsystems` (mainwindow/frmMainSubsystems.cpp).
#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "platform/LockFile.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QmGrid;
class QmShape;
class clsInstrument;
class uclQmif;
class uclTsmGraph;

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Load step, run inside the start-up window's hand-over. False: the program must end at once
    // (the database is held by another program; the message has been shown).
    bool Form_Load();
    // Activation: first time shows the download page; always runs the layout.
    void Form_Activate();
    void Form_Resize();
    void cmdInst_Click(int Index);
    // Hides every page frame, shows fraMenu[frame] and lays it out.
    void ShowPage(int frame);
    void SaveSettings();
    void SetDefaults();
    void LoadCaptions();
    // False: the database is held by another program; the message has been shown and the program
    // must end at once.
    bool PrepareDatabase();
    // Looked at before the start touches any file: false when another program holds the database's
    // lock file (its message has been shown; the program must end at once, every file as it was).
    bool DatabaseFree();
    // A close request from the session (SIGTERM, SIGHUP, SIGINT): closes without the "End ?" question, once
    // no instrument operation runs.
    void closeWithoutQuestion();
    // The display is gone and the process ends now: what needs no window is still done (the
    // settings written, the lock released), without a question.
    void closeWithoutDisplay();
    // The window has closed for good: the program ends.
    bool Closed() const { return m_closed; }
    // Load steps 9 to 11, which the soft reset after a power-off runs again: the font button's
    // caption, the colour buttons, the application font on every control.
    void ShowFontButtonCaption();
    void ShowColourButtons();
    void ApplyFonts();

    clsInstrument &CurrentInstrument();
    static void SetBackColor(QWidget *control, const QColor &color);
    static QColor BackColor(const QWidget *control);
    // The page frame that is showing, -1 when none.
    int shownPage() const;
    // Where the page's controls stand, one after another (empty for no page).
    QList<QRect> placements(int page) const;

    // Members of the window shared with the other subsystems.
    bool FirstActivation = false;
    bool AutoBoxesReady = true;
    bool OptionGridBusy = false;
    bool HistoryGridBusy = false;
    bool BumpListEmpty = false;
    bool NewDataFlag = false;
    bool ShowingStoredInstrument = false;
    bool CalReadingsActive = false;
    QString LastExportFile;
    QString DumpFilePath;
    // Why downloads cannot be stored (the database found unusable at start); empty when they can.
    QString StoreRefusal;
    qint32 TickCount = 0;
    std::array<QColor, 2> StatusOnColor;     // 0 fill, 1 border
    std::array<QColor, 2> StatusOffColor;
    std::array<QColor, 2> StatusErrorColor;
    QTimer *tmrInter = nullptr;
    uclQmif *uclQM5530 = nullptr;  // the link to the instrument

    // Hooks of the other subsystems; an unset hook does nothing.
    std::function<void()> ShowInstrumentIdentity;              // download page
    std::function<void(clsInstrument &)> ShowInstrumentInfo;   // instruments page
    std::function<void()> BuildLogTree;                        // log browse page
    std::function<void()> RefreshBrowsePage;
    std::function<bool(QString *error)> FillDataTable;         // data viewer page: the selection's table
    std::function<void(int channel, const QColor &)> SetGraphColor;  // and a channel's colour in its graph
    std::function<void()> ShowLatestCalibrationList;           // history page
    std::function<void()> ShowLatestBumpList;
    std::function<void()> ShowInstrumentSettings;              // option page
    std::function<void()> NoteUnwrittenEdits;                  // option page, before a lost link drops them
    std::function<void()> FillSerialList;                      // time summary page
    std::function<bool()> OpenInstrumentPort;                  // the link, at load
    std::function<bool()> CommandRunning;                      // download workflow: a command or run goes on
    std::function<bool(QString *why)> DumpListCommand;         // the memory dump list on the user's command
    std::function<void(const std::function<void()> &work)> HoldRunsWhile;  // no automatic run inside the work
    std::function<void()> RotateSerialLogs;

    // Page frames and menu.
    std::array<QGroupBox *, 7> fraMenu{};
    std::array<QPushButton *, 7> cmdInst{};

    // Download page.
    std::array<QGroupBox *, 4> fraDown{};
    std::array<QmShape *, 4> shpStatus{};
    std::array<QLabel *, 12> lblStatus{};
    std::array<QLabel *, 2> lblTitle{};
    QTextEdit *rtbLog = nullptr;
    QWidget *fraDown3Ceneter = nullptr;
    QWidget *picOptionToTalmo = nullptr;
    QLineEdit *txtSuffix = nullptr;
    std::array<QCheckBox *, 3> chkAutoLoad{};
    std::array<QPushButton *, 5> cmdDown{};
    QPushButton *cmdInportDat = nullptr;

    // Instruments page.
    QGroupBox *fraInst = nullptr;
    QWidget *fraInstCeneter = nullptr;
    std::array<QLabel *, 10> lblInst{};
    QmGrid *vfgInst = nullptr;
    QmGrid *vfgBump = nullptr;
    QmGrid *vfgInstSensor = nullptr;

    // Log browse page.
    QTreeWidget *tvwLog = nullptr;
    QGroupBox *fraLog = nullptr;
    QWidget *fraLogCenter = nullptr;
    std::array<QCheckBox *, 3> chkLog{};
    QTreeWidget *lvwLog = nullptr;
    QmGrid *vfgLog = nullptr;
    QPushButton *cmdDetail = nullptr;
    QCheckBox *chkRawData = nullptr;
    QPushButton *cmdLogInst = nullptr;

    // Data viewer page.
    std::array<QRadioButton *, 2> optBrowse{};
    QCheckBox *chkEvent = nullptr;
    QCheckBox *chkOutline = nullptr;
    QmGrid *vfgSummary = nullptr;
    QmGrid *vfgBrowse = nullptr;
    uclTsmGraph *tsmGraph = nullptr;
    std::array<QCheckBox *, 8> chkBrowse{};
    QComboBox *cmbBrowse = nullptr;
    QGroupBox *fraIr = nullptr;
    std::array<QRadioButton *, 2> optIr{};
    std::array<QLabel *, 6> lblIrCh{};
    std::array<QPushButton *, 5> cmdBrowse{};

    // History page.
    QGroupBox *fraMenu41 = nullptr;
    QGroupBox *fraMenu42 = nullptr;
    std::array<QRadioButton *, 3> optHistory{};
    std::array<QRadioButton *, 3> optBumpHistory{};
    QmGrid *vfgHistory = nullptr;
    QmGrid *vfgBumpHistory = nullptr;
    QPushButton *cmdLastCal = nullptr;
    QPushButton *cmdLastBump = nullptr;

    // Option page.
    std::array<QGroupBox *, 3> fraOption{};
    QWidget *fraOptionCenter0 = nullptr;
    QWidget *fraOptionCenter1 = nullptr;
    std::array<QPushButton *, 9> cmdOptionDisp{};
    std::array<QLabel *, 15> lblOption{};
    std::array<QLineEdit *, 3> txtOption{};
    QComboBox *cmbStation = nullptr;
    QComboBox *cmbUser = nullptr;
    QComboBox *cmbInterval = nullptr;
    QComboBox *cmbIntermittence = nullptr;
    QCheckBox *chkOverWrite = nullptr;
    QComboBox *cmbDateFormat = nullptr;
    QLabel *lblO4 = nullptr;
    QCheckBox *chkO4 = nullptr;
    std::array<QCheckBox *, 2> Check1{};
    QLabel *lblXA = nullptr;
    QCheckBox *chkXA = nullptr;
    std::array<QPushButton *, 4> cmdOption{};
    QmGrid *vfgCal = nullptr;
    std::array<QPushButton *, 3> cmdCal{};
    QmGrid *vfgOption = nullptr;
    QLabel *lblUnwritten = nullptr;  // the edits a lost link dropped, until the instrument is read again
    QScrollArea *scrUnwritten = nullptr;  // shows lblUnwritten, which scrolls where the grid leaves no room

    // Time summary page.
    QComboBox *cmbSerial = nullptr;
    QmGrid *vfgTimeSummary = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QCheckBox *, 8> chkItem{};
    QPushButton *cmdSave = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void CreateDownloadPage();
    void CreateInstrumentPage();
    void CreateLogPage();
    void CreateViewerPage();
    void CreateHistoryPage();
    void CreateOptionPage();
    void CreateTimeSummaryPage();
    void ApplyWindowSettings();
    QString DefaultGasName(int channel) const;

    void LayoutDownloadPage(double PW, double PH);
    void LayoutInstrumentPage(double PW, double PH);
    void LayoutLogPage(double PW, double PH);
    void LayoutViewerPage(double PW, double PH);
    void LayoutHistoryPage(double PW, double PH);
    void LayoutOptionPage(double PW, double PH);
    void LayoutTimeSummaryPage(double PW, double PH);

    // False when another program held the file, so that nothing of the upgrade could be stored;
    // failure: the first write of it that the file refused for a reason of its own (DbErrorText).
    // lacking: what the upgraded file still lacks of the schema, tables and columns (MissingTables,
    // MissingColumns), then key columns of another type (WrongKeyColumns). A file that is refused so,
    // or for a failure, keeps nothing of the upgrade: it is left as it was.
    bool UpgradeDatabase(QString &failure, QStringList &lacking, QStringList &wrongKeys);
    void Closing();

    std::unique_ptr<clsInstrument> m_currentInstrument;
    LockFile m_lock;
    bool m_closeWithoutQuestion = false;
    bool m_closed = false;
    bool m_inResize = false;
};

// Sets the hooks of every subsystem that works on the main window's pages.
void AttachSubsystems(frmMain *window);
