// The main window's part of the defaults, set before the settings file is read.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include "core/Defaults.h"
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "mainwindow/frmMain.h"
#include "platform/QmShape.h"

namespace {
// Entry 0 of the pair is the fill and entry 1 the border, so a new pair must keep that order.
void paintLamp(QmShape *lamp, const std::array<QColor, 2> &colors)
{
    lamp->setFillColor(colors[0]);
    lamp->setBorderColor(colors[1]);
}
}  // namespace

void frmMain::SetDefaults()
{
    SetProgramDefaults();
    ShowFontButtonCaption();
    ShowColourButtons();
    tmrInter->setInterval(100);
    tmrInter->start();
    // The colour pairs are assigned before the paintLamp calls below, which read them from these
    // members.
    StatusOnColor = {QColor(0, 255, 0), QColor(0, 192, 0)};
    StatusOffColor = {QColor(160, 160, 160), QColor(128, 128, 128)};
    StatusErrorColor = {QColor(254, 0, 0), QColor(192, 0, 0)};
    paintLamp(shpStatus[0], StatusOnColor);
    for (int i = 1; i < 4; ++i)
        paintLamp(shpStatus[size_t(i)], StatusOffColor);
    rtbLog->clear();
    cmdOption[0]->setEnabled(false);
    // Lamps 2 and 3 are hidden with captions 8 and 9, the pairs LayoutDownloadPage sets side by
    // side.
    shpStatus[2]->hide();
    shpStatus[3]->hide();
    lblStatus[8]->hide();
    lblStatus[9]->hide();
    NewDataFlag = true;
    LastExportFile.clear();
    optHistory[0]->setChecked(true);
    optBumpHistory[0]->setChecked(true);
    ShowingStoredInstrument = false;
    CalReadingsActive = false;
    cmdInportDat->setVisible(gShowDebugControls);
    chkRawData->setVisible(gShowDebugControls);
    // Hiding this button frees no room: Form_Resize divides the column by cmdInst.size(), hidden
    // buttons included.
    cmdInst[6]->setVisible(gShowDebugControls);
    chkAutoLoad[2]->setVisible(gModelSwitch);
}

QString frmMain::DefaultGasName(int channel) const
{
    // The channel is passed on as it comes, so its valid range is the one gasName accepts.
    return gDefaultInstrument.gasName(channel);
}
