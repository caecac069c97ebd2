// Whole-instrument read against the simulator paced at the line's 921600 baud: prints the time of
// the 436 transactions and the time their bytes alone take on the line.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SimulatedLink s;
    if (!s.start({"--baud", "921600", "--record", s.file("received.txt")})) {
        std::fprintf(stderr, "simulator did not connect\n");
        return 1;
    }
    clsInstrument r;
    QElapsedTimer t;
    t.start();
    const bool ok = s.link().GetInstrument(&r);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Bytes on the wire: the log holds each frame sent (" > ") and received (" < ") with its
    // control characters written out; count them back as single bytes.
    QFile log(s.file("SerialLog.log"));
    qint64 bytes = 0;
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray &line : log.readAll().split('\n'))
            if (line.contains(" > ") || line.contains(" < ")) {
                QByteArray frame = line.mid(line.indexOf(line.contains(" > ") ? " > " : " < ") + 3).trimmed();
                qint64 n = frame.size();
                for (qsizetype at = frame.indexOf('['); at >= 0; at = frame.indexOf('[', at + 1)) {
                    const qsizetype end = frame.indexOf(']', at);
                    if (end > at)
                        n -= end - at;  // "[STX]" is one byte
                }
                bytes += n;
            }
    const double lineMs = double(bytes) * 10.0 / 921600.0 * 1000.0;
    std::printf("whole read: %s, %.0f ms for 436 transactions (%.2f ms each); %lld bytes need %.0f ms on the line\n",
                ok ? "ok" : "FAILED", ms, ms / 436.0, (long long)bytes, lineMs);
    return ok ? 0 : 1;
}
