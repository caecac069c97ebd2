#include "graph/GraphPicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

#include "platform/Twips.h"

namespace {
constexpr int kBandPixels = 32768;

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
    // a picture of the same size is drawn over in its own memory
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_RGB32);
        // fonts on the image measure and draw as on the screen
        m_image.setDotsPerMeterX(dotsPerMeter(Twips::perPixelX()));
        m_image.setDotsPerMeterY(dotsPerMeter(Twips::perPixelY()));
    }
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
    // The painter hands a large copy to its thread pool, whose wake-ups cost more than the copy
    // itself on a busy machine: bands small enough for this thread are copied one by one.
    const QRect covered = event->rect() & m_image.rect();
    const int rows = std::max(1, kBandPixels / std::max(1, covered.width()));
    for (int y = covered.top(); y <= covered.bottom(); y += rows) {
        const QRect band(covered.left(), y, covered.width(), std::min(rows, covered.bottom() + 1 - y));
        p.drawImage(band.topLeft(), m_image, band);
    }
}
