#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

// What the link needs of an IrDA port: the serial control's properties, a ready flag, a poll,
// text input, and a block capture that writes received bytes straight into the memory image.
// Event codes: 2 data received, 1020 a partner connected, 1021 socket error, others errors.
class IrPortCtl : public QObject {
    Q_OBJECT
public:
    enum EventCode { EvReceive = 2, EvConnected = 1020, EvSocketError = 1021 };

    using QObject::QObject;

    virtual bool Ready() const = 0;
    virtual int CommPort() const = 0;
    virtual void setCommPort(int port) = 0;
    virtual bool PortOpen() const = 0;
    virtual void setPortOpen(bool open) = 0;  // may fail; the caller sees PortOpen
    virtual QString Settings() const = 0;
    virtual void setSettings(const QString &settings) = 0;
    virtual bool DTREnable() const = 0;
    virtual void setDTREnable(bool on) = 0;
    virtual bool RTSEnable() const = 0;
    virtual void setRTSEnable(bool on) = 0;
    virtual int Handshaking() const = 0;
    virtual void setHandshaking(int mode) = 0;

    virtual int InBufferCount() const = 0;
    virtual QByteArray Input() = 0;
    virtual void Output(const QByteArray &bytes) = 0;
    virtual void Poll() = 0;
    virtual int ErrorNumber() const = 0;

    // Block capture into the memory image.
    virtual QString DumpFile() const = 0;
    virtual void setDumpFile(const QString &path) = 0;
    virtual bool CreateDumpFile(qint64 size) = 0;
    virtual int WriteDump(qint64 offset) = 0;  // writes the waiting bytes at offset, returns their count
    virtual int ExpectedLength() const = 0;
    virtual void setExpectedLength(int length) = 0;

signals:
    void OnComm(int eventCode);
};
