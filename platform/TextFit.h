#pragma once
#include <QList>

class QWidget;

// The window designs' sizes were drawn for another platform's fonts. Where a control's text does
// not fit its room in its own face, the control grows as far as its frame allows without covering
// a neighbour, then the text takes a smaller size of the same face; a text is never cut.
namespace TextFit {
// The smallest size a fitted text takes, in points.
inline constexpr double SmallestPoints = 6;
// How many pixels the control's text lacks in its room (0 when it shows whole or has no text).
int shortfall(const QWidget *control);
// Gives the control, in its own font, the width its text needs (it never narrows it); for layouts
// that let the next control follow this one.
void widen(QWidget *control);
// Places controls in rows at their design lefts (twips), each as wide as its text needs: a shown
// control whose text needs more room than lies before the next one's place pushes the next ones
// on, and where the row then runs past its end they close up from there back. Where they cannot
// stand on one row between rowStart and rowEnd, they take as few rows as let them stand in columns.
// The last row ends at bottom; returns the top of the first.
double placeRows(const QList<QWidget *> &controls, const QList<double> &lefts, double bottom, double rowStart,
                 double rowEnd);
// Fits every shown text control under root (root included). Safe to run after every layout:
// a control shrunk before starts again from its own font.
void fitAll(QWidget *root);
// For a window whose layout runs in its own resize and show handlers: fits its texts after each.
void keepFitted(QWidget *window);
}  // namespace TextFit
