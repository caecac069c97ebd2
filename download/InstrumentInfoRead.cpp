// The first step of every download: the connected instrument's information into CurrentInstrument,
// the pages that show it, and its latest calibration and bump-test results into the database.
#include <QGroupBox>
#include <QPushButton>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "download/StepClock.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"

using StepClock::ElapsedText;
using StepClock::NowText;

bool DownloadWorkflow::ReadInstrumentInfo()
{
    setWaitCursor(true);
    bool result = false;
    clsInstrument &inst = current();
    if (!link().InstrumentThere()) {
        notThere(5417, GetResText(5522, {NowText()}));
    } else {
        AppendLogLine(GetResText(5414), LogColors::Step);
        link().AddLog(GetResText(5517, {NowText()}));
        const QDateTime start = QDateTime::currentDateTime();
        const bool read = link().GetInstrument(&inst);
        QString error;
        bool stored = true;
        if (read) {
            inst.setCommFlags(true);
            RefreshInstrumentPanels();
            // What the read filled in is the instrument's, not the user's: nothing is to be written back.
            inst.ClearChangeFlags();
            if (link().GetLatestBumpHistory(&inst) && link().GetLatestHistory(&inst)) {
                link().ClearFlag(&inst);
                // nothing of a cancelled step is stored
                if (!link().Cancel())
                    stored = inst.HistoryUpdate(&error);
            }
        }
        // A Cancel ends the step, also one given while the latest results were read.
        if (link().Cancel()) {
            link().GetInstPart("IN,R,", &inst);
            logCancelled();
        } else if (read) {
            // The information was read; results that could not be stored are a failure of their own.
            if (stored) {
                AppendLogLine(GetResText(5415), LogColors::Step);
            } else {
                const QString line = GetResText(30403, {error});
                AppendLogLine(line, LogColors::Failure);
                link().AddLog(line);
            }
            link().AddLog(GetResText(5519, {NowText(), ElapsedText(start)}));
            result = true;
        } else {
            AppendLogLine(GetResText(5416), LogColors::Failure);
            link().AddLog(GetResText(5520));
            if (inst.FailLine() == QLatin1String("HC,R"))
                AppendLogLine(GetResText(5590), LogColors::Failure);
            link().AddLog(GetResText(5521, {NowText(), ElapsedText(start)}));
        }
    }
    // Settings are written back only to an instrument just read in full; a failed or cancelled read
    // has cleared the record.
    m_w.cmdOption[0]->setEnabled(result);
    setWaitCursor(false);
    return result;
}

void DownloadWorkflow::RefreshInstrumentPanels()
{
    int shown = 0;
    for (int i = 0; i < int(m_w.fraMenu.size()); ++i)
        if (m_w.fraMenu[size_t(i)]->isVisible())
            shown = i;
    clsInstrument &inst = current();
    for (int c = 0; c < clsInstrument::Channels; ++c)
        if (gGasLocked[size_t(c)] && !inst.GasEnabled(c))
            inst.setGasEnabled(c, true);
    ShowInstrumentIdentity();
    ShowInstrumentInfo(inst);
    if (m_w.ShowInstrumentSettings)
        m_w.ShowInstrumentSettings();
    // the grids filled anew are laid out before they are painted (frmMain::ShowPage)
    m_w.Form_Resize();
    m_w.fraMenu[size_t(shown)]->repaint();
}

void DownloadWorkflow::logCancelled()
{
    AppendLogLine(GetResText(5462), LogColors::Failure);  // "Communication Canceled."
    link().AddLog(GetResText(5589, {NowText()}));
}
