/*
 * Stands in for an IrDA port where there is none. The port number, settings text, dump file path
 * and expected length are kept and read back, while opening, line control, handshaking and sending
 * are dropped silently. The class itself emits no OnComm, so a caller has to read Ready or
 * PortOpen to learn the state.
 */
#pragma once
#include "platform/ports/IrPortCtl.h"

// Linux has no IrDA stack: a port that is never ready, never opens and never receives.
class NullIrPort : public IrPortCtl {
    Q_OBJECT
public:
    using IrPortCtl::IrPortCtl;

    bool Ready() const override { return false; }
    int CommPort() const override { return m_port; }
    void setCommPort(int port) override { m_port = port; }
    bool PortOpen() const override { return false; }
    // Dropped without an error: ErrorNumber stays 0, and PortOpen still answers false.
    void setPortOpen(bool) override {}
    QString Settings() const override { return m_settings; }
    void setSettings(const QString &settings) override { m_settings = settings; }
    bool DTREnable() const override { return false; }
    void setDTREnable(bool) override {}
    bool RTSEnable() const override { return false; }
    void setRTSEnable(bool) override {}
    int Handshaking() const override { return 0; }
    void setHandshaking(int) override {}
    int InBufferCount() const override { return 0; }
    QByteArray Input() override { return {}; }
    void Output(const QByteArray &) override {}
    void Poll() override {}
    int ErrorNumber() const override { return 0; }
    QString DumpFile() const override { return m_dumpFile; }
    void setDumpFile(const QString &path) override { m_dumpFile = path; }
    // No file is made, though DumpFile still returns the path that was set.
    bool CreateDumpFile(qint64) override { return false; }
    int WriteDump(qint64) override { return 0; }
    int ExpectedLength() const override { return m_expected; }
    void setExpectedLength(int length) override { m_expected = length; }

private:
    int m_port = 0;
    QString m_settings;
    QString m_dumpFile;
    int m_expected = 0;
};
