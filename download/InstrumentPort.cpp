// Opening the link: the USB serial converter's port when one converter is present, else IrDA.
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/ports/UsbPortFinder.h"

namespace {
// gCommPortNumber := the converter's port number, 0 when there is none or more than one.
void FindUsbSerialPort(const QString &deviceId, QWidget *parent)
{
    const QList<UsbPortFinder::PortRecord> ports = UsbPortFinder::find(deviceId);
    gCommPortNumber = 0;
    if (ports.size() == 1)
        gCommPortNumber = qint16(ports.first().portName.mid(3).toInt());
    else if (ports.size() > 1)
        Dialogs::message(GetResText(20014), int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(20015), parent);
}
}  // namespace

bool DownloadWorkflow::OpenInstrumentPort()
{
    FindUsbSerialPort(QStringLiteral("VID_10C4&PID_EA60"), &m_w);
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
            AppendLogLine(GetResText(5371), LogColors::Failure);
        return true;
    }
    l.setSerialComm(false);
    l.setPortOpen(true);
    return false;
}
