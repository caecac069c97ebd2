#include "viewer/ChannelBoxRows.h"

#include <QCheckBox>
#include <QList>

#include "platform/TextFit.h"
#include "platform/Twips.h"

double PlaceChannelBoxes(QWidget *graph, const std::array<QCheckBox *, 8> &chkBrowse, double pageWidth)
{
    QList<QWidget *> channels;
    QList<double> sevenths;
    for (int k = 0; k < 6; ++k) {
        channels << chkBrowse[size_t(k)];
        sevenths << (k + 1) * pageWidth / 7;
    }
    const double top = Twips::top(graph) + Twips::height(graph) + 120;
    const double next = top + Twips::height(chkBrowse[0]);
    const double first = TextFit::placeRows(channels, sevenths, next, 120, Twips::left(graph) + Twips::width(graph));
    if (first < top)
        Twips::resize(graph, Twips::width(graph), Twips::height(graph) - (top - first));
    return next;
}
