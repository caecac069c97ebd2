#pragma once
#include <QSize>

// The main window's sizes, in twips.
namespace MainWindowSize {
// The design's client size, which the window is built with.
constexpr double DesignWidth = 11910;
constexpr double DesignHeight = 9570;
// The smallest outer size (frame included): the layout keeps the window at least this large, and
// the start sizes it at least this large before it centres it.
constexpr double MinimumWidth = 11640;
constexpr double MinimumHeight = 9840;
// The size in pixels the window first shows at without a frame or a saved size: the design's, at
// least the minimum.
QSize first();
}  // namespace MainWindowSize
