#pragma once
#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// The mouse-down event of a control: every press on the widget is handed to the handler with its
// button and point, before the widget handles it as usual. The filter belongs to the widget.
void OnMouseDown(QWidget *widget, std::function<void(Qt::MouseButton, const QPoint &)> handler);
