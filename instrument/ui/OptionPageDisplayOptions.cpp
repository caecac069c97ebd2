// The option page's display buttons (font, graph colours, detail settings, the memory dump list)
// and its two clocks.
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "instrument/ui/OptionPage.h"
#include "instrument/ui/frmFsDialog.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/AppFont.h"
#include "platform/Dialogs.h"

frmFsDialog *OptionPage::DetailDialog()
{
    // The window is the dialog's parent and deletes it, so this pointer needs no delete here.
    if (!m_detail)
        m_detail = new frmFsDialog(w);
    return m_detail;
}

void OptionPage::cmdOptionDisp_Click(int Index)
{
    if (Index == 0) {
        QFont font = ToQFont(gAppFont);
        if (!Dialogs::font(w, font))
            return;
        gAppFont = FromQFont(font, gAppFont);
        w->ShowFontButtonCaption();
    } else if (Index >= 1 && Index <= 6) {
        QPushButton *button = w->cmdOptionDisp[size_t(Index)];
        // The button's own background holds the current colour and is what the colour dialog
        // starts from.
        QColor color = frmMain::BackColor(button);
        if (!Dialogs::color(w, color))
            return;
        frmMain::SetBackColor(button, color);
        // Button i is channel i - 1, the graph's series i - 1.
        if (w->SetGraphColor)
            w->SetGraphColor(Index - 1, color);
        // Red goes in the lowest byte, the reverse of QRgb: red 255, green 128, blue 0 gives 255 +
        // 256 * 128 = 33023.
        gGraphColors[size_t(Index - 1)] = color.red() + 256 * color.green() + 65536 * color.blue();
    } else if (Index == 7) {
        frmFsDialog *dialog = DetailDialog();
        // The dialog is reused, so it gets the current record before each load.
        dialog->setInstrument(&record());
        dialog->Form_Load();
        Dialogs::exec(dialog);
        // The page is refilled however the dialog was closed, as its result is not looked at.
        ShowInstrumentSettings();
    } else if (Index == 8) {
        FramDump();
    }
}

void OptionPage::tmrInter_Timer()
{
    // Ticks count even while the page is hidden; only the clocks below depend on it being visible.
    ++w->TickCount;
    if (!w->fraMenu[5]->isVisible())
        return;
    const qint32 status = w->uclQM5530->Status();
    QLabel *pc = w->lblOption[5];
    if (status == 0 || status == 1) {
        pc->setText(FormatGeneralDate(QDateTime::currentDateTime()));
        w->lblOption[6]->clear();
        return;
    }
    const VbDate now = VbDate::now();
    if (pc->property("Tag").toString() == now.toIso())
        return;  // at most once a second
    pc->setProperty("Tag", now.toIso());
    pc->setText(FormatGeneralDate(now));
    // The offset is PC time minus instrument time: at 12:00:30 with an offset of 30 seconds, this
    // shows 12:00:00.
    w->lblOption[6]->setText(FormatGeneralDate(now.addSeconds(-record().SysDateOffset().toSeconds())));
}
