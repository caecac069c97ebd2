/*
 * Draws a sheet that loops between two boxes and, while there are blocks to read, a progress bar
 * below them. A timer steps m_frame and asks for a repaint; paintEvent works out every position
 * from the widget's current size and that frame, so no layout is stored. The bar's geometry comes
 * from barRect alone: fill width and painting both start from it, and an empty rectangle stands
 * for no bar.
 */
#include "download/TransferAnimation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// A box with a lid line: the instrument on the left, the computer's folder on the right.
void drawHolder(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(QPen(colour.darker(160), 1.2));
    p.setBrush(colour);
    p.drawRoundedRect(r, 3, 3);
    p.drawLine(QPointF(r.left() + 3, r.top() + r.height() * 0.3), QPointF(r.right() - 3, r.top() + r.height() * 0.3));
}

void drawSheet(QPainter &p, const QPointF &centre, double h)
{
    const double w = h * 0.75;
    const QRectF sheet(centre.x() - w / 2, centre.y() - h / 2, w, h);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    for (int i = 1; i <= 3; ++i) {
        const double y = sheet.top() + sheet.height() * i / 4.5;
        p.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
    }
}
}  // namespace

TransferAnimation::TransferAnimation(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kFrames;
        update();
    });
}

void TransferAnimation::start()
{
    m_frame = 0;
    m_timer.start();
}

void TransferAnimation::stop()
{
    m_timer.stop();
}

void TransferAnimation::setBlocks(int done, int toRead)
{
    const int before = filledWidth();
    // The total is settled first because std::clamp needs its upper bound at or above 0:
    // setBlocks(5, -1) ends as 0 of 0.
    m_toRead = std::max(0, toRead);
    m_done = std::clamp(done, 0, m_toRead);
    // A block comes every few milliseconds: the band is painted again when the bar changes on the screen.
    if (filledWidth() != before)
        update();
}

int TransferAnimation::filledWidth() const
{
    const QRect bar = barRect();
    // The empty case also keeps m_toRead = 0 out of the division. Its -1 differs from a fill of 0,
    // so setBlocks repaints when an unfilled bar appears or goes. The frame takes two pixels: a
    // bar 216 wide at 50 of 200 blocks fills 214 * 0.25 = 53.5, rounded to 54.
    return bar.isEmpty() ? -1 : int(std::lround(double(bar.width() - 2) * m_done / m_toRead));
}

QRect TransferAnimation::barRect() const
{
    if (m_toRead <= 0)
        return {};
    const int h = std::max(6, height() / 8);
    return {width() / 8, height() - h - 2, width() - width() / 4, h};
}

void TransferAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect bar = barRect();
    const double band = bar.isEmpty() ? height() : bar.top() - 2;
    const double size = std::min(band * 0.7, width() / 6.0);
    const double y = band / 2 + size * 0.15;
    const QRectF from(width() / 8.0, y - size / 2, size * 0.8, size);
    const QRectF to(width() * 7 / 8.0 - size * 1.2, y - size * 0.4, size * 1.2, size * 0.8);
    drawHolder(p, from, QColor(70, 130, 180));
    drawHolder(p, to, QColor(230, 190, 80));

    // The sheet rises out of the instrument, arcs over and drops into the folder.
    const double t = double(m_frame) / double(kFrames - 1);
    const QPointF a(from.center().x(), from.top());
    const QPointF b(to.center().x(), to.top());
    const double x = a.x() + (b.x() - a.x()) * t;
    // The sine is 0 at the first frame and practically 0 at the last, so the arc lifts the sheet
    // only between the boxes.
    const double arc = std::sin(t * M_PI) * std::max(0.0, y - size / 2 - 4);
    drawSheet(p, QPointF(x, a.y() + (b.y() - a.y()) * t - arc + size * 0.1), size * 0.55);

    if (!bar.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(palette().color(QPalette::Mid));
        p.setBrush(palette().color(QPalette::Base));
        // An outline one pixel wide reaches one pixel past the rectangle's width and height; the
        // -1 keeps it inside the bar.
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        p.fillRect(QRect(bar.left() + 1, bar.top() + 1, filledWidth(), bar.height() - 2),
                   palette().color(QPalette::Highlight));
    }
}
