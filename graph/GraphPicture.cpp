#include "graph/GraphPicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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
    // only what the image leaves uncovered takes the back colour
    const QRegion uncovered = QRegion(event->rect()) - QRegion(m_image.rect());
    for (const QRect &r : uncovered)
        p.fillRect(r, m_back);
    p.drawImage(event->rect().topLeft(), m_image, event->rect());
}
