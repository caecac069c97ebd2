/*
 * Sets six channel boxes below a graph, which gives up height when their first row starts higher
 * than planned.
 */
#include "viewer/ChannelBoxRows.h"

#include <QCheckBox>
#include <QList>

#include "platform/TextFit.h"
#include "platform/Twips.h"

double PlaceChannelBoxes(QWidget *graph, double left, double top, double width, double height,
                         const std::array<QCheckBox *, 8> &chkBrowse, double pageWidth)
{
    QList<QWidget *> channels;
    QList<double> sevenths;
    for (int k = 0; k < 6; ++k) {
        channels << chkBrowse[size_t(k)];
        sevenths << (k + 1) * pageWidth / 7;
    }
    const double row = top + height + 120;
    const double next = row + Twips::height(chkBrowse[0]);
    const double first = TextFit::placeRows(channels, sevenths, next, 120, left + width);
    // Keeps 120 between graph and boxes: with top 100 and height 3000, row is 3220; if first is
    // 2920, the height becomes 2700.
    Twips::setGeometry(graph, left, top, width, first < row ? height - (row - first) : height);
    return next;
}
