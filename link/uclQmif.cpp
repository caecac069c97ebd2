/*
 * Sets up the link and keeps the state its operations share: port choice, log, time-out, cancel
 * and binding. Port properties go to the IrDA or the serial port by a test made anew at each call,
 * so a value set on one may be read from the other once readiness changes. Log lines can be held
 * with their time and go out ahead of the next line written. A bind notes the current connection's
 * number, which InstrumentThere later compares.
 */
#include "link/uclQmif.h"

#include "core/GeneralDate.h"
#include "core/ReplacedFile.h"
#include "link/SerialLog.h"
#include "platform/ports/NullIrPort.h"
#include "platform/ports/SerialPortCtl.h"

#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <utility>

uclQmif::uclQmif(QObject *parent, IrPortCtl *irPort)
    : QObject(parent), m_serial(new SerialPortCtl(this)), m_ir(irPort), m_timer(new QTimer(this)),
      m_blockQuiet(new QTimer(this))
{
    // A null port owned here stands in for a missing one, so m_ir needs no null checks.
    if (!m_ir) {
        m_ownedIr = std::make_unique<NullIrPort>();
        m_ir = m_ownedIr.get();
    }
    m_serial->setSettings(QStringLiteral("115200,n,8,1"));
    m_serial->setRTSEnable(false);
    m_serial->setDTREnable(false);
    m_ir->setPortOpen(false);
    connect(m_serial, &SerialPortCtl::OnComm, this, &uclQmif::onSerialComm);
    connect(m_serial, &SerialPortCtl::PortLost, this, &uclQmif::onSerialPortLost);
    connect(m_serial, &SerialPortCtl::PortReopened, this, &uclQmif::onSerialPortBack);
    connect(m_ir, &IrPortCtl::OnComm, this, &uclQmif::onIrComm);
    m_blockQuiet->setSingleShot(true);
    m_blockQuiet->setTimerType(Qt::PreciseTimer);
    connect(m_blockQuiet, &QTimer::timeout, this, [this] {
        // The status may have moved on before the quiet time ran out; a cancelled or failed block
        // must not become done.
        if (m_status == StBlock)
            setStatus(StDone);
    });
    m_timer->setInterval(100);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &uclQmif::tick);
    m_timer->start();
    // The saved properties' defaults: the host saves none.
    m_serial->setCommPort(4);
    // Replaces the 115200 set above, so the link starts at 9600 baud.
    m_serial->setSettings(QStringLiteral("9600,n,8,1"));

    setReplyDecoder("RC,R", [](uclQmif &link, const ReplyFrame &) { return link.DecodeConnectReply(); });
    setReplyDecoder("EF,R", [](uclQmif &link, const ReplyFrame &reply) { return link.DecodeMemoryList(reply); },
                    {ReplyFields::hex32Selector});
    registerInstrumentReplies();
}

uclQmif::~uclQmif()
{
    writeHeldLog();
    closeImage(false);
    m_timer->stop();
    // The serial port is a child, deleted only after this class's members are gone; its signals
    // must not reach the handlers then.
    m_serial->disconnect(this);
    m_ir->disconnect(this);
}

bool uclQmif::IrDAReady() const
{
    return m_ir->Ready();
}

bool uclQmif::irdaActive() const
{
    return !m_serialComm && m_ir->Ready();
}

void uclQmif::AddLog(const QString &vData)
{
    WriteSerialLogLine(vData);
}

void uclQmif::WriteSerialLogLine(const QString &text)
{
    // Held lines go first, so the file keeps the order of events.
    writeSerialLog(takeHeldLines() + SerialLog::stampedLine(text));
}

void uclQmif::holdSerialLogLine(LineText text)
{
    m_heldLog.emplace_back(QDateTime::currentMSecsSinceEpoch(), std::move(text));
}

void uclQmif::writeHeldLog()
{
    if (!m_heldLog.empty())
        writeSerialLog(takeHeldLines());
}

QByteArray uclQmif::takeHeldLines()
{
    QByteArray lines;
    // The list is emptied before any text is made, so a line held meanwhile cannot disturb the
    // loop. Each stamp is the time of holding, not of writing.
    for (const auto &[ms, text] : std::exchange(m_heldLog, {})) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
        lines += SerialLog::stampedLine(text(at), at.time());
    }
    return lines;
}

void uclQmif::writeSerialLog(const QByteArray &lines)
{
    if (SerialLog::append(lines)) {
        m_logFailed = false;
        return;
    }
    if (!m_logFailed) {
        // Set before the signal, so a handler that logs and fails again does not raise it twice.
        m_logFailed = true;
        emit SerialLogFailed(SerialLog::path());
    }
}

QString uclQmif::generalNow() const
{
    return FormatFileDate(QDateTime::currentDateTime());
}

int uclQmif::Timeout() const
{
    // ticks / 10 rounded half to even, as the original's integer conversion
    const int q = m_timeoutTicks / 10, r = m_timeoutTicks % 10;
    // A remainder of 5 goes to the even neighbour: 25 ticks give 2, 35 give 4, -35 give -4.
    if (r > 5 || (r == 5 && (q % 2) != 0))
        return q + 1;
    if (r < -5 || (r == -5 && (q % 2) != 0))
        return q - 1;
    return q;
}

bool uclQmif::setTimeout(int seconds)
{
    // 3276 gives 32760 ticks, which fits 16 bits; 3277 would give 32770.
    if (seconds > 3276 || seconds < -3276)
        return false;
    m_timeoutTicks = qint16(seconds * 10);
    return true;
}

void uclQmif::setCancel(bool cancel)
{
    m_cancel = cancel;
    checkWait();
}

void uclQmif::Stop()
{
    // Operations such as ZeroCal clear m_cancel when they start, so the stop needs a flag of its
    // own.
    m_stopped = true;
    setCancel(true);
}

int uclQmif::CommPort() const
{
    return irdaActive() ? m_ir->CommPort() : m_serial->CommPort();
}

void uclQmif::setCommPort(int port)
{
    m_serial->setCommPort(port);
}

bool uclQmif::PortOpen() const
{
    return irdaActive() ? m_ir->PortOpen() : m_serial->PortOpen();
}

void uclQmif::setPortOpen(bool open)
{
    // Closing still reaches the serial port when IrDA was chosen but is not ready; only opening is
    // refused.
    if (irdaActive())
        m_ir->setPortOpen(open);
    else if (open && !m_serialComm)
        return;  // IrDA was chosen but is not there: no serial port is opened in its place
    else
        m_serial->setPortOpen(open);
}

bool uclQmif::DTREnable() const
{
    return irdaActive() ? m_ir->DTREnable() : m_serial->DTREnable();
}

void uclQmif::setDTREnable(bool on)
{
    if (irdaActive())
        m_ir->setDTREnable(on);
    else
        m_serial->setDTREnable(on);
}

bool uclQmif::RTSEnable() const
{
    return irdaActive() ? m_ir->RTSEnable() : m_serial->RTSEnable();
}

void uclQmif::setRTSEnable(bool on)
{
    if (irdaActive())
        m_ir->setRTSEnable(on);
    else
        m_serial->setRTSEnable(on);
}

int uclQmif::Handshaking() const
{
    return irdaActive() ? m_ir->Handshaking() : m_serial->Handshaking();
}

void uclQmif::setHandshaking(int mode)
{
    if (irdaActive())
        m_ir->setHandshaking(mode);
    else
        m_serial->setHandshaking(mode);
}

QString uclQmif::Settings() const
{
    return irdaActive() ? m_ir->Settings() : m_serial->Settings();
}

void uclQmif::setSettings(const QString &settings)
{
    if (irdaActive())
        m_ir->setSettings(settings);
    else
        m_serial->setSettings(settings);
}

qint32 uclQmif::FactCal(int index) const
{
    return index >= 0 && index < 5 ? m_factCal[size_t(index)] : 0;
}

bool uclQmif::setFactCal(int index, qint32 value)
{
    if (index < 0 || index >= 5)
        return false;
    m_factCal[size_t(index)] = value;
    return true;
}

void uclQmif::BindInstrument()
{
    // Only the outermost bind takes the number: bound at connection 3, a nested bind after a
    // reconnect leaves 3, not 4.
    if (m_binds++ == 0)
        m_boundConnection = m_connections;
}

bool uclQmif::InstrumentThere() const
{
    // Connections are compared, not instruments, so the same instrument coming back counts as
    // another while bound.
    return m_linkMode == ModeConnected && (m_binds == 0 || m_boundConnection == m_connections);
}

bool uclQmif::DisConnect()
{
    // No port is closed here, and the result is false in every case, so it says nothing about
    // success.
    m_connectPollCounter = 0;
    setStatus(StIdleAfterFailure);
    return false;
}

bool uclQmif::TimerEnabled() const
{
    return m_timer->isActive();
}

void uclQmif::setTimerEnabled(bool on)
{
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}
