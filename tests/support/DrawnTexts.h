#pragma once
#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

namespace TestSupport {
// A piece of text as a widget paints it: the text and the box its advance takes, in the widget's
// coordinates.
struct DrawnText {
    QString text;
    QRectF box;
};
// Every text the widget paints (its own paint event, not its children's), in order.
QList<DrawnText> drawnTexts(QWidget *widget);
}  // namespace TestSupport
