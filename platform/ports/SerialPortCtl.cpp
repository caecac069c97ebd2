#include "platform/ports/SerialPortCtl.h"

#include "core/WriteAll.h"
#include "platform/ports/UsbPortFinder.h"

#include <QSerialPort>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>

SerialPortCtl::SerialPortCtl(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this)), m_lineTimer(new QTimer(this)), m_reopenTimer(new QTimer(this))
{
    m_port->setReadBufferSize(0);
    connect(m_port, &QSerialPort::readyRead, this, [this] { emit OnComm(EvReceive); });
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(int(e)); });
    m_lineTimer->setInterval(100);
    connect(m_lineTimer, &QTimer::timeout, this, &SerialPortCtl::pollModemLines);
    m_reopenTimer->setInterval(500);
    connect(m_reopenTimer, &QTimer::timeout, this, &SerialPortCtl::reopenLost);
}

SerialPortCtl::~SerialPortCtl()
{
    m_lineTimer->stop();
    m_reopenTimer->stop();
    m_port->disconnect(this);
}

void SerialPortCtl::setCommPort(int port)
{
    m_portNumber = port;
}

QString SerialPortCtl::devicePath() const
{
    return UsbPortFinder::devicePath(m_portNumber);
}

bool SerialPortCtl::PortOpen() const
{
    return m_port->isOpen();
}

void SerialPortCtl::setPortOpen(bool open)
{
    if (!open) {
        // closed on purpose: a lost device is not waited for any more
        m_reopenTimer->stop();
        if (!m_port->isOpen())
            return;
        m_lineTimer->stop();
        m_port->close();
        return;
    }
    if (m_port->isOpen())
        return;
    if (openDevice(devicePath()))
        m_reopenTimer->stop();
}

bool SerialPortCtl::openDevice(const QString &path)
{
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    m_openedPath = path;
    applySettings();
    m_port->clear();
    m_port->setDataTerminalReady(m_dtr);  // a pseudo-terminal refuses these: harmless
    m_port->setRequestToSend(m_rts);
    m_lastModem = 0;
    m_lost = false;
    m_linesReported = true;
    pollModemLines();
    m_lineTimer->start();
    return true;
}

void SerialPortCtl::setSettings(const QString &settings)
{
    m_settings = settings;
    if (m_port->isOpen())
        applySettings();
}

void SerialPortCtl::applySettings()
{
    const QStringList parts = m_settings.split(QLatin1Char(','));
    bool ok = false;
    const int baud = parts.value(0).trimmed().toInt(&ok);
    if (ok && baud > 0)
        m_port->setBaudRate(baud);
    const QString parity = parts.value(1).trimmed().toLower();
    m_port->setParity(parity == QLatin1String("e")   ? QSerialPort::EvenParity
                      : parity == QLatin1String("o") ? QSerialPort::OddParity
                      : parity == QLatin1String("m") ? QSerialPort::MarkParity
                      : parity == QLatin1String("s") ? QSerialPort::SpaceParity
                                                     : QSerialPort::NoParity);
    const int bits = parts.value(2).trimmed().toInt(&ok);
    m_port->setDataBits(ok && bits >= 5 && bits <= 8 ? QSerialPort::DataBits(bits) : QSerialPort::Data8);
    const QString stop = parts.value(3).trimmed();
    m_port->setStopBits(stop == QLatin1String("2")     ? QSerialPort::TwoStop
                        : stop == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                       : QSerialPort::OneStop);
    m_port->setFlowControl(m_handshaking == 2 ? QSerialPort::HardwareControl
                           : m_handshaking == 1 ? QSerialPort::SoftwareControl
                                                : QSerialPort::NoFlowControl);
}

void SerialPortCtl::setDTREnable(bool on)
{
    m_dtr = on;
    if (m_port->isOpen())
        m_port->setDataTerminalReady(on);
}

void SerialPortCtl::setRTSEnable(bool on)
{
    m_rts = on;
    if (m_port->isOpen() && m_handshaking != 2)
        m_port->setRequestToSend(on);
}

void SerialPortCtl::setHandshaking(int mode)
{
    m_handshaking = mode;
    if (m_port->isOpen())
        applySettings();
}

int SerialPortCtl::InBufferCount() const
{
    return int(m_port->bytesAvailable());
}

QByteArray SerialPortCtl::Input()
{
    return m_port->readAll();
}

// Out at once, straight to the device while nothing waits before it in the port's buffer (the
// port's own way costs a wake-up of the event loop and a flush). What the device does not take at
// once, and a failure, go the port's way: it keeps the rest and reports the error.
void SerialPortCtl::Output(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return;
    const qsizetype done =
        m_port->bytesToWrite() == 0 ? WriteAll(int(m_port->handle()), bytes.constData(), bytes.size()) : 0;
    if (done < bytes.size() && m_port->write(bytes.constData() + done, bytes.size() - done) > 0)
        m_port->flush();
}

int SerialPortCtl::ModemStatus() const
{
    if (!m_port->isOpen() || m_lost)
        return 0;
    if (!m_linesReported)
        return ModemCts | ModemDsr;
    const QSerialPort::PinoutSignals pins = m_port->pinoutSignals();
    int bits = 0;
    if (pins & QSerialPort::ClearToSendSignal)
        bits |= ModemCts;
    if (pins & QSerialPort::DataSetReadySignal)
        bits |= ModemDsr;
    return bits;
}

// Reports CTS/DSR changes as the original control's events 3 and 4. A port that cannot report its
// lines (a pseudo-terminal) counts as both lines on from the moment it is open.
void SerialPortCtl::pollModemLines()
{
    if (!m_port->isOpen())
        return;
    int bits = ModemCts | ModemDsr;
    if (m_linesReported) {
        m_port->clearError();
        const QSerialPort::PinoutSignals pins = m_port->pinoutSignals();
        if (m_port->error() != QSerialPort::NoError) {
            m_linesReported = false;
            m_port->clearError();
        } else {
            bits = 0;
            if (pins & QSerialPort::ClearToSendSignal)
                bits |= ModemCts;
            if (pins & QSerialPort::DataSetReadySignal)
                bits |= ModemDsr;
        }
    }
    const int changed = bits ^ m_lastModem;
    m_lastModem = bits;
    if (changed & ModemCts)
        emit OnComm(EvCts);
    else if (changed & ModemDsr)
        emit OnComm(EvDsr);
}

// A device that goes away (adapter unplugged, simulator ended) closes the port; the link then sees
// both lines off. The same path is then tried until the device is back.
void SerialPortCtl::onError(int error)
{
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !m_port->isOpen())
        return;
    m_lineTimer->stop();
    m_lost = true;  // the event is seen while the port still counts as open, with both lines off
    m_lastModem = 0;
    emit OnComm(EvCts);
    m_port->close();
    m_reopenTimer->start();
    emit PortLost();
}

void SerialPortCtl::reopenLost()
{
    if (m_port->isOpen()) {
        m_reopenTimer->stop();
        return;
    }
    // Opened quietly: the line change that the open reports follows the news that the port is back.
    QSignalBlocker quiet(this);
    if (!openDevice(m_openedPath))
        return;
    m_reopenTimer->stop();
    m_lastModem = 0;
    quiet.unblock();
    emit PortReopened();
    pollModemLines();
}
