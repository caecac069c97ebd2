/*
 * Counts each enabled gas channel on its own and keeps the largest count: 7 usable readings on one
 * and 4 on another give 7, and no enabled channel gives 0.
 */
#include "viewer/CountValidSamples.h"

#include <algorithm>

#include "logs/trend/clsInterval.h"

qint32 CountValidSamples(const clsInterval &record)
{
    constexpr int GasChannels = 5;
    constexpr double Over = -107;
    qint32 best = 0;
    for (int c = 0; c < GasChannels; ++c) {
        if (!record.channel(c).Enable)
            continue;
        qint32 count = 0;
        for (qint32 i = 0; i < record.DataCount(); ++i) {
            const double v = record.Reading(c, i);
            if (v >= 0 || v == Over)
                ++count;
        }
        best = std::max(best, count);
    }
    return best;
}
