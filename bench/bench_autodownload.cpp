// The automatic download's data path on the main window against the simulator paced at 921600 baud,
// with a memory whose every area is in use: instrument information, memory image, import and storage
// of every kind; then the same memory downloaded again, whose logs are all stored already. The
// measured time against the time the bytes of both directions need on the line (target: at most
// 1.10 times), and the store after the last block (target: at most 0.5 s).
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

// What crossed the line since the serial log was last looked at: both directions' frames and the
// raw bytes of the blocks asked for.
class LineBytes {
public:
    explicit LineBytes(const QString &serialLog) : m_log(serialLog) { since(); }
    qint64 since()
    {
        const WireTime::Frames f = WireTime::framesOf(m_log);
        const qint64 blocks = blockRequests(m_log);
        const qint64 total = f.sentBytes + f.receivedBytes + blocks * uclQmif::BlockSize;
        const qint64 n = total - m_total;
        m_total = total;
        return n;
    }

private:
    QString m_log;
    qint64 m_total = 0;
};

struct Download {
    bool ok = false;
    double infoMs = 0, imageMs = 0, storeMs = 0, totalMs = 0;
    qint64 bytes = 0, imageBytes = 0;
};

// One automatic download's data path as the automatic mode runs it before it clears the
// instrument and switches it off. The store is timed from the moment the last memory block is in.
Download download(frmMain &w, DownloadWorkflow &flow, LineBytes &line)
{
    Download d;
    line.since();
    QElapsedTimer t;
    t.start();
    gBusyState = BusyAutomaticDownload;
    flow.progress().showModeless();
    double imageReadAtMs = 0;
    const QMetaObject::Connection lastBlock =
        QObject::connect(w.uclQM5530, &uclQmif::BlocksRead, &w, [&t, &imageReadAtMs](int done, int toRead) {
            if (done == toRead)
                imageReadAtMs = double(t.nsecsElapsed()) / 1e6;
        });
    d.ok = flow.ReadInstrumentInfo();
    d.infoMs = double(t.nsecsElapsed()) / 1e6;
    d.bytes = line.since();
    d.ok = d.ok && flow.DownloadLogData();
    // the image's own bytes: the store after it sends nothing
    d.imageBytes = line.since();
    d.bytes += d.imageBytes;
    d.ok = d.ok && flow.AllKindsImported();
    d.totalMs = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(lastBlock);
    flow.progress().Unload();
    gBusyState = BusyIdle;
    d.imageMs = imageReadAtMs - d.infoMs;
    d.storeMs = d.totalMs - imageReadAtMs;
    return d;
}

// The phases of a download; false when its store missed the target.
bool printPhases(const char *what, const Download &d, long baud, double storeTargetMs)
{
    const double imageWireMs = WireTime::lineMs(d.imageBytes, baud);
    const bool met = d.storeMs <= storeTargetMs;
    std::printf("%s:\n  information %7.0f ms\n  image       %7.0f ms (wire %.0f ms, ratio %.3f)\n"
                "  store       %7.0f ms after the last block (target <= %.0f ms: %s)\n",
                what, d.infoMs, d.imageMs, imageWireMs, imageWireMs > 0 ? d.imageMs / imageWireMs : 0, d.storeMs,
                storeTargetMs, met ? "met" : "NOT met");
    return met;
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
    FindImageScenario(QStringLiteral("memory-full"))->build(image);
    const QString imagePath = dir.filePath(QStringLiteral("image.dat"));
    SimulatorProcess sim;
    const QString timing = dir.filePath(QStringLiteral("timing.txt"));
    if (!image.save(imagePath) || !sim.start({"--image", imagePath, "--baud", QString::number(kBaud), "--timing", timing})) {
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
    LineBytes line(dir.filePath(QStringLiteral("SerialLog.log")));
    const AnswerGaps gaps;
    QFile::resize(timing, 0);  // the turns of the downloads alone
    const Download first = download(w, flow, line);
    // the same memory again: every log is stored already
    const Download second = download(w, flow, line);

    constexpr double kStoreTargetMs = 500;
    bool met = printPhases("first download", first, kBaud, kStoreTargetMs);
    met = printPhases("second download of the same memory (nothing new)", second, kBaud, kStoreTargetMs) && met;
    std::printf("  the main window answered within %.0f ms at most (target 100 ms)\n", gaps.longestMs);
    const int firstWire = WireTime::report("automatic download, full memory, every kind stored", first.ok, first.totalMs,
                                        first.bytes, kBaud, 1.10);
    const int secondWire = WireTime::report("the same memory downloaded again", second.ok, second.totalMs, second.bytes,
                                         kBaud, 1.10);
    WireTime::reportTurnaround(timing);
    return met && firstWire == 0 && secondWire == 0 ? 0 : 1;
}
