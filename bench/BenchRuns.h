#pragma once
// Runs of a benchmark: "--runs N" on the command line, and the median of what they measured.
#include <QByteArray>

#include <algorithm>
#include <vector>

namespace BenchRuns {
inline int runs(int argc, char **argv, int fallback)
{
    for (int a = 1; a + 1 < argc; ++a)
        if (QByteArray(argv[a]) == "--runs")
            return std::max(1, QByteArray(argv[a + 1]).toInt());
    return fallback;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace BenchRuns
