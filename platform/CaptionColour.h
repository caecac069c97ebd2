#pragma once
#include <QColor>

// Contrast between two colours as the web's accessibility guidelines measure it: from 1 (the same)
// to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);

// Black or white, whichever stands out more on that face.
QColor CaptionColourOn(const QColor &face);
