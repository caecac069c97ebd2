#pragma once
#include <QSize>

class QWidget;

// A top-level window's size and place at its start: the outer size (the window manager's frame
// included) that is asked for, at least the given minimum, centred on the screen with its caption
// on the screen. The frame is known only once the window is shown: size and place are made again
// then, so that a size saved at the exit comes back unchanged at the next start.
namespace WindowPlacement {
// outer: the wanted outer size in pixels; an empty size keeps the window's present client size.
void place(QWidget *window, QSize outer, QSize minimumOuter);
}  // namespace WindowPlacement
