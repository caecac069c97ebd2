// Editing on the option page: the settings grid's edit events with the instrument's limits, the
// colours of cells that break an alarm rule, and the identity boxes.
#include <QLineEdit>

#include "core/GasFormat.h"
#include "core/LocaleNumbers.h"
#include "core/ValueCodes.h"
#include "instrument/SettingsChecks.h"
#include "instrument/clsInstrument.h"
#include "instrument/ui/OptionKeyFilter.h"
#include "instrument/ui/OptionPage.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"

namespace {
constexpr int FirstChannelRow = 2;
constexpr int AutoCalColumn = 6;
}  // namespace

int OptionPage::IdBoxLength(int Index)
{
    return Index == 0 ? 20 : 16;
}

void OptionPage::vfgOption_BeforeEdit(int Row, int Col, bool &Cancel)
{
    if (w->OptionGridBusy) {
        Cancel = true;
        return;
    }
    QmGrid *g = w->vfgOption;
    g->setComboList(QString());
    Cancel = Row < FirstChannelRow || Col < 1 || g->cellBackColor(Row, Col) == LockedColor();
}

void OptionPage::vfgOption_ValidateEdit(int Row, int Col, bool &Cancel)
{
    if (w->OptionGridBusy)
        return;
    QmGrid *g = w->vfgOption;
    const int channel = Row - FirstChannelRow;
    clsInstrument &r = record();
    const QString text = g->editText().trimmed();
    if (text.isEmpty()) {
        // Only the calibration concentration may be left without a value.
        if (Col == AutoCalColumn) {
            storeGridValue(channel, Col, clsInstrument::NoValue);
            g->setEditText(QStringLiteral("-----"));
        } else {
            Cancel = true;
        }
        return;
    }
    float lower = 0, upper = 0;
    bool numeric = false;
    // typed as the user's keyboard writes it: "12.5" or, on a Persian one, "۱۲٫۵"
    const float v = ParseShownNumber(text, &numeric);
    if (!numeric || !SettingsChecks::EditLimits(r, channel, Col, lower, upper)) {
        Cancel = true;
        return;
    }
    // The value the instrument gets is the one on its step grid: that one must lie within the limits.
    const float stored = QuantizeToStep(v, r.GasDesit(channel));
    if (!(lower <= v && v <= upper && lower <= stored && stored <= upper)) {
        Cancel = true;
        return;
    }
    storeGridValue(channel, Col, stored);
    g->setEditText(ReadingToText(gridValue(channel, Col), r.GasPoint(channel)));
}

void OptionPage::vfgOption_AfterEdit(int, int)
{
    if (w->OptionGridBusy)
        return;
    ValidateOptionGrid();
    ValidateAlarmCells();
}

void OptionPage::ValidateOptionGrid()
{
    QmGrid *g = w->vfgOption;
    const clsInstrument &r = record();
    for (int ch = 0; ch < clsInstrument::Channels; ++ch) {
        const int row = ch + FirstChannelRow;
        const bool ordered = SettingsChecks::CheckAlarmOrder(r, ch);
        for (int col = 1; col <= 3; ++col) {
            if (!ordered)
                g->setCellBackColor(row, col, InvalidColor());
            else if (g->cellBackColor(row, col) != LockedColor())
                g->setCellBackColor(row, col, QColor());
        }
        // A refused concentration turns red and so becomes editable; it stays so once corrected.
        if (!SettingsChecks::CheckAutoCalRange(r, ch, r.AutoCalib(ch)))
            g->setCellBackColor(row, AutoCalColumn, InvalidColor());
        else if (g->cellBackColor(row, AutoCalColumn) != LockedColor())
            g->setCellBackColor(row, AutoCalColumn, QColor());
    }
}

void OptionPage::ValidateAlarmCells()
{
    QmGrid *g = w->vfgOption;
    const clsInstrument &r = record();
    for (int ch = 0; ch < clsInstrument::Channels; ++ch) {
        const int row = ch + FirstChannelRow;
        const int lastCol = ch >= 2 ? 5 : 3;
        for (int col = 1; col <= lastCol; ++col) {
            bool numeric = false;
            const float v = ParseShownNumber(g->textMatrix(row, col), &numeric);
            if (numeric && !SettingsChecks::CheckAlarmLevelRange(r, ch, v, col))
                g->setCellBackColor(row, col, InvalidColor());
        }
    }
}

void OptionPage::txtOption_Validate(int Index)
{
    clsInstrument &r = record();
    QLineEdit *box = w->txtOption[size_t(Index)];
    const QString current = Index == 0 ? r.SerialNo() : Index == 1 ? r.StationID() : r.UserID();
    if (box->text() == current)
        return;  // left without a change: nothing to write
    const QString text = OptionKeyFilter::CleanText(box->text(), IdBoxLength(Index));
    box->setText(text);
    switch (Index) {
    case 0: r.setSerialNo(text); break;
    case 1: r.setStationID(text); break;
    default: r.setUserID(text); break;
    }
}
