#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTimer>
#include <functional>

#include "platform/ports/IrPortCtl.h"

// An IrDA port for the link's IrDA branches: readiness is set by the test, every output is kept,
// and an optional responder answers each frame a moment later (as received text or as raw block
// bytes that the block capture writes into the dump file).
class FakeIrPort : public IrPortCtl {
public:
    struct Answer {
        QByteArray text;   // framed reply, delivered as received text
        QByteArray block;  // or raw bytes for the block capture
    };
    using Responder = std::function<Answer(const QByteArray &frame)>;

    using IrPortCtl::IrPortCtl;

    bool ready = false;
    int polls = 0;
    QList<QByteArray> sent;
    QList<int> expectedAtOutput;  // the expected block length while each frame was written
    Responder responder;
    int errorNumber = 0;

    bool Ready() const override { return ready; }
    int CommPort() const override { return m_port; }
    void setCommPort(int port) override { m_port = port; }
    bool PortOpen() const override { return m_open; }
    void setPortOpen(bool open) override { m_open = open; }
    QString Settings() const override { return m_settings; }
    void setSettings(const QString &settings) override { m_settings = settings; }
    bool DTREnable() const override { return m_dtr; }
    void setDTREnable(bool on) override { m_dtr = on; }
    bool RTSEnable() const override { return m_rts; }
    void setRTSEnable(bool on) override { m_rts = on; }
    int Handshaking() const override { return m_handshaking; }
    void setHandshaking(int mode) override { m_handshaking = mode; }
    int InBufferCount() const override { return int(m_pendingText.size() + m_pendingBlock.size()); }
    QByteArray Input() override { return std::exchange(m_pendingText, QByteArray()); }
    void Output(const QByteArray &bytes) override
    {
        sent << bytes;
        expectedAtOutput << m_expected;
        if (!responder)
            return;
        const Answer a = responder(bytes);
        if (a.text.isEmpty() && a.block.isEmpty())
            return;
        QTimer::singleShot(0, this, [this, a] { deliver(a); });
    }
    void Poll() override { ++polls; }
    int ErrorNumber() const override { return errorNumber; }
    QString DumpFile() const override { return m_dumpFile; }
    void setDumpFile(const QString &path) override { m_dumpFile = path; }
    bool CreateDumpFile(qint64 size) override
    {
        QFile f(m_dumpFile);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(size, char(0xFF))) == size;
    }
    int WriteDump(qint64 offset) override
    {
        QFile f(m_dumpFile);
        const QByteArray bytes = std::exchange(m_pendingBlock, QByteArray());
        if (!f.open(QIODevice::ReadWrite) || !f.seek(offset) || f.write(bytes) != bytes.size())
            return 0;
        return int(bytes.size());
    }
    int ExpectedLength() const override { return m_expected; }
    void setExpectedLength(int length) override { m_expected = length; }

    void deliver(const Answer &a)
    {
        m_pendingText += a.text;
        m_pendingBlock += a.block;
        emit OnComm(EvReceive);
    }
    void raise(int code, int error = 0)
    {
        errorNumber = error;
        emit OnComm(code);
    }

private:
    int m_port = 0;
    bool m_open = false;
    QString m_settings = QStringLiteral("IrDA");
    bool m_dtr = false, m_rts = false;
    int m_handshaking = 0;
    QString m_dumpFile;
    int m_expected = 0;
    QByteArray m_pendingText, m_pendingBlock;
};
