/*
 * Reduces each colour to a relative luminance, compares two of those as a ratio, and picks a
 * caption colour by measuring the face against both candidates.
 */
#include "platform/CaptionColour.h"

#include <algorithm>
#include <cmath>

namespace {
// The light a channel gives, from its sRGB value.
double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}
}  // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Larger over smaller makes the argument order irrelevant; the 0.05 keeps the divisor above
    // zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CaptionColourOn(const QColor &face)
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // A tie gives black. Grey 128 has about 3.9 against white and 5.3 against black, so it gets
    // black.
    return ContrastRatio(face, white) > ContrastRatio(face, black) ? white : black;
}
