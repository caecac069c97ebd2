#pragma once
// Runs of a benchmark: "--runs N" on the command line, and the median of what they measured; the
// value of any other option.
#include <QByteArray>

#include <algorithm>
#include <vector>

namespace BenchRuns {
// The value after a command line option, empty when it is not given.
inline QByteArray option(int argc, char **argv, const char *name)
{
    for (int a = 1; a + 1 < argc; ++a)
        if (QByteArray(argv[a]) == name)
            return argv[a + 1];
    return QByteArray();
}

inline int runs(int argc, char **argv, int fallback)
{
    const QByteArray n = option(argc, argv, "--runs");
    return n.isEmpty() ? fallback : std::max(1, n.toInt());
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace BenchRuns
