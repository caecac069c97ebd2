#include "graph/GraphPicture.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/Twips.h"

namespace {
int dotsPerMeter(double twipsPerPixel) { return static_cast<int>(std::lround(1440.0 / twipsPerPixel / 0.0254)); }
}  // namespace

GraphPicture::GraphPicture(QWidget *parent) : QWidget(parent), m_back(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void GraphPicture::setBackColor(const QColor &color)
{
    m_back = color;
    update();
}

void GraphPicture::Cls()
{
    m_image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    // fonts on the image measure and draw as on the screen
    m_image.setDotsPerMeterX(dotsPerMeter(Twips::perPixelX()));
    m_image.setDotsPerMeterY(dotsPerMeter(Twips::perPixelY()));
    m_image.fill(m_back);
    update();
}

void GraphPicture::paintEvent(QPaintEvent *event)
{
    if (m_image.size() != size() && onStale)
        onStale();
    QPainter p(this);
    p.fillRect(event->rect(), m_back);
    p.drawImage(QPoint(0, 0), m_image);
}
