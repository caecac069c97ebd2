/*
 * Shows the cursor as a child widget one pixel wide, so moving it changes only its geometry.
 */
#include "graph/GraphCursorLine.h"

#include <QPainter>

#include <algorithm>

#include "platform/Twips.h"

GraphCursorLine::GraphCursorLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GraphCursorLine::place(double x, double y1, double y2)
{
    const int top = Twips::toPixelsY(std::min(y1, y2));
    const int bottom = Twips::toPixelsY(std::max(y1, y2));
    // The ends may come in either order, and the +1 includes both end pixels: 10 to 50 gives a
    // height of 41.
    setGeometry(Twips::toPixelsX(x), top, 1, bottom - top + 1);
}

void GraphCursorLine::setBorderColor(const QColor &color)
{
    m_color = color;
    update();
}

void GraphCursorLine::setDotted(bool on)
{
    m_dotted = on;
    update();
}

void GraphCursorLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(m_color, 0, m_dotted ? Qt::DotLine : Qt::SolidLine));
    p.drawLine(0, 0, 0, height() - 1);
}
