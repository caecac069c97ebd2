#include "mainwindow/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
QSize frameOf(const QWidget *window)
{
    return window->frameGeometry().size() - window->geometry().size();
}

void apply(QWidget *window, QSize outer, QSize minimumOuter)
{
    const QSize frame = frameOf(window);
    if (outer.isEmpty())
        outer = window->size() + frame;
    // The minimum first, then the centring of the window as it will be.
    outer = outer.expandedTo(minimumOuter);
    window->resize(outer - frame);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window larger than the screen keeps its caption and its left edge on it.
    window->move(std::max(area.x(), area.x() + (area.width() - outer.width()) / 2),
                 std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
}

// Places the window once more when its frame has come, then goes. A window that is activated
// without a frame has none to wait for.
class PlaceWhenFramed : public QObject {
public:
    PlaceWhenFramed(QWidget *window, QSize outer, QSize minimumOuter)
        : QObject(window), m_window(window), m_outer(outer), m_minimum(minimumOuter)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_window || !m_window->isVisible()
            || (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show && type != QEvent::WindowActivate))
            return false;
        const bool framed = frameOf(m_window) != QSize(0, 0);
        if (!framed && type != QEvent::WindowActivate)
            return false;
        m_window->removeEventFilter(this);
        deleteLater();
        if (framed && !(m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            apply(m_window, m_outer, m_minimum);
        return false;
    }

private:
    QWidget *m_window;
    QSize m_outer;
    QSize m_minimum;
};
}  // namespace

namespace WindowPlacement {
void place(QWidget *window, QSize outer, QSize minimumOuter)
{
    apply(window, outer, minimumOuter);
    if (!window->isVisible())
        new PlaceWhenFramed(window, outer, minimumOuter);
}
}  // namespace WindowPlacement
