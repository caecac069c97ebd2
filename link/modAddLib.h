#pragma once
#include <QString>

#include <functional>

// The USB serial adapter of the instrument: the default line settings and the lookup of its port.

// gCommSettings = "921600,n,8,1".
void SetDefaultCommSettings();

// Looks up the serial ports of the USB device id (the program passes "VID_10C4&PID_EA60") and sets
// gCommPortNumber: the one adapter's port number, 0 when there is none or more than one. Several
// adapters are reported through reportError (text 20014, title 20015) before the number becomes 0.
void FindUsbSerialPort(const QString &deviceId,
                       const std::function<void(const QString &text, const QString &title)> &reportError = {});
