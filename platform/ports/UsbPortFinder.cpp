/*
 * Looks up serial ports by USB vendor and product id and gives them COM-style numbers. find
 * registers each match, and devicePath later turns the number back into a path through the same
 * process-wide table. Entries are never removed, so a device keeps its number while the program
 * runs.
 */
#include "platform/ports/UsbPortFinder.h"

#include <QHash>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace {
QHash<int, QString> &registry()
{
    static QHash<int, QString> ports;
    return ports;
}

// "VID_10C4&PID_EA60" -> 0x10C4, 0xEA60
bool parseDeviceId(const QString &deviceId, quint16 &vid, quint16 &pid)
{
    static const QRegularExpression re(QStringLiteral("VID_([0-9A-Fa-f]{4})&PID_([0-9A-Fa-f]{4})"));
    const auto m = re.match(deviceId);
    if (!m.hasMatch())
        return false;
    vid = quint16(m.captured(1).toUInt(nullptr, 16));
    pid = quint16(m.captured(2).toUInt(nullptr, 16));
    return true;
}
}  // namespace

int UsbPortFinder::registerDevice(const QString &devicePath)
{
    auto &ports = registry();
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        if (it.value() == devicePath)
            return it.key();
    }
    // With an empty table /dev/ttyUSB0 gets 1; if /dev/ttyACM0 already holds 1, it gets 2, the
    // next free number. A path that does not end in digits starts at 1.
    static const QRegularExpression trailing(QStringLiteral("(\\d+)$"));
    const auto m = trailing.match(devicePath);
    int number = m.hasMatch() ? m.captured(1).toInt() + 1 : 1;
    while (ports.contains(number))
        ++number;
    ports.insert(number, devicePath);
    return number;
}

QString UsbPortFinder::devicePath(int portNumber)
{
    const auto &ports = registry();
    if (ports.contains(portNumber))
        return ports.value(portNumber);
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QList<UsbPortFinder::PortRecord> UsbPortFinder::find(const QString &deviceId)
{
    QList<PortRecord> found;
    // Checked before the id is parsed, so even a malformed id yields the forced device.
    const QString forced = qEnvironmentVariable("QM7T_PORT");
    if (!forced.isEmpty()) {
        found.append({QStringLiteral("QM7T_PORT"), forced, QStringLiteral("COM%1").arg(registerDevice(forced))});
        return found;
    }
    quint16 vid = 0, pid = 0;
    if (!parseDeviceId(deviceId, vid, pid))
        return found;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        // A port without USB ids reports 0 for them, which must not count as a match.
        if (!info.hasVendorIdentifier() || !info.hasProductIdentifier())
            continue;
        if (info.vendorIdentifier() != vid || info.productIdentifier() != pid)
            continue;
        const QString path = info.systemLocation();
        found.append({info.description(), path, QStringLiteral("COM%1").arg(registerDevice(path))});
    }
    return found;
}
