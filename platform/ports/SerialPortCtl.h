#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;
class QTimer;

// The serial-port control the link drives: a COM-style port number, a settings text such as
// "921600,n,8,1", raw byte input and the communication event with the codes of the original
// control (2 data received, 3/4 CTS/DSR change, 1001.. line errors). Port numbers map to device
// paths through UsbPortFinder; QM7T_PORT names the device to open instead. A device that goes away
// (an adapter unplugged) is opened again from the same path as soon as it is back.
class SerialPortCtl : public QObject {
    Q_OBJECT
public:
    enum CommEventCode { EvReceive = 2, EvCts = 3, EvDsr = 4 };
    enum ModemBits { ModemCts = 0x10, ModemDsr = 0x20 };

    explicit SerialPortCtl(QObject *parent = nullptr);
    ~SerialPortCtl() override;

    int CommPort() const { return m_portNumber; }
    void setCommPort(int port);
    bool PortOpen() const;
    // Opening or closing never raises: read PortOpen back for the outcome.
    void setPortOpen(bool open);
    QString Settings() const { return m_settings; }
    void setSettings(const QString &settings);
    bool DTREnable() const { return m_dtr; }
    void setDTREnable(bool on);
    bool RTSEnable() const { return m_rts; }
    void setRTSEnable(bool on);
    int Handshaking() const { return m_handshaking; }
    void setHandshaking(int mode);

    int InBufferCount() const;
    QByteArray Input();  // every waiting byte, removed from the port
    void Output(const QByteArray &bytes);
    int ModemStatus() const;  // CTS 0x10, DSR 0x20
    QString devicePath() const;  // the device the port number stands for

signals:
    void OnComm(int commEvent);
    // The open device went away (after the line change that reports both lines off).
    void PortLost();
    // The lost device is back and open again (before the line change that reports its lines).
    void PortReopened();

private:
    bool openDevice(const QString &path);
    void applySettings();
    void pollModemLines();
    void onError(int error);
    void reopenLost();

    QSerialPort *m_port;
    QTimer *m_lineTimer;
    QTimer *m_reopenTimer;
    QString m_openedPath;  // the device last opened, reopened from there after a loss
    int m_portNumber = 4;
    QString m_settings = QStringLiteral("9600,n,8,1");
    bool m_dtr = false;
    bool m_rts = false;
    int m_handshaking = 0;
    bool m_linesReported = false;  // a pseudo-terminal reports no modem lines: they count as on
    int m_lastModem = 0;
    bool m_lost = false;
};
