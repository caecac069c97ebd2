// The link's port choice, its properties and defaults, the IrDA branches (through a fake IrDA port)
// and the USB adapter lookup.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Globals.h"
#include "link/LinkFrames.h"
#include "link/modAddLib.h"
#include "link/uclQmif.h"
#include "platform/ports/UsbPortFinder.h"
#include "support/FakeIrPort.h"
#include "support/InstrumentWait.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {
// A link on a fake IrDA port whose instrument answers the connect poll and memory blocks.
struct IrLink {
    QTemporaryDir dir;
    FakeIrPort ir;
    uclQmif link{nullptr, &ir};
    QByteArray memory = QByteArray(4 * 256, char(0));

    IrLink()
    {
        gStartFolder = dir.path();
        for (int i = 0; i < memory.size(); ++i)
            memory[i] = char(i * 7 + 3);
        ir.ready = true;
        ir.responder = [this](const QByteArray &frame) {
            FakeIrPort::Answer a;
            if (frame.contains("RC,R,"))
                a.text = BuildFrame("RC,R,QM-7T", LinkChar::EOT);
            else if (frame.contains("EP,R,"))
                a.block = memory.mid(frame.mid(10, 4).toInt(nullptr, 16) * 256, 256);
            return a;
        };
        link.setRetry(3);
        link.setTimeoutTicks(5);
        link.setPortOpen(true);
    }
    QString serialLog() const
    {
        QFile f(dir.filePath("SerialLog.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};
}  // namespace

class tst_linkports : public QObject {
    Q_OBJECT
private slots:
    void defaultsAndActivePort();
    void timeoutInSecondsAndTicks();
    void irdaPartnerStartsConnecting();
    void irdaErrorEventsFailTheTransaction();
    void irdaBlockCapture();
    void usbLookup();
};

// No saved properties: COM4 at "9600,n,8,1"; the IrDA port is used only when it is ready and
// SerialComm is off; CommPort's let always goes to the serial port.
void tst_linkports::defaultsAndActivePort()
{
    FakeIrPort ir;
    uclQmif link(nullptr, &ir);
    QCOMPARE(link.CommPort(), 4);
    QCOMPARE(link.Settings(), QStringLiteral("9600,n,8,1"));
    QVERIFY(!link.DTREnable() && !link.RTSEnable());
    QVERIFY(!link.Connected());
    QCOMPARE(link.ModelName().toString(), QStringLiteral("QM-7T"));
    // No adapter and no IrDA port: no serial port is opened in their place, even one that would open.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    link.setCommPort(UsbPortFinder::registerDevice(QString::fromLocal8Bit(ptsname(master))));
    link.setSerialComm(false);
    link.setPortOpen(true);
    QVERIFY(!link.PortOpen());
    link.setSerialComm(true);
    link.setPortOpen(true);
    QVERIFY(link.PortOpen());  // the same port opens when it is the one chosen
    link.setPortOpen(false);
    link.setSerialComm(false);
    ::close(master);
    ir.ready = true;
    QCOMPARE(link.Settings(), QStringLiteral("IrDA"));
    link.setCommPort(7);
    QCOMPARE(link.CommPort(), 0);  // the IrDA port's
    link.setSettings(QStringLiteral("X"));
    QCOMPARE(ir.Settings(), QStringLiteral("X"));
    link.setSerialComm(true);
    QCOMPARE(link.CommPort(), 7);
    QCOMPARE(link.Settings(), QStringLiteral("9600,n,8,1"));
    QVERIFY(link.IrDAReady());
    QVERIFY(!link.setFactCal(5, 1));
    QVERIFY(!link.DisConnect());
    QCOMPARE(link.Status(), qint32(uclQmif::StIdleAfterFailure));
}

void tst_linkports::timeoutInSecondsAndTicks()
{
    uclQmif link;
    QVERIFY(link.setTimeout(3));
    QCOMPARE(link.TimeoutTicks(), qint16(30));
    QCOMPARE(link.Timeout(), 3);
    QVERIFY(!link.setTimeout(3277));
    QCOMPARE(link.Timeout(), 3);
    QVERIFY(link.setTimeout(-3276));
    QCOMPARE(link.TimeoutTicks(), qint16(-32760));
}

// A partner on the IrDA port starts the connect poll; a second connection event while connected
// changes nothing. The IrDA port is polled every sixth tick.
void tst_linkports::irdaPartnerStartsConnecting()
{
    IrLink l;
    QSignalSpy connected(&l.link, &uclQmif::OnConnect);
    l.ir.raise(IrPortCtl::EvConnected);
    QVERIFY(connected.wait(60000));
    QVERIFY(l.link.Connected());
    QCOMPARE(l.ir.sent.value(0), BuildFrame("RC,R,", LinkChar::EOT));
    QCOMPARE(l.ir.expectedAtOutput.value(0), 0);
    QCOMPARE(l.serialLog().count(QStringLiteral("QM-7T ...Conneted. Date = ")), 1);
    l.ir.raise(IrPortCtl::EvConnected);
    QCOMPARE(l.serialLog().count(QStringLiteral("QM-7T ...Conneted. Date = ")), 1);
    // two polls are six of the link's ticks apart
    const int polls = l.ir.polls;
    QSignalSpy ticks(TestSupport::linkTicks(l.link), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(l.ir.polls - polls >= 2, 600000);
    QVERIFY2(ticks.count() >= 6, qPrintable(QString::number(ticks.count())));
}

void tst_linkports::irdaErrorEventsFailTheTransaction()
{
    IrLink l;
    QSignalSpy irdaError(&l.link, &uclQmif::IrDAError);
    l.link.setStatus(uclQmif::StWaitRead);
    l.ir.raise(IrPortCtl::EvSocketError, 10060);
    QCOMPARE(l.link.Status(), qint32(uclQmif::StFailed));
    QCOMPARE(irdaError.count(), 1);
    QCOMPARE(irdaError.at(0).at(0).toInt(), 10060);
    QVERIFY(l.serialLog().contains(QStringLiteral("Soket Error[")));
    QVERIFY(l.serialLog().contains(QStringLiteral("](10060)")));
    l.link.setStatus(uclQmif::StWaitRead);
    l.ir.raise(1030, 5);
    QCOMPARE(l.link.Status(), qint32(uclQmif::StFailed));
    QVERIFY(l.serialLog().contains(QStringLiteral("][1030] (5)")));
    QCOMPARE(irdaError.count(), 1);
}

// On the IrDA port the port itself creates the image and writes each block at its offset, beside
// the last image, which the new one replaces only when whole.
void tst_linkports::irdaBlockCapture()
{
    IrLink l;
    QSignalSpy connected(&l.link, &uclQmif::OnConnect);
    l.ir.raise(IrPortCtl::EvConnected);
    QVERIFY(connected.wait(60000));
    const QString dat = l.dir.filePath("QM7T.DAT");
    QVERIFY(l.link.GetBinDump(dat, 0, 3));
    QCOMPARE(l.ir.DumpFile(), dat + QStringLiteral(".part"));
    QVERIFY(!QFile::exists(l.ir.DumpFile()));
    QFile f(dat);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray image = f.readAll();
    QCOMPARE(image.size(), qsizetype(uclQmif::ImageSize));
    QVERIFY(image.left(4 * 256) == l.memory);
    QVERIFY(image.mid(4 * 256) == QByteArray(int(uclQmif::ImageSize) - 4 * 256, char(0xFF)));
    QCOMPARE(l.ir.ExpectedLength(), 256);
    QVERIFY(!l.ir.expectedAtOutput.contains(256));  // the block length is held back while sending
}

// QM7T_PORT names the one port; a device id without adapter gives 0 and no report.
void tst_linkports::usbLookup()
{
    QStringList reports;
    const auto report = [&](const QString &text, const QString &) { reports << text; };
    qputenv("QM7T_PORT", "/dev/pts/77");
    FindUsbSerialPort(QStringLiteral("VID_10C4&PID_EA60"), report);
    qunsetenv("QM7T_PORT");
    QVERIFY(gCommPortNumber > 0);
    FindUsbSerialPort(QStringLiteral("VID_FFFF&PID_FFFE"), report);
    QCOMPARE(gCommPortNumber, qint16(0));
    QVERIFY(reports.isEmpty());
    SetDefaultCommSettings();
    QCOMPARE(gCommSettings, QStringLiteral("921600,n,8,1"));
}

QTEST_GUILESS_MAIN(tst_linkports)
#include "tst_linkports.moc"
