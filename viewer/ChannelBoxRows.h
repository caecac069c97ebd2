#pragma once
#include <array>

class QCheckBox;
class QWidget;

// The channel boxes under a trend graph, on the data viewer page and in the trend-search window:
// at sevenths of the page from the first, 120 twips under the graph, each as wide as its caption.
// Where the captions cannot stand on one row they take as few more as they need, the graph giving
// up their room, so that every caption stays whole in the page's font.
// The boxes are placed first and the graph, given its place and its height at most (twips), then
// takes its size once, so that a layout pass lays it out and draws it once.
// Returns the top of the row that follows them.
double PlaceChannelBoxes(QWidget *graph, double left, double top, double width, double height,
                         const std::array<QCheckBox *, 8> &chkBrowse, double pageWidth);
