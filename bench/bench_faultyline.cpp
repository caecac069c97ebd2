// What a fault on the line costs a complete memory read (blocks 0 to 2559) on the program's default
// Timeout (3 s) and Retry (3), against the simulator paced at 921600 baud: a clean line, 0.5 % of the
// block answers cut short (the rest never comes), 2 % of the answers corrupted, side by side. Each
// read is checked block by block against the instrument's memory.
//   build/bin/bench_faultyline [--benchmark_repetitions=N] [--benchmark_filter=clean]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "link/LinkImageFixture.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"

namespace {
constexpr int kBlocks = 2560;
double g_cleanSeconds = 0;  // the clean line's time, which the faults' cost is counted from

void completeRead(benchmark::State &state, const QStringList &faults)
{
    const QByteArray memory = LinkImageFixture::instrumentImage();
    int timeouts = 0, wrong = 0, failed = 0, seed = 5;
    double seconds = 0;
    for (auto _ : state) {
        SimulatedLink s;  // Retry 3, Timeout 30 ticks: the main window's defaults
        const QString image = s.file(QStringLiteral("instrument.img"));
        if (!LinkImageFixture::writeFile(image, memory)) {
            state.SkipWithError("the instrument's memory cannot be written");
            return;
        }
        const QStringList args = QStringList{"--baud", "921600", "--seed", QString::number(seed++), "--image", image} + faults;
        if (!s.start(args)) {
            state.SkipWithError("the simulator did not connect");
            return;
        }
        const QString dat = s.file(QStringLiteral("QM7T.DAT"));
        QElapsedTimer t;
        t.start();
        const bool ok = s.link().GetBinDump(dat, 0, kBlocks - 1);
        const double took = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(took);
        seconds += took;
        failed += !ok;
        if (ok)
            wrong += int(LinkImageFixture::wrongBlocks(LinkImageFixture::readFile(dat), memory).size());
        timeouts += int(s.serialLog().count(QStringLiteral("= timeout =")));
    }
    const double runs = double(state.iterations());
    seconds /= runs;
    if (faults.isEmpty())
        g_cleanSeconds = seconds;
    state.counters["timeouts"] = timeouts / runs;
    state.counters["wrong_blocks"] = wrong;
    state.counters["failed_reads"] = failed;
    if (timeouts > 0 && g_cleanSeconds > 0)
        state.counters["s_per_timeout"] = (seconds - g_cleanSeconds) / (timeouts / runs);
}
}  // namespace

BENCHMARK_CAPTURE(completeRead, clean, QStringList())->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(completeRead, cut_0_5_percent, QStringList{"--cut-rate", "0.005"})
    ->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(completeRead, corrupted_2_percent, QStringList{"--corrupt-rate", "0.02"})
    ->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
