// The automatic download's data path on the main window against the simulator paced at 921600 baud,
// with a memory image whose trend areas are full and every other kind present: instrument
// information, memory image, import and storage of every kind. The measured time against the time
// the bytes of both directions need on the line. Target: at most 1.10 times.
//   build/bin/bench_autodownload
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include "WireTime.h"
#include "core/Globals.h"
#include "download/DownloadWorkflow.h"
#include "download/frmUpload.h"
#include "imagebuilder/ImageScenarios.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/SimulatorProcess.h"

namespace {
// The longest time the main thread's event loop did not come round: a timer due every 5 ms that is
// late by more than that was held up by work that let no event through (no paint, no click).
class AnswerGaps : public QObject {
public:
    AnswerGaps()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            longestMs = std::max(longestMs, double(m_last.nsecsElapsed()) / 1e6);
            m_last.start();
        });
        m_last.start();
        m_timer.start();
    }
    double longestMs = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_last;
};

// Memory blocks asked for in the serial log: each brings 256 raw bytes that the log does not show.
qint64 blockRequests(const QString &serialLog)
{
    QFile log(serialLog);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    qint64 n = 0;
    for (const QByteArray &line : log.readAll().split('\n'))
        n += line.contains(" > ") && line.contains("EP,R,");
    return n;
}
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr long kBaud = 921600;
    Dialogs::setScripted(true);
    QTemporaryDir dir;
    MemoryImage image;
    FindImageScenario(QStringLiteral("download-full"))->build(image);
    const QString imagePath = dir.filePath(QStringLiteral("image.dat"));
    SimulatorProcess sim;
    if (!image.save(imagePath) || !sim.start({"--image", imagePath, "--baud", QString::number(kBaud)})) {
        std::fprintf(stderr, "simulator did not start\n");
        return 2;
    }
    qputenv("QM7T_PORT", sim.ptyPath().toLocal8Bit());
    QDir::setCurrent(dir.path());
    frmMain w;
    if (!w.Form_Load())
        return 2;
    w.show();
    QElapsedTimer wait;
    wait.start();
    while (!w.cmdDown[0]->isEnabled() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!w.uclQM5530->Connected()) {
        std::fprintf(stderr, "simulator did not connect\n");
        return 2;
    }

    DownloadWorkflow &flow = *w.findChild<DownloadWorkflow *>();
    const QString log = dir.filePath(QStringLiteral("SerialLog.log"));
    const WireTime::Frames connect = WireTime::framesOf(log);
    const qint64 connectBlocks = blockRequests(log);
    QElapsedTimer t;
    t.start();
    // what the automatic mode runs before it clears and switches the instrument off
    gBusyState = BusyAutomaticDownload;
    flow.progress().showModeless();
    // the moment the last memory block is in: the import begins
    double imageReadAtMs = 0;
    QObject::connect(w.uclQM5530, &uclQmif::BlocksRead, &w, [&t, &imageReadAtMs](int done, int toRead) {
        if (done == toRead)
            imageReadAtMs = double(t.nsecsElapsed()) / 1e6;
    });
    const AnswerGaps gaps;
    bool ok = flow.ReadInstrumentInfo();
    const double infoMs = double(t.nsecsElapsed()) / 1e6;
    const WireTime::Frames info = WireTime::framesOf(log);
    const qint64 infoBlocks = blockRequests(log);
    ok = ok && flow.DownloadLogData();
    // the image's own bytes: the import after it sends nothing
    const WireTime::Frames read = WireTime::framesOf(log);
    const qint64 readBlocks = blockRequests(log);
    ok = ok && flow.AllKindsImported();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    flow.progress().Unload();
    gBusyState = BusyIdle;

    const WireTime::Frames f = WireTime::framesOf(log);
    const qint64 blocks = blockRequests(log) - connectBlocks;
    const qint64 bytes = f.sentBytes + f.receivedBytes - connect.sentBytes - connect.receivedBytes
                         + blocks * uclQmif::BlockSize;
    const double imageMs = imageReadAtMs - infoMs;
    const double imageWireMs = WireTime::lineMs(read.sentBytes + read.receivedBytes - info.sentBytes - info.receivedBytes
                                                    + (readBlocks - infoBlocks) * uclQmif::BlockSize,
                                                kBaud);
    std::printf("%lld memory blocks read\n  information %7.0f ms\n  image       %7.0f ms (wire %.0f ms, ratio %.3f)\n"
                "  import      %7.0f ms\n",
                (long long)blocks, infoMs, imageMs, imageWireMs, imageWireMs > 0 ? imageMs / imageWireMs : 0,
                ms - imageReadAtMs);
    std::printf("  the main window answered within %.0f ms at most (target 100 ms)\n", gaps.longestMs);
    return WireTime::report("automatic download, full image, every kind stored", ok, ms, bytes, kBaud, 1.10);
}
