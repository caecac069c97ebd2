#include "graph/GraphSurface.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

GraphSurface::GraphSurface(QPainter &painter, const QColor &backColor)
    : m_p(painter), m_back(backColor), m_metrics(painter.font(), painter.device())
{
    QPaintDevice *d = painter.device();
    m_printer = dynamic_cast<QPagedPaintDevice *>(d) != nullptr;
    m_sx = d->logicalDpiX() / kTwipsPerInch;
    m_sy = d->logicalDpiY() / kTwipsPerInch;
    if (m_printer)
        m_back = QColor(255, 255, 255);
}

double GraphSurface::ScaleWidth() const { return m_p.device()->width() / m_sx; }
double GraphSurface::ScaleHeight() const { return m_p.device()->height() / m_sy; }

double TextWidthTwips(const QFontMetricsF &metrics, const QPaintDevice &device, const QString &text)
{
    double w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, metrics.horizontalAdvance(line));
    return w * kTwipsPerInch / device.logicalDpiX();
}

double TextHeightTwips(const QFontMetricsF &metrics, const QPaintDevice &device, const QString &text)
{
    return (text.count(QLatin1Char('\n')) + 1) * metrics.height() * kTwipsPerInch / device.logicalDpiY();
}

double GraphSurface::TextWidth(const QString &text) const
{
    return TextWidthTwips(m_metrics, *m_p.device(), text);
}

double GraphSurface::TextHeight(const QString &text) const
{
    return TextHeightTwips(m_metrics, *m_p.device(), text);
}

QFont GraphSurface::font() const { return m_p.font(); }

void GraphSurface::setFont(const QFont &font)
{
    m_p.setFont(font);
    m_metrics = QFontMetricsF(font, m_p.device());
}

void GraphSurface::setPen(const QColor &color)
{
    QPen pen(color);
    pen.setWidthF(DrawWidth);
    pen.setStyle(DashDotDot ? Qt::DashDotDotLine : Qt::SolidLine);
    m_p.setPen(pen);
}

void GraphSurface::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    setPen(color);
    m_p.drawLine(QPointF(devX(x1), devY(y1)), QPointF(devX(x2), devY(y2)));
}

void GraphSurface::Box(double x1, double y1, double x2, double y2, const QColor &color)
{
    setPen(color);
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(QRectF(QPointF(devX(x1), devY(y1)), QPointF(devX(x2), devY(y2))));
}

void GraphSurface::Print(const QString &text)
{
    setPen(ForeColor);
    const QStringList lines = text.split(QLatin1Char('\n'));
    double y = devY(CurrentY);
    for (const QString &line : lines) {
        m_p.drawText(QPointF(devX(CurrentX), y + m_metrics.ascent()), line);
        y += m_metrics.height();
    }
    CurrentX = 0;
    CurrentY = y / m_sy;
}

void GraphSurface::Lines(const std::vector<QLineF> &lines, const std::vector<QPointF> &points, const QColor &color)
{
    setPen(color);
    m_devLines.clear();
    m_devLines.reserve(lines.size());
    for (const QLineF &l : lines)
        m_devLines.emplace_back(devX(l.x1()), devY(l.y1()), devX(l.x2()), devY(l.y2()));
    m_devPoints.clear();
    m_devPoints.reserve(points.size());
    for (const QPointF &p : points)
        m_devPoints.emplace_back(devX(p.x()), devY(p.y()));
    if (!m_devLines.empty())
        m_p.drawLines(m_devLines.data(), static_cast<int>(m_devLines.size()));
    if (!m_devPoints.empty())
        m_p.drawPoints(m_devPoints.data(), static_cast<int>(m_devPoints.size()));
}

void GraphSurface::Triangle(const QPointF (&corners)[3], const QColor &fill)
{
    ForeColor = fill;
    setPen(fill);
    m_p.setBrush(fill);
    m_p.drawPolygon(corners, 3);
    m_p.setBrush(Qt::NoBrush);
}
