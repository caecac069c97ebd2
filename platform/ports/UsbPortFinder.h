#pragma once
#include <QList>
#include <QString>

// Finds the serial ports of a USB device id such as "VID_10C4&PID_EA60". Each port gets a COM-style
// number (the device name's trailing number + 1, e.g. /dev/ttyUSB0 is COM1) and the device path is
// kept beside it, so that the serial control can open the number it is given. When the environment
// variable QM7T_PORT names a device, that device is the one port found, whatever the id.
class UsbPortFinder {
public:
    struct PortRecord {
        QString description;
        QString devicePath;
        QString portName;  // "COM" and the number
    };

    static QList<PortRecord> find(const QString &deviceId);
    // The device a port number stands for: a port found by the last lookup, else /dev/ttyS<n-1>.
    static QString devicePath(int portNumber);
    // Registers a device under a port number (what a lookup does); returns the number.
    static int registerDevice(const QString &devicePath);
};
