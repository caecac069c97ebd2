#pragma once
#include <QString>
#include <QStringList>

class QWidget;
class QmGrid;

namespace TestSupport {
// What a user would meet wrong among the shown controls under root, one line each: a text that does
// not fit its room in its own font (also a grid column narrower than its texts), two sibling controls
// that overlap, an enabled button with no point where a click reaches it, a frame's caption
// lower than its line, a list box's entry wider than its field, a control cut off by the edge of
// the window or frame that holds it, buttons that start in one row and end in two, a sheet or list
// in type below 7 pt, a cell's text broken inside a Japanese word or inside a date, a time or a
// number, a heading or cell of a list, tree or grid drawn cut by its edge rather than shortened with
// "…".
QStringList layoutFaults(QWidget *root);
// Once the event loop has let the grid's layout settle: where its shown columns end more than 2 px
// short of its viewport's right edge, or run past it (a sideways scroll) further than their texts
// need, a line that says so; else empty.
QString columnsEdgeFault(const QmGrid *grid);
// Saves a picture of the window as it is on screen; false when it could not be written.
bool saveScreenshot(QWidget *window, const QString &name);
// The folder the screenshots go to, per platform plugin.
QString screenshotFolder();
}  // namespace TestSupport
