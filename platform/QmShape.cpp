/*
 * Paints a filled shape with a thin border, sized afresh from the widget at each paint; a colour
 * setter only stores its value and schedules that paint.
 */
#include "platform/QmShape.h"

#include <QPainter>

QmShape::QmShape(QWidget *parent, Kind kind) : QWidget(parent), m_kind(kind) {}

void QmShape::setFillColor(const QColor &c)
{
    m_fill = c;
    update();
}

void QmShape::setBorderColor(const QColor &c)
{
    m_border = c;
    update();
}

void QmShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, 1));
    p.setBrush(m_fill);
    // A 20 by 30 widget gives a circle of 19 at (0.5, 5.5).
    const int side = std::min(width(), height()) - 1;
    const QRectF r = m_kind == Circle ? QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side)
                                      : QRectF(0.5, 0.5, width() - 1, height() - 1);
    if (m_kind == Circle)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}
