/*
 * Sits as a filter on the whole application from construction to destruction and swallows mouse,
 * key, wheel, shortcut and context-menu events bound for a refused window; other events, such as
 * paints and timers, pass.
 */
#include "platform/RefusedInput.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

// Kept apart from m_window, which also turns null when its window is destroyed: then nothing more
// is refused.
RefusedInput::RefusedInput(QWidget *window) : m_window(window), m_everyWindow(!window)
{
    qApp->installEventFilter(this);
}

RefusedInput::~RefusedInput()
{
    // What the window system queued meanwhile arrives now and is dropped here.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
}

bool RefusedInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    if (m_everyWindow) {
        // a question the work itself asks must still be answerable
        const QWidget *asking = QApplication::activeModalWidget();
        if (auto *widget = qobject_cast<QWidget *>(watched))
            return !asking || widget->window() != asking;
        // Input reaches the native window before its widget, so both are tested.
        if (auto *window = qobject_cast<QWindow *>(watched))
            return !asking || window != asking->windowHandle();
        return false;
    }
    if (!m_window)
        return false;
    // A dialog is its own window(), even as a child of m_window, and so keeps its input.
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget->window() == m_window;
    if (auto *window = qobject_cast<QWindow *>(watched))
        return window == m_window->windowHandle();
    return false;
}
