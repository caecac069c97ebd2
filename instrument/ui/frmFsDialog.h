#pragma once
#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QmGrid;
class clsInstrument;

// The detail-settings window: edits a private copy of the caller's instrument record (the station
// and user lists, and a hidden settings grid) and on OK copies back only what changed, raising the
// change flags of the caller's record. Cancel keeps the caller's record as it was.
class frmFsDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmFsDialog(QWidget *parent = nullptr);
    ~frmFsDialog() override;

    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *instrument) { m_instrument = instrument; }
    // The private copy (valid after the first activation).
    clsInstrument &WorkInstrument();

    // Captions and fonts; the next showing fills the copy and the grids again.
    void Form_Load();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdStationExport_Click() { exportList(vfgStation, true); }
    void cmdUserExport_Click() { exportList(vfgUser, false); }
    void cmdStationImport_Click() { importList(vfgStation, true); }
    void cmdUserImport_Click() { importList(vfgUser, false); }
    // False when a cell of the list is marked invalid.
    bool ValidateStationList() const;
    bool ValidateUserList() const;

    QLabel *LblStation;
    QmGrid *vfgStation;
    QPushButton *cmdStationExport;
    QPushButton *cmdStationImport;
    QLabel *lblUser;
    QmGrid *vfgUser;
    QPushButton *cmdUserExport;
    QPushButton *cmdUserImport;
    QLabel *lblSpaceCount;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QmGrid *vfgDatas;

    static QColor ValidColor() { return QColor(255, 255, 255); }
    static QColor InvalidColor() { return QColor(255, 0, 0); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Activate();
    static void CopyInstrumentSettings(clsInstrument &destination, const clsInstrument &source, bool changedOnly);
    void FillSettingsGrid();
    void AddSettingsRow(int row, const QString &label, int value, int kind, const QString &list);
    int SettingRowToCode(int row) const;
    void ReadSettingsGrid();

    // Station and user lists (frmFsDialogLists.cpp).
    void setUpIdGrid(QmGrid *grid);
    void FillIdLists();
    void fillIdGrid(QmGrid *grid, QString (clsInstrument::*entry)(int) const);
    void markIdCell(QmGrid *grid, int row);
    void ShowLeftSpaceCount(QmGrid *grid, const QString *editorText = nullptr);
    void exportList(QmGrid *grid, bool station);
    void importList(QmGrid *grid, bool station);
    static bool listValid(const QmGrid *grid);

    clsInstrument *m_instrument = nullptr;
    std::unique_ptr<clsInstrument> m_work;
    bool m_activated = false;
};
