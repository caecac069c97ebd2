#pragma once
#include <QColor>
#include <QObject>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class clsInstrument;
class frmFsDialog;
class frmMain;
class frmUpload;
class QWidget;

// The option page of the main window: shows the connected instrument's settings, takes the user's
// edits into frmMain::CurrentInstrument (raising change flags), checks them against the
// instrument's limits, uploads the flagged ones, sets the instrument's clock, and serves the
// display-option buttons and the clocks. Filling the page never changes the record.
class OptionPage : public QObject {
    Q_OBJECT
public:
    explicit OptionPage(frmMain *window);
    ~OptionPage() override;

    // Fills the whole page from the record; the page is usable afterwards whatever the record holds.
    // Filled from an instrument read, it no longer names edits a lost link dropped.
    void ShowInstrumentSettings();
    // The link is lost: names the edits still flagged, which the instrument has not confirmed and
    // which are about to be dropped.
    void NoteUnwrittenEdits();

    // Settings grid events.
    void vfgOption_BeforeEdit(int Row, int Col, bool &Cancel);
    void vfgOption_ValidateEdit(int Row, int Col, bool &Cancel);
    void vfgOption_AfterEdit(int Row, int Col);
    // Command buttons: 0 "Update", 1 "Date/Time Set"; the others do nothing.
    void cmdOption_Click(int Index);
    // Display buttons: 0 font, 1..6 graph colours, 7 detail settings, 8 "FRAM DUMP".
    void cmdOptionDisp_Click(int Index);
    void tmrInter_Timer();

    // Background of the grid cells the user may not edit.
    QColor LockedColor() const;
    static QColor InvalidColor() { return QColor(255, 0, 0); }
    // Characters the identity box holds: 0 serial number, 1 station ID, 2 user ID.
    static int IdBoxLength(int Index);

    // The detail-settings dialog, created on first use and kept.
    frmFsDialog *DetailDialog();

private:
    clsInstrument &record();
    bool instrumentDataPresent();
    void fillSelections();
    void fillSwitches();
    void fillInstrumentGrid();
    void fillBlankGrid();
    void prepareGrid(bool withData);
    void lockCells(int row, int col1, int col2);
    void ValidateOptionGrid();
    void ValidateAlarmCells();
    void txtOption_Validate(int Index);
    void storeGridValue(int channel, int column, float value);
    float gridValue(int channel, int column);
    frmUpload &transferWindow();
    // The page and the menu, locked while the instrument is written or read: nothing on them may
    // change the record or start a command meanwhile.
    class OperationLock {
    public:
        explicit OperationLock(frmMain *w);
        ~OperationLock();
        OperationLock(const OperationLock &) = delete;
        OperationLock &operator=(const OperationLock &) = delete;

    private:
        std::vector<std::pair<QWidget *, bool>> m_locked;
    };
    // Says so and returns true while live readings, a command or an automatic run hold the link.
    bool refusedWhileLinkHeld();
    // The question was about the instrument connected as it was asked: one plugged in since gets
    // nothing, and the user is told.
    bool refusedForAnotherInstrument(int title);
    // Runs one write to the instrument with the transfer window shown and the page locked, and
    // reports its result. The operation tells through its argument when it had nothing to send.
    bool runUpload(const std::function<bool(bool &attempted)> &operation);
    // The instrument's EF memory into the dump list, refused while the link is held otherwise.
    void FramDump();
    void connectControls();
    QStringList unwrittenEdits();
    void clearUnwrittenNote();

    frmMain *w;
    frmFsDialog *m_detail = nullptr;  // a child of the window
    // An upload runs, or one that failed had sent some of the edits still flagged: those may have
    // reached the instrument. Settled once no edit is flagged.
    bool m_uploadUnsettled = false;
};

// Creates the option page of the window and sets its hook.
void AttachOptionPage(frmMain *window);
