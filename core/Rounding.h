#pragma once
#include <cmath>
#include <cstdint>
#include <iterator>

// 10 to the power n, as std::pow gives it; the scales of decoded readings come from a table, as
// they are asked for once per reading.
inline double PowerOfTen(int n)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n >= 0 && n < int(std::size(kPowers)) ? kPowers[n] : std::pow(10.0, n);
}

// The original rounds halves to the even neighbour; qRound would not.
inline double RoundHalfEven(double v)
{
    // Adding and taking away 1.5 x 2^52 rounds to whole, halves to even, as nearbyint does in the
    // default rounding mode, without a call into the maths library for each reading.
    constexpr double kShift = 6755399441055744.0;
    if (!(std::fabs(v) < 4503599627370496.0))  // from 2^52 every double is whole (or not a number)
        return v;
    const double whole = v >= 0 ? (v + kShift) - kShift : (v - kShift) + kShift;
    return std::copysign(whole, v);
}

inline double RoundHalfEven(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::nearbyint(v * f) / f;
}

// The value of a number's fixed text with 0 to 3 decimals (any other count taken as 0), without the
// text: a single times a power of ten up to 1000 is exact in a double, the text rounds a tie away
// from zero, and the quotient is the double nearest the text's digits. The same under every locale,
// whatever digits and marks the locale writes.
inline double FixedTextValue(double v, int decimals)
{
    static constexpr double kScale[] = {1, 10, 100, 1000};
    const double scale = kScale[decimals >= 0 && decimals <= 3 ? decimals : 0];
    const double x = std::fabs(v) * scale;
    double n = std::floor(x);
    if (x - n >= 0.5)
        n += 1;
    return std::copysign(n / scale, v);
}

// Whole-number conversion as the original's CInt/CLng: halves to even.
inline int64_t ToWhole(double v)
{
    return static_cast<int64_t>(std::nearbyint(v));
}
