// Complete memory read (blocks 0 to 2559) against the simulator paced at 921600 baud: the measured
// time against the time the bytes of both directions need on the line. Target: at most 1.05 times.
// "--lose-rate R" has the simulator answer nothing to that share of the requests (seeded): the time
// then shows what each lost answer costs beyond its time-out.
//   build/bin/bench_memoryread [--lose-rate 0.01]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "WireTime.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr long kBaud = 921600;
    constexpr int kLastBlock = 2559;
    QStringList simArgs{"--baud", QString::number(kBaud)};
    SimulatedLink s;
    simArgs << "--timing" << s.file("timing.txt");
    const qsizetype lose = app.arguments().indexOf("--lose-rate");
    const bool losing = lose > 0 && lose + 1 < app.arguments().size();
    if (losing)
        simArgs << "--lose-rate" << app.arguments().at(lose + 1);
    if (!s.start(simArgs)) {
        std::fprintf(stderr, "simulator did not connect\n");
        return 2;
    }
    const QString log = s.file("SerialLog.log");
    const WireTime::Frames connect = WireTime::framesOf(log);
    QFile::resize(s.file("timing.txt"), 0);  // the turns of the walk alone
    QElapsedTimer t;
    t.start();
    const bool ok = s.link().GetBinDump(s.file("QM7T.DAT"), 0, kLastBlock);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Every "EP,R," frame sent (resends included) and the 256 raw bytes of each block received.
    const WireTime::Frames f = WireTime::framesOf(log);
    const qint64 bytes = f.sentBytes + f.receivedBytes - connect.sentBytes - connect.receivedBytes + qint64(kLastBlock + 1) * uclQmif::BlockSize;
    if (losing)
        std::printf("%lld requests sent for %d blocks\n", (long long)(f.sentFrames - connect.sentFrames), kLastBlock + 1);
    const int met = WireTime::report("complete memory read, blocks 0-2559", ok, ms, bytes, kBaud, losing ? 0 : 1.05);
    WireTime::reportTurnaround(s.file("timing.txt"));
    return met;
}
