#pragma once
// What the line itself needs for a run: bytes that crossed it, counted back from the serial log.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace WireTime {
// Every frame the serial log holds as sent (" > ") or received (" < "), control characters written
// as "[STX]" counted as one byte each.
struct Frames {
    qint64 sentBytes = 0;
    qint64 receivedBytes = 0;
    qint64 sentFrames = 0;
};

inline Frames framesOf(const QString &serialLog)
{
    Frames f;
    QFile log(serialLog);
    if (!log.open(QIODevice::ReadOnly))
        return f;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const bool sent = line.contains(" > ");
        if (!sent && !line.contains(" < "))
            continue;
        const QByteArray frame = line.mid(line.indexOf(sent ? " > " : " < ") + 3).trimmed();
        qint64 n = frame.size();
        for (qsizetype at = frame.indexOf('['); at >= 0; at = frame.indexOf('[', at + 1)) {
            const qsizetype end = frame.indexOf(']', at);
            if (end > at)
                n -= end - at;
        }
        (sent ? f.sentBytes : f.receivedBytes) += n;
        f.sentFrames += sent;
    }
    return f;
}

// Ten bit times a byte (start, eight data bits, stop).
inline double lineMs(qint64 bytes, long baud)
{
    return double(bytes) * 10.0 * 1000.0 / double(baud);
}

// Measured time, wire time and their ratio, judged against target when one is given (> 0); the
// exit code says whether the run succeeded and met it.
inline int report(const char *what, bool ok, double measuredMs, qint64 bytes, long baud, double target = 0)
{
    const double wire = lineMs(bytes, baud);
    const double ratio = wire > 0 ? measuredMs / wire : 0;
    const bool met = target <= 0 || ratio <= target;
    std::printf("%s: %s\n  measured   %9.0f ms\n  wire time  %9.0f ms (%lld bytes both ways at %ld baud)\n"
                "  ratio      %9.3f",
                what, ok ? "ok" : "FAILED", measuredMs, wire, (long long)bytes, baud, ratio);
    if (target > 0)
        std::printf(" (target <= %.2f: %s)", target, met ? "met" : "NOT met");
    std::printf("\n");
    return ok && met ? 0 : 1;
}
// The simulator's account of the turns ("--timing" file): per answer, how long the program took
// from its last byte to the last byte of the next request (the pseudo-terminal's hand-over both ways
// included), and how late the simulator wrote that last byte. Both add to the time on top of the wire.
inline void reportTurnaround(const QString &timingFile)
{
    QFile file(timingFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::vector<double> host;
    double late = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 2)
            continue;
        host.push_back(fields[0].toDouble());
        late += fields[1].toDouble();
    }
    if (host.empty())
        return;
    double sum = 0;
    for (const double us : host)
        sum += us;
    std::sort(host.begin(), host.end());
    const double n = double(host.size());
    std::printf("  per answer (%zu): the program's turnaround %.0f us mean, %.0f median, %.0f at 90%%;\n"
                "  the simulator's last byte %.1f us late mean\n",
                host.size(), sum / n, host[host.size() / 2], host[host.size() * 9 / 10], late / n);
}
}  // namespace WireTime
