// Opening the link: the USB serial converter's port when one converter is present, else IrDA.
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "link/modAddLib.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

bool DownloadWorkflow::OpenInstrumentPort()
{
    FindUsbSerialPort(QStringLiteral("VID_10C4&PID_EA60"), [this](const QString &text, const QString &title) {
        Dialogs::message(text, int(Dialogs::OkOnly) + int(Dialogs::Critical), title, &m_w);
    });
    uclQmif &l = link();
    if (gCommPortNumber != 0) {
        l.setSerialComm(true);
        l.setCommPort(gCommPortNumber);
        l.setRTSEnable(true);
        l.setDTREnable(true);
        l.setHandshaking(2);
        l.setSettings(gCommSettings);
        l.setPortOpen(true);
        if (!l.PortOpen())
            portError();
        return true;
    }
    l.setSerialComm(false);
    if (!l.IrDAReady()) {
        // Neither the adapter nor an infrared port: nothing is opened, and the user must know why.
        portError();
        AppendLogLine(GetResText(30405), LogColors::Failure);
        l.AddLog(GetResText(5371));
        l.AddLog(GetResText(30405));
        return false;
    }
    l.setPortOpen(true);
    return false;
}
