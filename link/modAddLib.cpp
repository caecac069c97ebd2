/*
 * Sets the global line settings and picks the instrument's port number from the USB ports found
 * for a device id. Only a single match can give a number; otherwise the global stays at the 0 set
 * before the matches are examined.
 */
#include "link/modAddLib.h"

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "platform/ports/UsbPortFinder.h"

void SetDefaultCommSettings()
{
    gCommSettings = QStringLiteral("921600,n,8,1");
}

void FindUsbSerialPort(const QString &deviceId, const std::function<void(const QString &, const QString &)> &reportError)
{
    const QList<UsbPortFinder::PortRecord> ports = UsbPortFinder::find(deviceId);
    gCommPortNumber = 0;
    if (ports.size() == 1) {
        // "COM12" gives 12; a name without a number after "COM" gives 0, as no adapter.
        QString rest = ports.first().portName;
        rest.remove(QStringLiteral("COM"));
        qsizetype digits = 0;
        while (digits < rest.size() && rest.at(digits).isDigit())
            ++digits;
        bool ok = false;
        const int number = rest.left(digits).toInt(&ok);
        // The global is 16 bits wide, so a larger number counts as no adapter instead of wrapping.
        gCommPortNumber = ok && number <= 32767 ? qint16(number) : qint16(0);
    } else if (ports.size() > 1 && reportError) {
        reportError(GetResText(20014), GetResText(20015));
    }
}
