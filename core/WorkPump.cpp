/*
 * Keeps one pump for the whole process and limits how often step() runs it.
 */
#include "core/WorkPump.h"

#include <QElapsedTimer>

namespace {
constexpr qint64 kPumpEveryMs = 30;

std::function<void()> &installed()
{
    static std::function<void()> pump;
    return pump;
}

QElapsedTimer &lastRun()
{
    static QElapsedTimer t;
    return t;
}
}  // namespace

namespace WorkPump {
std::function<void()> install(std::function<void()> pump)
{
    lastRun().start();
    return std::exchange(installed(), std::move(pump));
}

void step()
{
    if (!installed() || lastRun().elapsed() < kPumpEveryMs)
        return;
    installed()();
    // Timed from the pump's end, so a slow pump still leaves the work 30 ms.
    lastRun().start();
}
}  // namespace WorkPump
