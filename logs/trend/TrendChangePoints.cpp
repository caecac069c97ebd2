/*
 * Thins a trend to the points worth drawing, in one pass that tests each value and its successor
 * against the last point handed out.
 */
#include "logs/trend/TrendChangePoints.h"

#include <array>

#include "logs/trend/clsInterval.h"

void ForEachChangePoint(const clsInterval &record, const std::function<void(qint32)> &point)
{
    constexpr int kChannels = 6;
    std::array<float, kChannels> drawn;  // the readings of the last point
    drawn.fill(-99.0f);
    const auto changed = [&](qint32 i) {
        for (int c = 0; c < kChannels; ++c)
            if (record.Reading(c, i) != drawn[size_t(c)])
                return true;
        return false;
    };
    const qint32 last = record.DataCount() - 1;
    for (qint32 i = 0; i <= last; ++i) {
        // Readings 5, 5, 5, 7, 7 give points 0, 2, 3, 4.
        if (i != 0 && i != last && !changed(i) && !changed(i + 1))
            continue;
        point(i);
        for (int c = 0; c < kChannels; ++c)
            drawn[size_t(c)] = record.Reading(c, i);
    }
}
