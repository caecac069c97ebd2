// Whole-instrument read (the 436 transactions of the read-command table) against the simulator
// paced at 921600 baud: the measured time against the time its bytes need on the line.
//   build/bin/bench_instrumentread
#include <QCoreApplication>
#include <QElapsedTimer>

#include "WireTime.h"
#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr long kBaud = 921600;
    SimulatedLink s;
    if (!s.start({"--baud", QString::number(kBaud)})) {
        std::fprintf(stderr, "simulator did not connect\n");
        return 2;
    }
    const QString log = s.file("SerialLog.log");
    const WireTime::Frames connect = WireTime::framesOf(log);
    clsInstrument r;
    QElapsedTimer t;
    t.start();
    const bool ok = s.link().GetInstrument(&r);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const WireTime::Frames f = WireTime::framesOf(log);
    const qint64 bytes = f.sentBytes + f.receivedBytes - connect.sentBytes - connect.receivedBytes;
    return WireTime::report("whole-instrument read, 436 transactions", ok, ms, bytes, kBaud);
}
