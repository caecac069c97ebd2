/*
 * Queues a left press and then its release at the widget's centre; both are only posted, so the
 * call returns before either arrives, and the queue owns them.
 */
#include "support/PostedClick.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace TestSupport {
void postClick(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(
        widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // The button is already up at a release, hence NoButton.
    QCoreApplication::postEvent(
        widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
}  // namespace TestSupport
