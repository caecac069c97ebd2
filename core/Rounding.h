#pragma once
#include <cmath>
#include <cstdint>

// The original rounds halves to the even neighbour; qRound would not.
inline double RoundHalfEven(double v)
{
    return std::nearbyint(v);
}

inline double RoundHalfEven(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::nearbyint(v * f) / f;
}

// Whole-number conversion as the original's CInt/CLng: halves to even.
inline int64_t ToWhole(double v)
{
    return static_cast<int64_t>(std::nearbyint(v));
}
