// The detail-settings window: the private copy of the instrument, the hidden settings grid, OK and
// Cancel. The station and user lists are in frmFsDialogLists.cpp.
#include "instrument/ui/frmFsDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "platform/AppFont.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"

namespace {
// Creates a child widget at a position and size given in twips. The widget belongs to its Qt
// parent, so the dialog's members are plain pointers that nobody deletes.
template <typename T>
T *make(QWidget *parent, const char *name, double l, double t, double w, double h)
{
    T *c = new T(parent);
    c->setObjectName(QLatin1String(name));
    Twips::setGeometry(c, l, t, w, h);
    return c;
}

using Getter = int (clsInstrument::*)() const;
using Setter = void (clsInstrument::*)(const int &);

// The rows of the settings grid. An empty list makes a number row.
struct SettingRow {
    // Grid row the setting occupies. It must match the case for that row in SettingRowToCode.
    int row;
    int label;
    Getter get;
    Setter set;
    // Choices separated by "|". The position of a choice is the code the instrument record holds,
    // so their order must not change.
    QString list;
};

QString offOn() { return QStringLiteral("Off|On"); }

// Both FillSettingsGrid and ReadSettingsGrid walk this table, so what is shown and what is read
// back stay in step. Each entry names its own row, so the order of the entries does not matter. A
// new list row also needs a case in SettingRowToCode, or ReadSettingsGrid would store the default
// -1.
std::vector<SettingRow> settingRows()
{
    return {
        {1, 8004, &clsInstrument::AlarmMode, &clsInstrument::setAlarmMode, GetResText(8005) + "|" + GetResText(8006)},
        {3, 8007, &clsInstrument::CalLimit, &clsInstrument::setCalLimit, QString()},
        {2, 8009, &clsInstrument::LogOverWrite, &clsInstrument::setLogOverWrite, offOn()},
        {4, 8010, &clsInstrument::DispCalLimit, &clsInstrument::setDispCalLimit, offOn()},
        {5, 8011, &clsInstrument::CalCheck, &clsInstrument::setCalCheck,
         GetResText(8012) + "|" + GetResText(8013) + "|" + GetResText(8014)},
        {7, 8023, &clsInstrument::LcdBackLight, &clsInstrument::setLcdBackLight, QString()},
        {6, 8027, &clsInstrument::autoBackLight, &clsInstrument::setautoBackLight, offOn()},
        {8, 8037, &clsInstrument::AlarmOnOff, &clsInstrument::setAlarmOnOff, offOn()},
        {9, 8029, &clsInstrument::BumpTime, &clsInstrument::setBumpTime, QStringLiteral("30|45|60|90")},
        {10, 8030, &clsInstrument::BumpThreshold, &clsInstrument::setBumpThreshold, QStringLiteral("10|20|30|40|50")},
        {11, 8032, &clsInstrument::BumpFailCalTime, &clsInstrument::setBumpFailCalTime, QStringLiteral("90|120")},
        {12, 8031, &clsInstrument::BumpFailAfter, &clsInstrument::setBumpFailAfter, offOn()},
        {14, 8019, &clsInstrument::AutoZero, &clsInstrument::setAutoZero, offOn()},
        {15, 8020, &clsInstrument::DemandZero, &clsInstrument::setDemandZero, offOn()},
    };
}

QString upperTrim(const QString &text)
{
    return text.trimmed().toUpper();
}
}  // namespace

frmFsDialog::frmFsDialog(QWidget *parent) : QDialog(parent)
{
    TextFit::keepFitted(this);
    setObjectName(QStringLiteral("frmFsDialog"));
    resize(Twips::toPixelsX(10005), Twips::toPixelsY(7110));
    LblStation = make<QLabel>(this, "LblStation", 480, 480, 3135, 315);
    vfgStation = make<QmGrid>(this, "vfgStation", 480, 795, 3135, 5235);
    cmdStationExport = make<QPushButton>(this, "cmdStationExport", 3720, 4800, 1095, 555);
    cmdStationImport = make<QPushButton>(this, "cmdStationImport", 3720, 5460, 1095, 555);
    lblUser = make<QLabel>(this, "lblUser", 5160, 480, 3135, 315);
    vfgUser = make<QmGrid>(this, "vfgUser", 5160, 795, 3135, 5235);
    cmdUserExport = make<QPushButton>(this, "cmdUserExport", 8460, 4800, 1095, 555);
    cmdUserImport = make<QPushButton>(this, "cmdUserImport", 8460, 5460, 1095, 555);
    lblSpaceCount = make<QLabel>(this, "lblSpaceCount", 4800, 6480, 1575, 255);
    lblSpaceCount->setText(QStringLiteral("(Left space 0)"));
    cmdOK = make<QPushButton>(this, "cmdOK", 6360, 6360, 1572, 492);
    cmdCancel = make<QPushButton>(this, "cmdCancel", 8160, 6360, 1572, 492);
    vfgDatas = make<QmGrid>(this, "vfgDatas", 120, 3360, 2295, 2955);
    vfgDatas->hide();
    // Push buttons in a QDialog are auto-default and take over the Enter key when they get the
    // focus. Turning that off for these four leaves Enter with OK.
    for (QPushButton *b : {cmdStationExport, cmdStationImport, cmdUserExport, cmdUserImport})
        b->setAutoDefault(false);
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmFsDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFsDialog::cmdCancel_Click);
    connect(cmdStationExport, &QPushButton::clicked, this, &frmFsDialog::cmdStationExport_Click);
    connect(cmdUserExport, &QPushButton::clicked, this, &frmFsDialog::cmdUserExport_Click);
    connect(cmdStationImport, &QPushButton::clicked, this, &frmFsDialog::cmdStationImport_Click);
    connect(cmdUserImport, &QPushButton::clicked, this, &frmFsDialog::cmdUserImport_Click);
    // Both grids must exist before this point, because eventFilter compares the watched object
    // with both pointers.
    setUpIdGrid(vfgStation);
    setUpIdGrid(vfgUser);
}

// Defined here, where clsInstrument is a complete type. The header only declares that class, and
// the unique_ptr cannot delete an incomplete type.
frmFsDialog::~frmFsDialog() = default;

// Creates the private copy on first use and then returns the same object for the life of the
// dialog. Until Form_Activate has run it holds a default record, not the caller's values.
clsInstrument &frmFsDialog::WorkInstrument()
{
    if (!m_work)
        m_work = std::make_unique<clsInstrument>();
    return *m_work;
}

void frmFsDialog::Form_Load()
{
    setFont(ToQFont(gAppFont));
    setWindowTitle(GetResText(8025));
    cmdOK->setText(GetResText(7010));
    cmdCancel->setText(GetResText(7011));
    // The button captions break into two lines at their run of blanks.
    static const QRegularExpression gap(QStringLiteral(" {2,}"));
    // Each run of two or more blanks becomes one line break and a single blank stays, so "A   B C"
    // turns into "A" above "B C".
    const QString exportText = GetResText(8039).replace(gap, QStringLiteral("\n"));
    const QString importText = GetResText(8040).replace(gap, QStringLiteral("\n"));
    cmdStationExport->setText(exportText);
    cmdUserExport->setText(exportText);
    cmdStationImport->setText(importText);
    cmdUserImport->setText(importText);
    LblStation->setText(GetResText(8038));
    lblUser->setText(GetResText(8045));
    // Lets the next showing fill the copy and the grids again. Without this reset a second showing
    // would still present the earlier contents.
    m_activated = false;
}

void frmFsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// Runs on each show event but does its work once per Form_Load, so hiding and showing the window
// again does not overwrite edits. With no instrument set it returns before raising the flag, and a
// later showing can still fill the window.
void frmFsDialog::Form_Activate()
{
    if (m_activated || !m_instrument)
        return;
    m_activated = true;
    clsInstrument &work = WorkInstrument();
    CopyInstrumentSettings(work, *m_instrument, false);
    // The copy above goes through the setters, which raise change flags. They are cleared here so
    // that from now on a raised flag means an edit in this window; otherwise OK would write every
    // flagged field back.
    work.ClearChangeFlags();
    FillSettingsGrid();
    FillIdLists();
}

// Serves both directions: a full copy from the caller's record when the window opens, and a copy
// of the flagged fields back to it on OK. The flags are always read from the source, s.
void frmFsDialog::CopyInstrumentSettings(clsInstrument &d, const clsInstrument &s, bool changedOnly)
{
    // The assignment is passed as a function so that an unflagged field never reaches the setter,
    // which would raise the flag in the destination.
    const auto copy = [changedOnly](bool flag, auto &&assign) {
        if (!changedOnly || flag)
            assign();
    };
    // These values are copied without looking at a flag, so they go into the private copy but are
    // never written back on OK.
    if (!changedOnly) {
        d.setRomNumber(s.RomNumber());
        d.setSysDate(s.SysDate());
        d.setSysDateOffset(s.SysDateOffset());
    }
    copy(s.Change_UserID(), [&] { d.setUserID(s.UserID()); });
    copy(s.Change_StationID(), [&] { d.setStationID(s.StationID()); });
    copy(s.Change_SerialNo(), [&] { d.setSerialNo(s.SerialNo()); });
    copy(s.Change_DummySerial(), [&] { d.setDummySerial(s.DummySerial()); });
    copy(s.Change_AlarmMode(), [&] { d.setAlarmMode(s.AlarmMode()); });
    copy(s.Change_DispCalLimit(), [&] { d.setDispCalLimit(s.DispCalLimit()); });
    copy(s.Change_CalLimit(), [&] { d.setCalLimit(s.CalLimit()); });
    copy(s.Change_CalCheck(), [&] { d.setCalCheck(s.CalCheck()); });
    copy(s.Change_LogOverWrite(), [&] { d.setLogOverWrite(s.LogOverWrite()); });
    copy(s.Change_LcdBackLight(), [&] { d.setLcdBackLight(s.LcdBackLight()); });
    copy(s.Change_autoBackLight(), [&] { d.setautoBackLight(s.autoBackLight()); });
    copy(s.Change_AlarmOnOff(), [&] { d.setAlarmOnOff(s.AlarmOnOff()); });
    copy(s.Change_StelTwaOnOff(), [&] { d.setStelTwaOnOff(s.StelTwaOnOff()); });
    // Each list entry has its own flag, so editing one station ID writes back that entry and
    // leaves its neighbours alone.
    for (int e = 0; e < clsInstrument::ListEntries; ++e) {
        copy(s.Change_StationList(e), [&] { d.setStationList(e, s.StationList(e)); });
        copy(s.Change_UserList(e), [&] { d.setUserList(e, s.UserList(e)); });
    }
    copy(s.Change_FlowLevel(), [&] { d.setFlowLevel(s.FlowLevel()); });
    copy(s.Change_AlarmO2(), [&] { d.setAlarmO2(s.AlarmO2()); });
    copy(s.Change_SpecType(), [&] { d.setSpecType(s.SpecType()); });
    copy(s.Change_AutoZero(), [&] { d.setAutoZero(s.AutoZero()); });
    copy(s.Change_DemandZero(), [&] { d.setDemandZero(s.DemandZero()); });
    copy(s.Change_UseUserPassword(), [&] { d.setUseUserPassword(s.UseUserPassword()); });
    copy(s.Change_UserPassword2(), [&] { d.setUserPassword2(s.UserPassword2()); });
    for (int ch = 0; ch < clsInstrument::Channels; ++ch) {
        // Descriptive channel data, handled like the block at the top: taken over on opening and
        // left out of the copy back.
        if (!changedOnly) {
            d.setgasName(ch, s.gasName(ch));
            d.setGasDesit(ch, s.GasDesit(ch));
            d.setGasUnit(ch, s.GasUnit(ch));
            d.setGasFullScale(ch, s.GasFullScale(ch));
            d.setAutoCalib(ch, s.AutoCalib(ch));
        }
        copy(s.Change_GasPoint(ch), [&] { d.setGasPoint(ch, s.GasPoint(ch)); });
        copy(s.Change_GasEnable(ch), [&] { d.setGasEnabled(ch, s.GasEnabled(ch)); });
        copy(s.Change_Warn(ch), [&] { d.setWarning(ch, s.Warning(ch)); });
        copy(s.Change_Alarm(ch), [&] { d.setAlarm(ch, s.Alarm(ch)); });
        copy(s.Change_Stel(ch), [&] { d.setStel(ch, s.Stel(ch)); });
        copy(s.Change_Twa(ch), [&] { d.setTwa(ch, s.Twa(ch)); });
    }
}

// Fills the hidden grid from the private copy: column 0 takes the label, column 1 the value as
// text and column 2 the choices.
void frmFsDialog::FillSettingsGrid()
{
    vfgDatas->clear();
    vfgDatas->setCols(3);
    // Rows 0 to 15, enough for the highest row number in settingRows. AddSettingsRow drops a row
    // outside the grid without a message, so a higher number there needs a larger count here.
    vfgDatas->setRows(16);
    const clsInstrument &work = WorkInstrument();
    for (const SettingRow &s : settingRows())
        AddSettingsRow(s.row, GetResText(s.label), (work.*s.get)(), s.list.isEmpty() ? 0 : 2, s.list);
    const double width = Twips::width(vfgDatas);
    vfgDatas->setColWidth(0, 0.6 * width);
    vfgDatas->setColWidth(1, 0.4 * width);
    // The choice list is only data for the row, so its column gets no width.
    vfgDatas->setColWidth(2, 0);
    vfgDatas->fitColumnsToText();
}

// Writes one row. Kind 0 shows the value as a number; any other kind treats it as a position in
// the list and shows the text found there.
void frmFsDialog::AddSettingsRow(int row, const QString &label, int value, int kind, const QString &list)
{
    if (row <= 0 || row >= vfgDatas->rows())
        return;
    vfgDatas->setRow(row);
    vfgDatas->setTextMatrix(row, 0, label);
    if (kind == 0) {
        vfgDatas->setTextMatrix(row, 1, QString::number(value));
        return;
    }
    vfgDatas->setTextMatrix(row, 2, list);
    const QStringList items = list.split(QLatin1Char('|'));
    // With the list "30|45|60|90" the value 2 shows "60". The value 4 lies past the end and leaves
    // the cell empty, which ReadSettingsGrid takes as a sign to keep the stored code.
    vfgDatas->setTextMatrix(row, 1, value >= 0 && value < items.size() ? items.at(value) : QString());
}

// The reverse of AddSettingsRow for list rows: turns the shown text back into its position in the
// list. Texts are compared in upper case, so "Off" matches "OFF".
int frmFsDialog::SettingRowToCode(int row) const
{
    const QString text = upperTrim(vfgDatas->textMatrix(row, 1));
    switch (row) {
    case 2: case 4: case 6: case 8: case 12: case 13: case 14: case 15:
        return text == QLatin1String("OFF") ? 0 : 1;
    case 1:
        return text == GetResText(8005).toUpper() ? 0 : 1;
    case 5:
        return text == GetResText(8012).toUpper() ? 0 : text == GetResText(8013).toUpper() ? 1 : 2;
    case 9: {
        const int v = text.toInt();
        // Positions in "30|45|60|90": 45 gives 1, 60 gives 2, 90 gives 3. The first choice, 30,
        // needs no test of its own because it shares the fallback 0.
        return v == 45 ? 1 : v == 60 ? 2 : v == 90 ? 3 : 0;
    }
    case 10: {
        const int v = text.toInt();
        return v == 20 ? 1 : v == 30 ? 2 : v == 40 ? 3 : v == 50 ? 4 : 0;
    }
    case 11:
        return text.toInt() == 120 ? 1 : 0;
    // Number rows have no case here, since ReadSettingsGrid parses their text itself.
    default:
        return -1;
    }
}

// Moves the contents of all three grids into the private copy. A setter is called only where the
// value differs, so an untouched setting keeps its flag down and is not copied to the caller.
void frmFsDialog::ReadSettingsGrid()
{
    clsInstrument &work = WorkInstrument();
    for (const SettingRow &s : settingRows()) {
        const QString text = vfgDatas->textMatrix(s.row, 1);
        // A code the row's list does not hold showed as an empty cell: it is kept as it is.
        if (text.trimmed().isEmpty())
            continue;
        // Stays true for list rows. For a number row toInt clears it when the text is not a whole
        // number, and the stored value is then kept.
        bool ok = true;
        const int code = s.list.isEmpty() ? text.toInt(&ok) : SettingRowToCode(s.row);
        if (ok && code != (work.*s.get)())
            (work.*s.set)(code);
    }
    // Grid row e holds list entry e, because the ID grids have no heading row. Column 1 is the ID
    // column.
    for (int e = 0; e < clsInstrument::ListEntries; ++e) {
        if (work.StationList(e) != vfgStation->textMatrix(e, 1))
            work.setStationList(e, vfgStation->textMatrix(e, 1));
        if (work.UserList(e) != vfgUser->textMatrix(e, 1))
            work.setUserList(e, vfgUser->textMatrix(e, 1));
    }
}

// Checks both lists before anything is stored, so a refused OK leaves the private copy and the
// caller's record as they were and the window open.
void frmFsDialog::cmdOK_Click()
{
    // Both checks run while this list is built, but only the first failure is reported, the
    // station list before the user list.
    for (const auto &[valid, list] : {std::pair{ValidateStationList(), 8038}, std::pair{ValidateUserList(), 8045}})
        if (!valid) {
            Dialogs::message(GetResText(8056, {GetResText(list)}), int(Dialogs::OkOnly) + Dialogs::Critical,
                             GetResText(5001), this);
            return;
        }
    // Must come before the copy below: it is what brings typed IDs into the private copy and
    // raises their flags.
    ReadSettingsGrid();
    if (m_instrument)
        CopyInstrumentSettings(*m_instrument, WorkInstrument(), true);
    accept();
}

// Leaves the edits in the grids and the private copy. They are replaced at the next showing that
// follows a Form_Load.
void frmFsDialog::cmdCancel_Click()
{
    reject();
}
