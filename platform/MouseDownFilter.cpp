/*
 * Watches a widget through an event filter and passes its mouse button presses, with button and
 * position, to a callback.
 */
#include "platform/MouseDownFilter.h"

#include <QMouseEvent>
#include <QWidget>

namespace {
class MouseDownFilter : public QObject {
public:
    MouseDownFilter(QObject *parent, std::function<void(Qt::MouseButton, const QPoint &)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_handler(mouse->button(), mouse->position().toPoint());
        }
        // The press is not consumed, so the widget still acts on it.
        return false;
    }

private:
    std::function<void(Qt::MouseButton, const QPoint &)> m_handler;
};
}  // namespace

void OnMouseDown(QWidget *widget, std::function<void(Qt::MouseButton, const QPoint &)> handler)
{
    // The widget is the filter's parent and deletes it; a second call adds another filter beside
    // the first.
    widget->installEventFilter(new MouseDownFilter(widget, std::move(handler)));
}
