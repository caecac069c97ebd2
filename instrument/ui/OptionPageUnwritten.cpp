// The edits a lost link dropped: the option page names them, with the values it still shows, until
// the instrument is read again.
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

#include "core/GasTitle.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "instrument/clsInstrument.h"
#include "instrument/ui/OptionPage.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"

namespace {
QString entry(int label, const QString &value)
{
    return GetResText(label) + QStringLiteral(": ") + value;
}

// as the setting-change list and the event tables write a switch, in both languages
QString onOff(int value)
{
    return value == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
}
}  // namespace

// Every setting whose change flag is raised and that an upload writes, named by its caption on the page.
QStringList OptionPage::unwrittenEdits()
{
    const clsInstrument &r = record();
    QStringList edits;
    if (r.Change_SerialNo())
        edits << entry(5209, r.SerialNo());
    if (r.Change_StationID())
        edits << entry(5210, r.StationID());
    if (r.Change_UserID())
        edits << entry(5211, r.UserID());
    struct Column { int col; float (clsInstrument::*value)(int) const; bool (clsInstrument::*flag)(int) const; };
    const Column columns[] = {{1, &clsInstrument::Warning, &clsInstrument::Change_Warn},
                              {2, &clsInstrument::Alarm, &clsInstrument::Change_Alarm},
                              {3, &clsInstrument::AlarmH, &clsInstrument::Change_AlarmH},
                              {4, &clsInstrument::Stel, &clsInstrument::Change_Stel},
                              {5, &clsInstrument::Twa, &clsInstrument::Change_Twa},
                              {6, &clsInstrument::AutoCalib, &clsInstrument::Change_AutoCal}};
    for (int ch = 0; ch < clsInstrument::Channels; ++ch)
        for (const Column &c : columns)
            if ((r.*c.flag)(ch))
                edits << GasTitleOf(r, ch) + QLatin1Char(' ') + w->vfgOption->textMatrix(1, c.col) + QStringLiteral(": ")
                             + ReadingToText((r.*c.value)(ch), r.GasPoint(ch));
    if (r.Change_Interval())
        edits << entry(5223, QString::number(r.Intervals()));
    if (r.Change_LogOverWrite())
        edits << entry(8009, onOff(r.LogOverWrite()));
    if (r.Change_DateDispType())
        edits << entry(8071, w->cmbDateFormat->itemText(r.DateDispType()));
    // A switch the instrument lacks (-1) is never written, so never dropped.
    const struct { int label; int value; bool flag; } switches[] = {
        {8139, r.BumpInitialGo(), r.Change_BumpInitialGo()}, {8140, r.CalInitialGo(), r.Change_CalInitialGo()},
        {5237, r.BLEsuspendON(), r.Change_BLEsuspendON()}, {8048, r.BuzzerSilence(), r.Change_BuzzerSilence()}};
    for (const auto &s : switches)
        if (s.flag && s.value != -1)
            edits << entry(s.label, onOff(s.value));
    for (int n = 0; n < clsInstrument::ListEntries; ++n)
        if (r.Change_StationList(n))
            edits << GetResText(8038) + QLatin1Char(' ') + QString::number(n + 1) + QStringLiteral(": ") + r.StationList(n);
    for (int n = 0; n < clsInstrument::ListEntries; ++n)
        if (r.Change_UserList(n))
            edits << GetResText(8045) + QLatin1Char(' ') + QString::number(n + 1) + QStringLiteral(": ") + r.UserList(n);
    return edits;
}

void OptionPage::NoteUnwrittenEdits()
{
    const QStringList edits = unwrittenEdits();
    if (edits.isEmpty())
        return;
    QLabel *note = w->lblUnwritten;
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, InvalidColor());
    note->setPalette(p);
    // What is known: nothing of them was sent, or an upload had begun to write them.
    note->setText(GetResText(m_uploadUnsettled ? 30384 : 30388) + QLatin1Char('\n') + edits.join(QLatin1Char('\n')));
    w->scrUnwritten->show();
    w->Form_Resize();
}

void OptionPage::clearUnwrittenNote()
{
    if (w->scrUnwritten->isHidden())
        return;
    w->scrUnwritten->hide();
    w->lblUnwritten->clear();
    w->Form_Resize();
}
